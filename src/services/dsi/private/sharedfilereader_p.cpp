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
    const quint32 size = readNumber();
    const char *bytes = take(size);
    return bytes ? QByteArray(bytes, int(size)) : QByteArray();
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
