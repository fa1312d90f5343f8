/*
 * Runs the steps of a story under a time limit and prints their progress under the name of the
 * current step. run() stores that name, and say() and fail() read it. Two limits work together:
 * waitFor() gives up after 20 seconds while the event loop keeps turning, and the watchdog of
 * run() ends the process when a step has not returned after 60.
 */
#include "narrator.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <future>

using namespace std::chrono_literals;

namespace {

// Each wait takes milliseconds. These leave room for an emulator on a busy machine.
constexpr std::chrono::seconds Patience = 20s;
constexpr std::chrono::seconds StepLimit = 60s;

} // namespace

bool Narrator::run(const QString &name, const std::function<bool()> &step)
{
    m_step = name;

    std::promise<void> over;
    // Sleeps until set_value() or the limit. The future's destructor joins the thread, so no
    // watchdog outlives its step or reads m_step while the next run() changes it.
    const auto watchdog = std::async(std::launch::async, [this, end = over.get_future()] {
        if (end.wait_for(StepLimit) == std::future_status::timeout) {
            fail(QString("stalled for %1 seconds").arg(StepLimit.count()));
            // A blocked step can't be unwound from another thread, so the process ends without
            // destructors.
            std::_Exit(EXIT_FAILURE);
        }
    });

    const bool succeeded = step();
    over.set_value();
    return succeeded;
}

void Narrator::say(const QString &line) const
{
    printf("%-12s %s\n", qUtf8Printable(m_step), qUtf8Printable(line));
    fflush(stdout);
}

bool Narrator::fail(const QString &reason) const
{
    fprintf(stderr, "The step \"%s\" failed: %s\n", qUtf8Printable(m_step), qUtf8Printable(reason));
    return false;
}

bool Narrator::waitFor(const QString &what, const std::function<bool()> &hasHappened) const
{
    const QDeadlineTimer deadline(Patience);
    while (!hasHappened()) {
        if (deadline.hasExpired())
            return fail(QString("waited %1 seconds for %2").arg(Patience.count()).arg(what));

        // The condition is tested about every 2 ms, and the services get their events in between.
        QEventLoop loop;
        QTimer::singleShot(2ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}
