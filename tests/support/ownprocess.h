#pragma once

#include <QString>

namespace test {

/// Runs a test function in a new process of the test binary, which runs only that function (and
/// data row) and has a FileTree of its own. The child runs none of this process's code: a forked
/// copy of a process with threads may wait for ever on a lock that a thread it lacks held.
namespace OwnProcess {

/// Whether this process is such a child.
bool isCurrent();

/// Runs the current test function, and its current data row, in a new process, and waits for it
/// for a bounded time; a child that overruns is killed. The child's output is shown if it failed,
/// or if KIV_TEST_VERBOSE is set. Returns what went wrong, or an empty text if the child passed.
QString runCurrentFunction();

} // namespace OwnProcess

} // namespace test

/// Runs the test function in a process of its own. This is for tests that set the vehicle coding,
/// which the library keeps for the life of a process, or measure the process itself. Put it first
/// in the function: in the test's own process the function ends here, and in the child it runs on.
#define KIV_IN_OWN_PROCESS() \
    if (!test::OwnProcess::isCurrent()) { \
        const QString ownProcessFailure = test::OwnProcess::runCurrentFunction(); \
        QVERIFY2(ownProcessFailure.isEmpty(), qPrintable(ownProcessFailure)); \
        return; \
    }
