/*
 * Runs the chosen benchmarks one after another and prints a row for each, with our time, the
 * reference's time and their ratio. Names are checked before anything is measured, so a misspelt
 * one costs no waiting. Notes and missed targets are collected on the way and printed below the
 * finished table.
 */
#include "benchmarks/subjects.h"
#include "simulator/filetree.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>

#include <cstdio>

namespace {

// For one whole benchmark, with its preparation, warm-up and all rounds.
constexpr std::chrono::minutes Patience{2};

// The benchmarks run in this order, whatever the order of the names on the command line.
constexpr struct Subject
{
    const char *name;
    bench::Result (*measure)();
    double targetRatio; ///< Times the result's targetScale.
} Subjects[] = {
    {"request", bench::request, 2},
    // Of the bare socket's ratio in the same rounds: the proxy's and the server's time, which
    // both sides carry, keeps even the bare socket far from a fixed ratio on a busy machine.
    {"request-qnam", bench::requestQnam, 1.25},
    {"download", bench::download, 1.5},
    {"growth", bench::growth, 1.5},
    {"mp3", bench::mp3, 1.1},
    {"speex", bench::speex, 1.1},
    {"catalogue", bench::catalogue, 1.5},
    {"title", bench::titleLookup, 1.5},
    {"number", bench::number, 0.2},
};

bool checkNames(const QStringList &names)
{
    QStringList known;
    for (const Subject &subject : Subjects)
        known << subject.name;

    for (const QString &name : names) {
        if (!known.contains(name)) {
            std::fprintf(stderr, "There is no benchmark \"%s\". Choose from: %s\n",
                         qPrintable(name), qPrintable(known.join(' ')));
            return false;
        }
    }
    return true;
}

bench::Result measure(const Subject &subject)
{
    // Has to outlive the measurement, whose input and output files are written and read meanwhile.
    // Each benchmark gets a FileTree of its own.
    const sim::FileTree files;
    QTimer watchdog;
    // The timer can fire only while events are processed, as waitUntil() does. Work that blocks
    // the thread needs a time limit of its own.
    watchdog.callOnTimeout([&subject] { qFatal("%s has stalled.", subject.name); });
    watchdog.start(Patience);
    return subject.measure();
}

void printRow(const Subject &subject, const bench::Result &result)
{
    std::printf("%-12s %11s %11s %7.2f\n", subject.name,
                qPrintable(bench::formatDuration(result.ours.elapsed)),
                qPrintable(bench::formatDuration(result.reference.elapsed)),
                result.ours.elapsed / result.reference.elapsed);
    // qFatal() aborts without flushing, so the rows that are done would be lost in a pipe if a
    // later benchmark broke.
    std::fflush(stdout);
}

QStringList notesOn(const Subject &subject, const bench::Result &result)
{
    QStringList notes;
    const double ratio = result.ours.elapsed / result.reference.elapsed;
    // With a targetRatio of 1.25 and a bare socket that has reached 0.60, the limit is 0.75: a
    // ratio of 0.70 passes and 0.80 is noted. Where no third side sets the scale, it is 1 and the
    // targetRatio stands as it is.
    const double target = subject.targetRatio * result.targetScale;
    if (!result.note.isEmpty())
        notes << result.note;
    if (ratio > target)
        notes << QString("Missed: the ratio of %1 should be at most %2.")
                     .arg(subject.name, QString::number(target, 'f', 2));
    return notes;
}

} // namespace

/// Runs the benchmarks that are named, or all. A missed target is reported, but is no failure.
int main(int argc, char **argv)
{
    // Must exist before the arguments are read and before a benchmark uses timers, sockets or
    // processes.
    const QCoreApplication application(argc, argv);
    QLoggingCategory::setFilterRules("default.debug=false");
    const QStringList names = QCoreApplication::arguments().mid(1);
    if (!checkNames(names))
        return EXIT_FAILURE;

    std::printf("%-12s %11s %11s %7s\n", "name", "ours", "reference", "ratio");
    QStringList notes;
    for (const Subject &subject : Subjects) {
        // A name given twice still runs its benchmark once.
        if (!names.isEmpty() && !names.contains(subject.name))
            continue;
        const bench::Result result = measure(subject);
        printRow(subject, result);
        notes += notesOn(subject, result);
    }
    if (!notes.isEmpty())
        std::printf("\n%s\n", qPrintable(notes.join('\n')));
    return EXIT_SUCCESS;
}
