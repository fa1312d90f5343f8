#pragma once

#include <QByteArray>
#include <QVector>

/// The string of the DSI interfaces: bytes up to the first NUL. A null string is not an empty one.
class CQZString
{
public:
    CQZString() = default;
    CQZString(const char *text)
        : m_bytes(text)
    {
    }

    bool isNull() const { return m_bytes.isNull(); }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

/// Collects the bytes for a CQZBuffer.
class CQZByteStream
{
public:
    CQZByteStream &operator<<(quint8 byte)
    {
        m_bytes.append(char(byte));
        return *this;
    }
    void write(const QByteArray &bytes) { m_bytes.append(bytes); }

    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

/// Bytes that a DSI interface carries without looking at them.
class CQZBuffer
{
public:
    CQZBuffer() = default;
    explicit CQZBuffer(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {
    }
    explicit CQZBuffer(const CQZByteStream &stream)
        : m_bytes(stream.bytes())
    {
    }

    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

template<typename T>
using TQZVector = QVector<T>;
