/*
 * Runs a foreign server program as a child process for a test: puts the binary into a temporary
 * folder, writes the filled-in configuration there, starts it and waits until its ports accept
 * connections. The folder is the shared state, since program, configuration, output and access log
 * lie in it under plain names. Programs and files have to be in place before launch(). Under root
 * they are handed to an unprivileged user, which the child becomes before it executes the program.
 */
#include "interop/server.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTest>

#include <algorithm>
#include <csignal>

#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace test {
namespace {

constexpr int PatienceMs = 30'000;
constexpr uid_t Nobody = 65534;

bool isRoot()
{
    return geteuid() == 0;
}

void handOver(const QString &path)
{
    if (isRoot() && chown(QFile::encodeName(path), Nobody, Nobody) != 0)
        qFatal("Cannot hand %s over to the server", qPrintable(path));
}

bool isListening(quint16 port)
{
    QTcpSocket probe;
    // An application-wide proxy would otherwise take the connection, and the probe would say
    // nothing about the port itself.
    probe.setProxy(QNetworkProxy::NoProxy);
    probe.connectToHost(QHostAddress::LocalHost, port);
    return probe.waitForConnected();
}

} // namespace

Server::Server(const QString &name)
    : m_name(name)
{
    if (!m_folder.isValid())
        qFatal("Cannot create a temporary folder: %s", qPrintable(m_folder.errorString()));
    handOver(m_folder.path());
    addProgram(name);
}

Server::~Server()
{
    terminate();
    // This is also false for a process that is not running, and kill() then has nothing to do. The
    // folder is a member and outlives this body, so said() can still read from it.
    if (!waitForFinished(PatienceMs)) {
        kill();
        waitForFinished();
    }
    if (QTest::currentTestFailed())
        qInfo().noquote() << m_name << "said:\n" << said();
}

void Server::addProgram(const QString &name)
{
    const QString source = QStandardPaths::findExecutable(name);
    const QString target = m_folder.filePath(name);
    // The user that root becomes may have no way into root's folders.
    if (source.isEmpty() || !(isRoot() ? QFile::copy(source, target) : QFile::link(source, target)))
        qFatal("Cannot get at %s; start this with './run interop' or './run bench'",
               qPrintable(name));
    handOver(target);
}

void Server::addFile(const QString &name, const QByteArray &content)
{
    QFile file(m_folder.filePath(name));
    const QString folder = QFileInfo(file).path();
    if (!QDir().mkpath(folder))
        qFatal("Cannot make the folder of %s", qPrintable(name));
    handOver(folder);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("Cannot write %s: %s", qPrintable(name), qPrintable(file.errorString()));
    handOver(file.fileName());
}

void Server::configure(const QMap<QByteArray, QVariant> &values)
{
    const QString name = m_name + ".conf";
    QFile file(QFINDTESTDATA(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Cannot read %s", qPrintable(name));

    QByteArray text = file.readAll();
    // With the key PORT and the value 8080, "@PORT@" becomes "8080". Entries are applied in key
    // order, so a value that contains a later key's mark is replaced again.
    for (auto entry = values.begin(); entry != values.end(); ++entry)
        text.replace('@' + entry.key() + '@', entry.value().toByteArray());
    addFile(name, text);
}

bool Server::launch(const QStringList &arguments, const QList<quint16> &ports)
{
    setWorkingDirectory(m_folder.path());
    setProcessChannelMode(MergedChannels);
    setStandardOutputFile(m_folder.filePath("output"));
    start("./" + m_name, arguments);

    const auto isUp = [&] { return std::all_of(ports.begin(), ports.end(), isListening); };
    // An early exit ends the wait too, instead of costing the full patience; the second look at
    // the state tells the two endings apart.
    return QTest::qWaitFor([&] { return state() == NotRunning || isUp(); }, PatienceMs)
           && state() != NotRunning;
}

void Server::setupChildProcess()
{
    // A server that gave up root by itself would lose the signal that is asked for below.
    if (isRoot() && (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0))
        _exit(EXIT_FAILURE);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
}

QStringList Server::accessLog(int count) const
{
    QStringList lines;
    const auto isLongEnough = [&] {
        lines = QString(contentOf("access.log")).split('\n', Qt::SkipEmptyParts);
        return lines.size() >= count;
    };
    // The extra line makes a comparison with the expected lines fail visibly on a timeout. A count
    // of 0 returns at once with what is there.
    if (!QTest::qWaitFor(isLongEnough, PatienceMs))
        lines.append("and no more");
    return lines;
}

QByteArray Server::said() const
{
    return contentOf("output") + contentOf("access.log");
}

QByteArray Server::contentOf(const QString &name) const
{
    QFile file(m_folder.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace test
