#pragma once

#include <QStringList>
#include <QVector>

namespace test {

/// Collects what any thread logs while this object lives, instead of showing it.
class LogCapture
{
    Q_DISABLE_COPY(LogCapture)

public:
    enum Option { NoOption, ExpectBrokenConnection };

    explicit LogCapture(Option option = NoOption);
    ~LogCapture();

    /// How many messages of the \a level hold \a words.
    int count(QtMsgType level, const QString &words = {}) const;
    bool contains(QtMsgType level, const QString &words) const { return count(level, words) > 0; }
    /// The whole messages of the \a level, signature and words.
    QStringList lines(QtMsgType level) const;
    /// Whether a message of the \a level is the whole \a line. A signature in it is written as GCC
    /// prints it, the compiler of every build that runs the tests; clang qualifies and spaces
    /// parameter types otherwise.
    bool containsLine(QtMsgType level, const QString &line) const
    {
        return lines(level).contains(line);
    }
    /// Every message, a line each.
    QString text() const;

    /// Puts the handler behind all of this in front of the one that is installed.
    static void install();
    static bool sawBrokenConnection();

private:
    static void handle(QtMsgType level, const QMessageLogContext &context, const QString &message);

    const Option m_option;
    LogCapture *m_outer;
    QVector<std::pair<QtMsgType, QString>> m_messages;
};

} // namespace test
