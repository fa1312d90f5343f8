#pragma once

#include <QString>

#include <string_view>

/// Reads a file that another component has left in shared memory: little-endian 32-bit numbers,
/// and byte strings that begin with their length.
///
/// A read past the end sets the error state, in which every read yields 0 or an empty value. No
/// count or length in the file can cost more time or memory than the file's real size.
class SharedFileReader
{
public:
    /// Takes in the file at the head unit's fixed \a path. One that cannot be opened, or is not
    /// a regular file, is empty.
    explicit SharedFileReader(const QString &path);

    bool isOpen() const { return m_isOpen; }
    /// Nothing is left to read; also true in the error state.
    bool atEnd() const { return m_position == m_content.size(); }
    bool hasError() const { return m_error; }

    quint32 readNumber();
    QByteArray readBytes();
    /// The same without a copy: the result lives as long as the reader.
    std::string_view readView();

    /// Reads a count and calls \a readElement, which must read something, that often; but never
    /// again after an element that was cut short.
    template<typename Reader>
    void readCounted(Reader readElement)
    {
        for (quint32 count = readNumber(); count > 0 && !m_error; --count)
            readElement();
    }

    /// Deletes the file, even if it could not be opened.
    void remove();

private:
    const char *take(quint32 size);

    const QString m_path;
    QByteArray m_content;
    bool m_isOpen = false;
    int m_position = 0;
    bool m_error = false;
};
