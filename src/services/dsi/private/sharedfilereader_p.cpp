#include "services/dsi/private/sharedfilereader_p.h"

#include "platform/io/fileroot.h"

#include <QtEndian>

SharedFileReader::SharedFileReader(const QString &path)
    : m_file(kiv::rootedPath(path))
{
    // Copied, not mapped: a writer that shortens a mapped file would crash this process.
    if (m_file.open(QIODevice::ReadOnly))
        m_content = m_file.read(m_file.size());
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
