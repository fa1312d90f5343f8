#pragma once

#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

namespace test {

/// A server that is none of ours, run in a temporary folder of its own and never as root. It ends
/// with this object, or with this process if that dies first.
class Server : private QProcess
{
public:
    /// The \a name is that of a program on the PATH.
    explicit Server(const QString &name);
    /// Shows what the server has said and logged, if the test has failed.
    ~Server() override;

    /// Puts a program of the PATH into the folder.
    void addProgram(const QString &name);
    /// The \a name may lead into folders, which are made.
    void addFile(const QString &name, const QByteArray &content);
    /// Adds "<name>.conf" from beside the test, with each "@KEY@" replaced by its value.
    void configure(const QMap<QByteArray, QVariant> &values);

    /// False if it does not come to listen on all the \a ports.
    bool launch(const QStringList &arguments, const QList<quint16> &ports);

    /// The lines of "access.log", once there are at least \a count or patience has run out.
    QStringList accessLog(int count) const;
    /// What the server has said and logged so far.
    QByteArray said() const;

private:
    void setupChildProcess() override;
    QByteArray contentOf(const QString &name) const;

    const QString m_name;
    const QTemporaryDir m_folder;
};

} // namespace test
