#include "support/onlinerig.h"

#include <QDeadlineTimer>
#include <QNetworkProxy>
#include <QScopeGuard>
#include <QSslSocket>
#include <QThread>

using namespace test;
using sim::CertificateAuthority;

namespace {

constexpr int Patience = 30'000;
const QByteArray Get = "GET / HTTP/1.1\r\n\r\n";

struct Rig : OnlineRig
{
    explicit Rig(Security security = Tls)
        : OnlineRig(security)
    {
        QObject::connect(&client, &BackendClient::bytesWritten, &client,
                         [this](bool success) { writes.append(success); });
        client.setOutgoingPort(ports.low());
        client.setProxyAddress("127.0.0.1", proxy.port());
        client.setProxyCredentials(permission.proxyUserName, permission.proxyPassword);
        client.setEndpointAddress(HostName, backend.port());
        client.setCaCertificates({authority.certificate()});
        if (security == Tls)
            client.enableSslConnection();
        else
            client.setProxyAddress("127.0.0.1", backend.port());
    }

    bool connect()
    {
        client.connectToBackend();
        return client.waitForConnected(Patience);
    }

    /// Connects through a proxy that holds its tunnels open, as a real one may after the backend
    /// has closed, and has one exchange: a backend closes an idle connection, and ends TLS only
    /// once its handshake is over.
    bool connectForTheBackendToClose()
    {
        proxy.setHoldingTunnels(true);
        if (!connect())
            return false;
        client.write(Get);
        if (!client.waitForReadyRead(Patience))
            return false;
        client.read();
        return true;
    }

    /// A socket that is not open for writing takes nothing, like one whose buffers are full.
    void setWritable(bool writable)
    {
        client.socket()->QIODevice::open(writable ? QIODevice::ReadWrite : QIODevice::ReadOnly);
    }

    QList<bool> writes;
    BackendClient client;
    QSignalSpy connections{&client, &BackendClient::connected};
    QSignalSpy disconnections{&client, &BackendClient::disconnected};
    QSignalSpy errors{&client, &BackendClient::error};
    QSignalSpy arrivals{&client, &BackendClient::dataAvailable};
};

void addSecurityRows()
{
    QTest::addColumn<bool>("tls");
    QTest::newRow("TLS") << true;
    QTest::newRow("plain") << false;
}

Rig::Security security()
{
    QFETCH(bool, tls);
    return tls ? Rig::Tls : Rig::Plain;
}

} // namespace

class TestBackendClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tunnelsAndHidesTheTunnel()
    {
        Rig rig;
        const LogCapture log;
        rig.proxy.requireCredentials("üser", "%1");
        rig.client.setProxyCredentials("üser", "%1");
        rig.client.setExtraHeaders({{"X-B", "2\r\nX-C: 3"}, {"X-A", "1"}});
        const QSignalSpy states(&rig.client, &BackendClient::stateChanged);

        rig.client.connectToBackend();
        rig.client.connectToBackend();
        QTRY_COMPARE_WITH_TIMEOUT(rig.connections.count(), 1, Patience);
        rig.client.connectToBackend();

        const QByteArray endpoint = "speech.example.com:" + QByteArray::number(rig.backend.port());
        QCOMPARE(rig.proxy.requests().size(), 1);
        QCOMPARE(rig.proxy.requests().first().sourcePort, rig.ports.low());
        QCOMPARE(rig.proxy.requests().first().head,
                 "CONNECT " + endpoint + " HTTP/1.1\r\nHost: " + endpoint
                     + "\r\nProxy-Authorization: Basic w7xzZXI6JTE=\r\n"
                       "X-A: 1\r\nX-B: 2X-C: 3\r\n\r\n");
        QCOMPARE(states.QList::count({QVariant::fromValue(QAbstractSocket::ConnectedState)}), 1);
        QCOMPARE(rig.arrivals.count(), 0);

        rig.backend.enqueue(sim::Reply::raw("hello"));
        rig.client.write(Get);
        QVERIFY(rig.client.waitForReadyRead(Patience));
        QCOMPARE(rig.client.read(), "hello");
        QCOMPARE(rig.writes, QList<bool>{true});
        QCOMPARE(log.count(QtWarningMsg), 0);
    }

    void letsNoSettingAddALineToTheTunnelRequest()
    {
        Rig rig;
        const LogCapture log;
        rig.client.setEndpointAddress(QString("speech\r\nX: 1") + QChar(0), rig.backend.port());

        QVERIFY(!rig.connect());

        const QByteArray endpoint = "speechX: 1:" + QByteArray::number(rig.backend.port());
        QCOMPARE(rig.proxy.requests().size(), 1);
        QVERIFY(rig.proxy.requests().first().head.startsWith("CONNECT " + endpoint
                                                             + " HTTP/1.1\r\nHost: " + endpoint
                                                             + "\r\nProxy-Authorization: "));
    }

    void ignoresTheProxyOfTheEnvironment()
    {
        Rig rig;
        QNetworkProxy::setApplicationProxy(
            {QNetworkProxy::HttpProxy, "127.0.0.1", rig.ports.spare()});
        const auto restore =
            qScopeGuard([] { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); });

        QVERIFY(rig.connect());
        QCOMPARE(rig.errors.count(), 0);
    }

    void trustsOnlyTheRightPeer_data()
    {
        QTest::addColumn<bool>("knownAuthority");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("validity");
        QTest::addColumn<bool>("trusted");
        const auto row = [](const char *title, bool known, const QByteArray &name, int validity,
                            bool trusted) {
            QTest::newRow(title) << known << name << validity << trusted;
        };

        const QByteArray other = "other.example.com";
        row("unknown authority", false, Rig::HostName, CertificateAuthority::Valid, false);
        row("wrong name", true, other, CertificateAuthority::Valid, false);
        row("expired", true, Rig::HostName, CertificateAuthority::Expired, false);
        row("early", true, Rig::HostName, CertificateAuthority::NotYetValid, true);
        row("early, wrong name", true, other, CertificateAuthority::NotYetValid, false);
        row("early, unknown", false, Rig::HostName, CertificateAuthority::NotYetValid, false);
    }

    void trustsOnlyTheRightPeer()
    {
        QFETCH(bool, knownAuthority);
        QFETCH(QByteArray, name);
        QFETCH(int, validity);
        QFETCH(bool, trusted);
        Rig rig;
        const LogCapture log;
        const CertificateAuthority issuer = knownAuthority ? rig.authority : CertificateAuthority();
        rig.backend.setIdentity(issuer.issue(name, CertificateAuthority::Validity(validity)));

        QCOMPARE(rig.connect(), trusted);
        rig.client.write(Get);
        QCOMPARE(rig.client.waitForReadyRead(Patience), trusted);
        rig.client.disconnectFromBackend();

        QTRY_COMPARE(rig.backend.openConnections(), 0);
        QCOMPARE(rig.backend.receivedBytes(), trusted ? Get : QByteArray());
        QCOMPARE(rig.writes, QList<bool>{trusted});
        QCOMPARE(rig.connections.count(), int(trusted));
        QCOMPARE(
            rig.errors.contains({QVariant::fromValue(QAbstractSocket::SslHandshakeFailedError)}),
            !trusted);
    }

    void startsTheHandshakeWithoutAuthorities()
    {
        Rig rig;
        rig.client.setCaCertificates({});
        const LogCapture log;

        const QDateTime before = QDateTime::currentDateTimeUtc();
        QVERIFY(!rig.connect());
        const QDateTime after = QDateTime::currentDateTimeUtc();
        QVERIFY(
            rig.errors.contains({QVariant::fromValue(QAbstractSocket::SslHandshakeFailedError)}));
        const QString signature = "void BackendClientPrivate::processSslTunnelRequestResponse() ";
        QVERIFY(log.containsLine(QtWarningMsg, signature + "CA Certificates are not avialable"));
        // The time of day is printed to the second.
        bool started = false;
        for (QDateTime at = before.addMSecs(-before.time().msec()); at <= after;
             at = at.addSecs(1)) {
            started = started
                      || log.containsLine(QtDebugMsg, signature + "Starting SSL handshake at \""
                                                          + at.toString() + '"');
        }
        QVERIFY2(started, qPrintable(log.text()));
    }

    void reportsARefusedTunnel_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("wrong password") << "HTTP/1.1 407";
        QTest::newRow("no credentials") << "HTTP/1.1 407";
        QTest::newRow("wrong source port") << "HTTP/1.1 403";
        QTest::newRow("old proxy") << "HTTP/1.0 200";
    }

    void reportsARefusedTunnel()
    {
        QFETCH(QString, answer);
        Rig rig;
        const LogCapture log;
        if (answer.endsWith("407"))
            rig.proxy.requireCredentials("vehicle", "another");
        if (answer.endsWith("403"))
            rig.client.setOutgoingPort(rig.ports.spare());
        const bool withoutCredentials = QTest::currentDataTag() == QByteArray("no credentials");
        if (withoutCredentials)
            rig.client.setProxyCredentials({}, {});
        rig.proxy.setTunnelReply("HTTP/1.0 200 OK\r\nset-cookie: id=secret\r\n\r\n");

        QVERIFY(!rig.connect());
        rig.client.write(Get);

        QVERIFY(
            log.contains(QtWarningMsg, "Failed to establish tunnel, server response: \"" + answer));
        QCOMPARE(rig.client.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(rig.disconnections.count(), 1);
        QCOMPARE(rig.writes, QList<bool>{false});
        QCOMPARE(rig.backend.receivedBytes(), QByteArray());
        QVERIFY(!rig.leaksPassword(log) && !log.text().contains("secret"));

        if (withoutCredentials) {
            const QByteArray endpoint =
                "speech.example.com:" + QByteArray::number(rig.backend.port());
            QCOMPARE(rig.proxy.requests().first().head,
                     "CONNECT " + endpoint + " HTTP/1.1\r\nHost: " + endpoint + "\r\n\r\n");
        }
    }

    void givesUpOnASilentProxy()
    {
        Rig rig;
        const LogCapture log;
        rig.proxy.setTunnelReply({});

        rig.client.connectToBackend();
        QTRY_COMPARE(rig.proxy.requests().size(), 1);
        QCOMPARE(rig.client.state(), QAbstractSocket::ConnectingState);
        QVERIFY(!rig.client.isConnectionValid());
        rig.client.write(Get);
        QCOMPARE(rig.writes, QList<bool>{false});

        QVERIFY(!rig.client.waitForConnected(20));
        QVERIFY(log.containsLine(QtWarningMsg, "bool BackendClientPrivate::waitForConnected(int) "
                                               "Failed to read tunnel request response in time"));
        QCOMPARE(rig.client.state(), QAbstractSocket::UnconnectedState);
    }

    void reportsABackendThatRefuses()
    {
        Rig rig;
        const LogCapture log;
        rig.backend.setRefusing(true);

        QVERIFY(!rig.connect());
        QCOMPARE(rig.disconnections.count(), 1);
        QCOMPARE(rig.connections.count(), 0);

        rig.backend.setRefusing(false);
        QVERIFY(rig.connect());
    }

    void recoversFromBadSettings()
    {
        Rig rig(Rig::Plain);
        const LogCapture log;
        QVERIFY(!rig.client.reconnectIfNeeded());

        rig.client.setOutgoingPort(0);
        QVERIFY(!rig.connect());
        QVERIFY(log.contains(QtWarningMsg, "Invalid outgoingPort or proxyAddress or proxyPort 0"));

        rig.client.setOutgoingPort(rig.proxy.port());
        QVERIFY(!rig.client.reconnectIfNeeded());
        QVERIFY(log.contains(QtWarningMsg, "Unable to bind to the port:"));

        rig.client.setOutgoingPort(rig.ports.low());
        rig.client.setProxyAddress("127.0.0.1", rig.ports.spare());
        QVERIFY(!rig.client.reconnectIfNeeded());
        QVERIFY(
            rig.errors.contains({QVariant::fromValue(QAbstractSocket::ConnectionRefusedError)}));

        rig.client.setProxyAddress("127.0.0.1", rig.backend.port());
        QVERIFY(rig.client.reconnectIfNeeded());
        QCOMPARE(rig.connections.count(), 1);
    }

    void leavesNoSocketBehind()
    {
        const LogCapture log;
        auto client = std::make_unique<BackendClient>();
        QCOMPARE(client->socket(), nullptr);
        client->connectToBackend();
        const QPointer<QSslSocket> replaced = client->socket();
        client->connectToBackend();
        const QPointer<QSslSocket> current = client->socket();
        QVERIFY(replaced && current && replaced != current);

        // Without a turn of the event loop, as when the library is unloaded.
        client.reset();
        QVERIFY(!replaced && !current);
    }

    void reconnectsAtOnceFromTheSamePort_data() { addSecurityRows(); }
    void reconnectsAtOnceFromTheSamePort()
    {
        Rig rig(security());
        for (int i = 0; i < 50; ++i) {
            QVERIFY2(rig.connect(), QByteArray::number(i));
            rig.client.write(Get);
            if (i % 2 == 0)
                rig.client.disconnectFromBackend();
            else
                rig.client.abort();
        }
        QCOMPARE(rig.disconnections.count(), 50);
    }

    void deliversEverythingBeforeItDisconnects_data() { addSecurityRows(); }
    void deliversEverythingBeforeItDisconnects()
    {
        Rig rig(security());
        const QByteArray data(512 * 1024, 'x');
        QVERIFY(rig.connect());
        // After one exchange nothing of the handshake is on its way to us, to meet a closed port.
        rig.client.write(Get);
        QVERIFY(rig.client.waitForReadyRead(Patience));
        rig.backend.clearRecords();

        rig.client.write(data);
        rig.client.disconnectFromBackend();

        QCOMPARE(rig.client.state(), QAbstractSocket::UnconnectedState);
        QTRY_COMPARE_WITH_TIMEOUT(rig.backend.receivedBytes().size(), data.size(), Patience);
    }

    void givesUpOnAPeerThatDoesNotRead()
    {
        Rig rig(Rig::Plain);
        const LogCapture log;
        QTcpServer deaf;
        QVERIFY(deaf.listen(QHostAddress::LocalHost));
        rig.client.setProxyAddress("127.0.0.1", deaf.serverPort());
        QVERIFY(rig.connect());

        rig.client.write(QByteArray(32 * 1024 * 1024, 'x'));
        rig.client.disconnectFromBackend();

        QVERIFY(log.containsLine(QtWarningMsg, "void BackendClientPrivate::disconnectFromBackend() "
                                               "Failed to disconnect."));
        QVERIFY(rig.connect());
    }

    void letsASlotReconnectInsideAFailingWait()
    {
        Rig rig;
        const LogCapture log;
        rig.client.setProxyCredentials("vehicle", "wrong");
        connect(&rig.client, &BackendClient::disconnected, &rig.client, [&] {
            rig.client.setProxyCredentials("vehicle", rig.permission.proxyPassword);
            rig.client.connectToBackend();
        });

        QVERIFY(!rig.connect());
        QVERIFY(rig.client.waitForConnected(Patience));
    }

    void reconnectsWhenTheBackendHasClosedTheTunnel()
    {
        Rig rig;
        const LogCapture log;
        QVERIFY(rig.connectForTheBackendToClose());

        rig.backend.closeConnections();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.errors.isEmpty(), Patience);
        QCOMPARE(rig.errors.first().first().value<QAbstractSocket::SocketError>(),
                 QAbstractSocket::RemoteHostClosedError);
        QCOMPARE(rig.client.state(), QAbstractSocket::ClosingState);
        QVERIFY(!rig.client.isConnectionValid());
        rig.client.write(Get);
        QCOMPARE(rig.writes, (QList<bool>{true, false}));

        QVERIFY(rig.client.reconnectIfNeeded());
        QCOMPARE(rig.disconnections.count(), 1);
        QCOMPARE(rig.backend.acceptedConnections(), 2);
        rig.client.write(Get);
        QTRY_COMPARE_WITH_TIMEOUT(rig.backend.requests().size(), 2, Patience);
    }

    void retriesWritesInOrder()
    {
        Rig rig(Rig::Plain);
        const LogCapture log;
        QVERIFY(rig.connect());
        rig.client.write({});
        QVERIFY(log.contains(QtWarningMsg, "Empty data, nothing to write."));

        rig.setWritable(false);
        rig.client.write("one ");
        rig.setWritable(true);
        rig.client.write("two");
        QCOMPARE(rig.writes.size(), 0);

        QTRY_COMPARE(rig.backend.receivedBytes(), "one two");
        QCOMPARE(rig.writes, QList<bool>{true});
    }

    void dropsAWriteAfterTenRetriesOrAnAbort()
    {
        Rig rig(Rig::Plain);
        const LogCapture log;
        QVERIFY(rig.connect());
        rig.setWritable(false);

        rig.client.write("lost");
        for (int retry = 0; retry < 10; ++retry) {
            QCOMPARE(rig.writes.size(), 0);
            QMetaObject::invokeMethod(&rig.client, "_q_retryWrite");
        }
        QCOMPARE(rig.writes, QList<bool>{false});
        QVERIFY(log.contains(QtWarningMsg, "10 times retries failed"));

        rig.client.write("lost too");
        rig.client.abort();
        QVERIFY(!QSignalSpy(&rig.client, &BackendClient::bytesWritten).wait(150));
    }

    void retriesEvery50Ms()
    {
        Rig rig(Rig::Plain);
        const LogCapture log;
        QVERIFY(rig.connect());
        rig.setWritable(false);
        QElapsedTimer elapsed;
        qint64 failedAfterNs = 0;
        connect(&rig.client, &BackendClient::bytesWritten, &rig.client,
                [&] { failedAfterNs = elapsed.nsecsElapsed(); });

        // Started here, a coarse timer of 50 ms would come 2 ms early each time.
        test::waitForClockPhase(50, 10, 20);
        elapsed.start();
        rig.client.write("lost");

        QTRY_VERIFY_WITH_TIMEOUT(failedAfterNs > 0, 5000);
        QCOMPARE(rig.writes, QList<bool>{false});
        // Ten retries, no sooner and not much later.
        QVERIFY2(failedAfterNs >= 500'000'000 && failedAfterNs < 800'000'000,
                 qPrintable(QString::number(failedAfterNs)));
    }

    void stopsRetryingWhenTheBackendCloses()
    {
        Rig rig;
        const LogCapture log;
        QVERIFY(rig.connectForTheBackendToClose());
        rig.setWritable(false);

        rig.client.write("lost");
        rig.backend.closeConnections();
        // These waits run no timer: the close is in before the first retry.
        const QDeadlineTimer deadline(5000);
        while (rig.errors.isEmpty() && !deadline.hasExpired())
            rig.client.waitForReadyRead(10);
        QCOMPARE(rig.client.state(), QAbstractSocket::ClosingState);
        QCOMPARE(rig.writes, QList<bool>{true});

        QTRY_COMPARE_WITH_TIMEOUT(rig.writes.size(), 2, 5000);
        const QString logged = log.text();
        QTest::qWait(300);
        QCOMPARE(rig.writes, (QList<bool>{true, false}));
        QCOMPARE(log.text().mid(logged.size()), QString());
        QVERIFY(log.containsLine(QtWarningMsg, "void BackendClientPrivate::_q_retryWrite() "
                                               "Failed to write to the socket."));
    }

    void reportsAWriteWhoseConnectionIsLostOnce()
    {
        Rig rig(Rig::Plain);
        const LogCapture log;
        QVERIFY(rig.connect());
        rig.setWritable(false);
        QSignalSpy answers(&rig.client, &BackendClient::bytesWritten);

        rig.client.write("lost");
        rig.client.socket()->abort();

        QVERIFY(answers.wait());
        QVERIFY(!answers.wait(150));
        QCOMPARE(rig.writes, QList<bool>{false});
        QVERIFY(log.contains(QtWarningMsg, "Failed to write to the socket."));
        QCOMPARE(rig.backend.receivedBytes(), QByteArray());
    }
};

KIV_TEST_MAIN(TestBackendClient)
#include "tst_backendclient.moc"
