#include "services/dsi/private/packedstringlist_p.h"

QByteArray PackedStringList::value(int position) const
{
    if (position < 0 || position >= size())
        return {};
    const int begin = position == 0 ? 0 : m_ends.at(position - 1);
    return m_bytes.mid(begin, m_ends.at(position) - begin);
}

int PackedStringList::indexOf(const QByteArray &entry) const
{
    const std::string_view wanted(entry.constData(), entry.size());
    int begin = 0;
    for (int position = 0; position < size(); ++position) {
        const int end = m_ends.at(position);
        if (std::string_view(m_bytes.constData() + begin, end - begin) == wanted)
            return position;
        begin = end;
    }
    return -1;
}

void PackedStringList::append(std::string_view entry)
{
    m_bytes.append(entry.data(), int(entry.size()));
    m_ends.append(m_bytes.size());
}

void PackedStringList::clear()
{
    m_bytes.clear();
    m_ends.clear();
}

void PackedStringList::squeeze()
{
    m_bytes.squeeze();
    m_ends.squeeze();
}
