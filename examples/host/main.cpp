// Runs the host in the simulated car, and tells what happens. "./run demo" starts it.

#include "host.h"
#include "simulator/car.h"
#include "story.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLoggingCategory>

int main(int argc, char **argv)
{
    // Comes first, because the host's event-driven services need the application object.
    const QCoreApplication application(argc, argv);

    const QCommandLineOption verbose("verbose", "Show the library's debug log.");
    const QCommandLineOption output("output", "Keep the WAV files in <folder>.", "folder", ".");
    QCommandLineParser options;
    options.addHelpOption();
    options.addOptions({verbose, output});
    // Handles --help and unknown options by ending the process here, before a car or host exists.
    options.process(application);

    qSetMessagePattern("%{type}: %{message}");
    QLoggingCategory::setFilterRules(options.isSet(verbose) ? "default.debug=true"
                                                            : "default.debug=false");

    sim::Car car;
    Host host(car.recogniserPort());
    // Its constructor connects to the host's downloaders, so it stands before start(), or an early
    // signal would be missed. Being the last local, it is also destroyed before the host and the
    // car that it refers to.
    Story story(host, car, options.value(output));
    host.start();
    return story.tell() ? EXIT_SUCCESS : EXIT_FAILURE;
}
