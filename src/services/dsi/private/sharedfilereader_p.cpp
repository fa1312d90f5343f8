#include "services/dsi/private/sharedfilereader_p.h"

#include "platform/io/fileroot.h"
#include "platform/io/regularfile.h"

#include <QFile>
#include <QtEndian>

SharedFileReader::SharedFileReader(const QString &path)
    : m_path(kiv::rootedPath(path))
{
    // Copied, not mapped: a writer that shortens a mapped file would crash this process.
    std::optional<QByteArray> content = kiv::readRegularFile(m_path);
    m_isOpen = content.has_value();
    m_content = std::move(content).value_or(QByteArray());
}

void SharedFileReader::remove()
{
    QFile::remove(m_path);
}

quint32 SharedFileReader::readNumber()
{
    const char *bytes = take(sizeof(quint32));
    return bytes ? qFromLittleEndian<quint32>(bytes) : 0;
}

QByteArray SharedFileReader::readBytes()
{
    const std::string_view bytes = readView();
    return QByteArray(bytes.data(), int(bytes.size()));
}

std::string_view SharedFileReader::readView()
{
    const quint32 size = readNumber();
    const char *bytes = take(size);
    return bytes ? std::string_view(bytes, size) : std::string_view();
}

const char *SharedFileReader::take(quint32 size)
{
    if (m_error || size > quint32(m_content.size() - m_position)) {
        m_error = true;
        m_position = m_content.size();
        return nullptr;
    }
    return m_content.constData() + std::exchange(m_position, m_position + int(size));
}
