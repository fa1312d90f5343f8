#pragma once

#include <QString>

#include <functional>

/// Prints what happens in the steps of a story, and names the one that fails or stalls.
class Narrator
{
public:
    /// Returns what \a step returns. One that blocks the thread for good ends the process.
    bool run(const QString &name, const std::function<bool()> &step);

    void say(const QString &line) const;
    /// Always false.
    bool fail(const QString &reason) const;
    /// Runs the event loop until \a hasHappened. Fails if \a what takes too long.
    bool waitFor(const QString &what, const std::function<bool()> &hasHappened) const;

private:
    QString m_step;
};
