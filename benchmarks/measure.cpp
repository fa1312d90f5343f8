/*
 * Times pieces of work and reduces the timings to medians that can be compared. compare() calls
 * the sides, each side calls timed() around the part that counts, and inBursts() wraps a side so
 * that one call stands for many. The remaining functions wait for work, run programs, end a broken
 * run and format durations.
 */
#include "benchmarks/measure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <vector>

namespace bench {
namespace {

constexpr double Nanosecond = 1e-9;

// Sorts a copy of its own. The costs must not be empty; of five, the one at index 2 is taken, and
// of an even number the upper of the two in the middle.
Cost median(std::vector<Cost> costs)
{
    std::sort(costs.begin(), costs.end(),
              [](const Cost &a, const Cost &b) { return a.elapsed < b.elapsed; });
    return costs[costs.size() / 2];
}

} // namespace

Cost timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return {double(timer.nsecsElapsed()) * Nanosecond};
}

Side inBursts(int length, const Side &side)
{
    // Captured by value, because the returned side is called after the arguments are gone.
    return [length, side] {
        std::vector<Cost> costs(length);
        std::generate(costs.begin(), costs.end(), side);
        return median(costs);
    };
}

Result compare(int rounds, const Side &ours, const Side &reference)
{
    const std::vector<Cost> medians = compare(rounds, {ours, reference});
    return {medians[0], medians[1]};
}

std::vector<Cost> compare(int rounds, const std::vector<Side> &sides)
{
    // These costs are dropped: the first call pays for cold caches and for connections that are
    // yet to be made.
    for (const Side &side : sides)
        side();

    std::vector<std::vector<Cost>> costs(sides.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t side = 0; side < sides.size(); ++side)
            costs[side].push_back(sides[side]());
    }
    std::vector<Cost> medians;
    for (const std::vector<Cost> &sideCosts : costs)
        medians.push_back(median(sideCosts));
    return medians;
}

void require(bool condition, const char *expectation)
{
    if (!condition)
        qFatal("The run is broken. Expected: %s", expectation);
}

void waitUntil(const std::function<bool()> &isDone)
{
    // Sleeps until an event arrives, so isDone() has to become true through an event that this
    // thread handles. It is asked first, so that work already done does not wait for another
    // event.
    while (!isDone())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void execute(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished() gives up after 30 seconds by default, and also returns false if the
    // program could not be started. A crash and an exit code other than 0 count as failures too.
    if (!process.waitForFinished() || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qFatal("%s has failed: %s", qPrintable(program), process.readAllStandardError().data());
    }
}

QString formatDuration(double seconds)
{
    // 0.0005 becomes "500.0 us" and 0.0015 becomes "1.5 ms".
    return seconds < 1e-3 ? QString::asprintf("%.1f us", seconds * 1e6)
                          : QString::asprintf("%.1f ms", seconds * 1e3);
}

QString formatComparison(double ours, double reference)
{
    return formatDuration(ours) + " against " + formatDuration(reference) + ", ratio "
           + QString::number(ours / reference, 'f', 2);
}

} // namespace bench
