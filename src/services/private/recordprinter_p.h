#pragma once

#include <QDebug>

#include <utility>

namespace kiv {

/// Prints a record as `Name { label: value, label: value }`, and leaves the stream's spacing as it
/// was. It is meant to be a temporary:
///
///     return kiv::RecordPrinter(debug, "Point").field("x", point.x).field("y", point.y).end();
class RecordPrinter
{
public:
    /// What stands between two fields.
    enum Separator { Commas, Blanks };

    RecordPrinter(QDebug &debug, const char *name, Separator separator = Commas)
        : m_debug(debug)
        , m_saver(debug)
        , m_separator(separator)
    {
        m_debug.nospace() << name << " {";
    }

    template<typename T>
    RecordPrinter &field(const char *label, const T &value)
    {
        if (std::exchange(m_hasFields, true) && m_separator == Commas)
            m_debug << ',';
        m_debug << ' ' << label << ": " << value;
        m_debug.nospace(); // The value's own printer may have switched the spacing on.
        return *this;
    }

    QDebug &end() { return m_debug << " }"; }

private:
    QDebug &m_debug;
    const QDebugStateSaver m_saver;
    const Separator m_separator;
    bool m_hasFields = false;
};

} // namespace kiv
