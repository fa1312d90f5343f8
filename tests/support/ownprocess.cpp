#include "support/ownprocess.h"

#include <sys/wait.h>
#include <unistd.h>

namespace test {

namespace {

bool inChild = false;

} // namespace

OwnProcess::OwnProcess()
{
    fflush(nullptr);
    m_child = fork();
    inChild = !isParent();
    if (inChild)
        m_files.emplace();
}

OwnProcess::~OwnProcess()
{
    if (isParent())
        return;

    m_files.reset();
    fflush(nullptr);
    _exit(QTest::currentTestFailed() ? EXIT_FAILURE : EXIT_SUCCESS);
}

bool OwnProcess::isCurrent()
{
    return inChild;
}

bool OwnProcess::childPassed() const
{
    int status = 0;
    return m_child > 0 && waitpid(pid_t(m_child), &status, 0) == m_child && WIFEXITED(status)
           && WEXITSTATUS(status) == EXIT_SUCCESS;
}

} // namespace test
