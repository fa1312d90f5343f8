#pragma once

#include <QStringList>

#include <functional>
#include <vector>

namespace bench {

/// What a piece of work has cost, in seconds.
struct Cost
{
    double elapsed = 0;
};

struct Result
{
    Cost ours;
    Cost reference;
    QString note = {}; ///< Printed below the table.
    /// Multiplies the target ratio: by what a third side has reached in the same run, where the
    /// target is held to that side.
    double targetScale = 1;
};

/// Does the work once inside timed(), and prepares and verifies it outside.
using Side = std::function<Cost()>;

Cost timed(const std::function<void()> &work);

/// Repeats the \a side within each round, and takes the median. For work so short that it would
/// mostly pay for what the other side has left behind: cold caches and pending events.
Side inBursts(int length, const Side &side);

/// The medians of an odd number of \a rounds, after one to warm up. The sides take turns, so that
/// neither has a quiet moment to itself.
Result compare(int rounds, const Side &ours, const Side &reference);
/// The same for any number of \a sides; their medians, in their order.
std::vector<Cost> compare(int rounds, const std::vector<Side> &sides);

/// Ends the program unless the \a condition holds: a broken run must not look fast.
void require(bool condition, const char *expectation);

/// Runs the event loop until the work \a isDone.
void waitUntil(const std::function<bool()> &isDone);
/// Runs a program to its end, which must be a success.
void execute(const QString &program, const QStringList &arguments);

QString formatDuration(double seconds);
/// As in "1.5 ms against 3.0 ms, ratio 0.50".
QString formatComparison(double ours, double reference);

} // namespace bench
