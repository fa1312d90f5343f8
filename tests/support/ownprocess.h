#pragma once

#include "simulator/filetree.h"

#include <QTest>

#include <optional>

namespace test {

/// Forks. The child gets a FileTree of its own, and exits when this object goes out of scope.
class OwnProcess
{
    Q_DISABLE_COPY(OwnProcess)

public:
    OwnProcess();
    ~OwnProcess();

    /// Whether this process is such a child.
    static bool isCurrent();

    bool isParent() const { return m_child != 0; }
    /// Waits for the child.
    bool childPassed() const;

private:
    qint64 m_child = 0;
    std::optional<sim::FileTree> m_files;
};

} // namespace test

/// Runs the rest of the test function in a process of its own. This is for tests that set the
/// vehicle coding, which the library keeps for the life of a process. Such a test cannot use
/// DSI: its thread does not survive the fork, and qemu-arm aborts if the child starts one.
#define KIV_IN_OWN_PROCESS() \
    const test::OwnProcess ownProcess; \
    if (ownProcess.isParent()) { \
        QVERIFY(ownProcess.childPassed()); \
        return; \
    }
