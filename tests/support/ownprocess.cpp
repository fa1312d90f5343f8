#include "support/ownprocess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace test {

namespace {

// The child finds it in its environment.
constexpr char ChildMark[] = "KIV_TEST_OWN_PROCESS";
// The command, split as a shell would, that runs the test binary: one built for another machine
// runs under an emulator. Its build sets it for each test.
constexpr char Emulator[] = "KIV_TEST_EMULATOR";
// The slowest of these functions takes 5 s under qemu-arm.
constexpr int PatienceMs = 30'000;

/// A started child whose output comes through a pipe.
class Child
{
    Q_DISABLE_COPY(Child)

public:
    Child() = default;
    ~Child()
    {
        if (m_output >= 0)
            close(m_output);
    }

    /// Starts the \a command with ChildMark in its environment; what failed, or an empty text.
    QString start(const QStringList &command)
    {
        QByteArrayList words;
        for (const QString &word : command)
            words.append(word.toLocal8Bit());
        std::vector<char *> arguments;
        for (QByteArray &word : words)
            arguments.push_back(word.data());
        arguments.push_back(nullptr);

        QByteArray mark = ChildMark + QByteArray("=1");
        std::vector<char *> environment = {mark.data()};
        for (char **variable = environ; *variable; ++variable)
            environment.push_back(*variable);
        environment.push_back(nullptr);

        int pipe[2];
        if (pipe2(pipe, O_CLOEXEC) != 0)
            return qt_error_string();
        m_output = pipe[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);
        pid_t pid = 0;
        const int error = posix_spawnp(&pid, arguments.front(), &actions, nullptr, arguments.data(),
                                       environment.data());
        posix_spawn_file_actions_destroy(&actions);
        close(pipe[1]);
        if (error != 0)
            return qt_error_string(error);
        m_pid = pid;
        return {};
    }

    /// Collects the output until the child closes it or the \a deadline comes; false then.
    bool readAll(QDeadlineTimer deadline)
    {
        for (;;) {
            pollfd readable = {m_output, POLLIN, 0};
            const int ready = poll(&readable, 1, int(deadline.remainingTime()));
            if (ready == 0)
                return false;
            if (ready < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            char buffer[4096];
            const ssize_t size = read(m_output, buffer, sizeof buffer);
            if (size == 0)
                return true;
            if (size > 0)
                output.append(buffer, int(size));
            else if (errno != EINTR)
                return false;
        }
    }

    /// Waits for the end of the child, killing it first if \a kill is set.
    int wait(bool kill)
    {
        if (kill)
            ::kill(m_pid, SIGKILL);
        int status = 0;
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {}
        return status;
    }

    QByteArray output;

private:
    int m_output = -1;
    pid_t m_pid = 0;
};

} // namespace

bool OwnProcess::isCurrent()
{
    return qEnvironmentVariableIsSet(ChildMark);
}

QString OwnProcess::runCurrentFunction()
{
    QString function = QTest::currentTestFunction();
    if (const char *row = QTest::currentDataTag())
        function += ':' + QString::fromUtf8(row);
    const QString name = "The process of its own that runs " + function;

    // posix_spawn goes straight to the new program. QProcess forks through a clone() that
    // qemu-arm refuses.
    QStringList command = QProcess::splitCommand(qEnvironmentVariable(Emulator));
    command << QCoreApplication::applicationFilePath() << function;
    Child child;
    if (const QString error = child.start(command); !error.isEmpty())
        return name + " did not start: " + error;

    const bool ended = child.readAll(QDeadlineTimer(PatienceMs));
    const int status = child.wait(!ended);
    QString failure;
    if (!ended)
        failure = QString(" did not end within %1 s, and was killed").arg(PatienceMs / 1000);
    else if (WIFSIGNALED(status))
        failure = QString(" ended by signal %1").arg(WTERMSIG(status));
    else if (WEXITSTATUS(status) != EXIT_SUCCESS)
        failure = QString(" failed with exit code %1").arg(WEXITSTATUS(status));

    // A child that passed would only repeat the header and the totals.
    if (!failure.isEmpty() || qEnvironmentVariableIsSet("KIV_TEST_VERBOSE")) {
        fflush(nullptr);
        fwrite(child.output.constData(), 1, size_t(child.output.size()), stdout);
        fflush(stdout);
    }
    return failure.isEmpty() ? failure : name + failure + "; its output is above";
}

} // namespace test
