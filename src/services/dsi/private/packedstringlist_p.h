#pragma once

#include <QByteArray>
#include <QVector>

#include <string_view>

/// A list of byte strings that lie back to back in one block. An entry costs four bytes beyond its
/// own, where a QByteArray would cost about fifty: a catalogue has hundreds of thousands of them.
class PackedStringList
{
public:
    int size() const { return m_ends.size(); }

    /// The entry at \a position; empty outside the list.
    QByteArray value(int position) const;
    /// The position of the first entry that equals \a entry, or -1.
    int indexOf(const QByteArray &entry) const;

    void reserve(int entries) { m_ends.reserve(entries); }
    void append(std::string_view entry);
    /// Keeps the room that was reserved.
    void clear();
    /// Gives back the room that is not used.
    void squeeze();

private:
    QByteArray m_bytes;
    QVector<int> m_ends; ///< Where each entry ends in m_bytes, and the next begins.
};
