/*
 * Runs NetworkPermissionsTracker against simulated MOST blocks and checks what it publishes. Three
 * sources feed it: the grant of access (0x252), the proxy credentials (0xD33) and the provisioning
 * entries (0xC50). Tests send hex payloads through the peers of a rig, controllers decode them,
 * and the tracker turns their state into capability bits, a NetworkPermission and a third-party
 * flag. A permission needs all three parts, and the grant names the proxy whose credentials count.
 * Later tests cut payloads short to check that no partial record gets through.
 */
#include "platform/dsi/dsiservicemanager.h"
#include "services/dsi/dsiconnectivityclient.h"
#include "simulator/dsi/connectivitycomponent.h"
#include "support/mostpeer.h"
#include "support/trackerrig.h"

#include <optional>

using namespace test;

namespace {

using Entries = QList<std::pair<QByteArray, QByteArray>>;

QByteArray text(const QByteArray &value)
{
    return "02 '" + value + "' 00 ";
}

/// A grant record. \a state and \a availability are bytes in hexadecimal.
QByteArray grant(const QByteArray &state, const QByteArray &availability = "00",
                 const QByteArray &ports = "30000-30100", const QByteArray &appCode = "2A")
{
    // Behind the ports come 01 for the user authentication and 07 for the proxy number, which ties
    // the grant to the credentials with id 07. State 01 with availability 00 counts as granted.
    return appCode + "01 02" + state + "03" + availability + "04 05" + text("T") + "06" + text("C")
           + text(ports) + "01 07 08 09" + text("D") + text("V");
}

// idAndPort holds one byte of id and two of port, so "07 1F90" is proxy 7 on port 8080. With an
// empty address the entry cannot lead to a permission.
QByteArray proxy(const QByteArray &idAndPort, const QByteArray &address = "10.0.0.1")
{
    return idAndPort + text(address) + text("car") + text("s3cret");
}

// Members are built in the order of declaration, so the bus exists before the peers that use it,
// and the spies are in place before the constructor body starts the tracker. Destruction runs the
// other way round: the controllers go before the tracker, and the bus goes last.
struct Rig
{
    Rig()
    {
        tracker.start();
        grantBlock.attach(*grantController);
        credentialsBlock.attach(credentialsController);
        provisioningBlock.attach(provisioningController);
        MostServiceManager::instance()->add(&telephoneController);
        settle();
    }

    void sendGrant(const QByteArray &record) { grantBlock.status(0x252, "01" + record); }
    // The leading 0000 makes the list replace all credentials kept so far. The entry is for proxy
    // 7, the one that grant() names.
    void sendCredentials() { credentialsBlock.status(0xD33, "0000" + proxy("07 1F90")); }
    // A payload replaces the earlier entries, so an empty list clears the flags. Among entries
    // with the same key the last one wins. The bytes in more are appended as they are, which
    // allows entries of another application.
    void provision(const Entries &entries, const QByteArray &more = {})
    {
        QByteArray payload = "0000 00";
        for (const auto &[key, value] : entries)
            payload += "0001" + text("speech2text") + text(key) + text(value);
        provisioningBlock.status(0xC50, payload + more);
    }

    sim::MostBus bus;
    MostPeer grantBlock{bus, {0xDC, 1}};
    MostPeer credentialsBlock{bus, {0xDD, 1}};
    MostPeer provisioningBlock{bus, {0xDD, 3}};
    sim::TelephoneBlock telephone{bus};

    NetworkPermissionsTracker tracker;
    // Optional, so that a test can destroy this controller while the tracker lives on and then put
    // a new one in its place.
    std::optional<Registered<DataComIpController>> grantController{std::in_place};
    Registered<DummController> credentialsController;
    Registered<DummProvisioningController> provisioningController;
    Registered<TelephoneController> telephoneController;
    Registered<TelephoneService> telephoneService;

    QSignalSpy permissions{&tracker, &NetworkPermissionsTracker::permissionAvailable};
    QSignalSpy thirdParty{&tracker, &NetworkPermissionsTracker::thirdPartyPermissionChanged};
};

} // namespace

class TestNetworkPermissionsTracker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void subscribesAndAsksForTheGrant()
    {
        Rig rig;
        QCOMPARE(rig.grantBlock.takeRequests(),
                 QStringList({mostRequest(0xC43, Most::Start, "2A"), mostSubscription(0x252)}));
        QCOMPARE(rig.credentialsBlock.takeRequests(), QStringList{mostSubscription(0xD33)});
        QCOMPARE(rig.provisioningBlock.takeRequests(), QStringList{mostSubscription(0xC50)});

        // The four records together draw a single request for access: a repeated denial, state 02
        // and availability 04 do not add more.
        for (const QByteArray &record : {grant("00"), grant("00"), grant("02"), grant("00", "04")})
            rig.sendGrant(record);
        // The release takes the next number of the same sequence, and the denied grant after it
        // draws a new request. So the numbers run 0001, 0002, 0003 across both functions.
        rig.grantController->requestReleaseAccess();
        rig.sendGrant(grant("00"));

        QCOMPARE(rig.grantBlock.takeRequests(),
                 QStringList({mostRequest(0x250, Most::StartResultAck, "0001 2A 00 02'T'00 00"),
                              mostRequest(0x251, Most::StartResultAck, "0002 2A 00 01 00"),
                              mostRequest(0x250, Most::StartResultAck, "0003 2A 00 02'T'00 00")}));

        const LogCapture log;
        rig.grantBlock.put(0x250, Most::ResultAck, "0001 0C");
        rig.grantBlock.put(0x250, Most::ResultAck, "0001 0E");
        rig.grantBlock.put(0x250, Most::ErrorAck, "0003 20 ABCD");
        QVERIFY(log.contains(QtDebugMsg, "(1) No ports available for the AppCode."));
        QVERIFY(log.contains(QtDebugMsg, "(1) Unknown"));
        QVERIFY(log.contains(QtDebugMsg, R"((3) 32 "abcd")"));
    }

    void listensToNothingUntilStarted()
    {
        Rig rig;
        // The started tracker of the rig sees the same payloads, so the silence of this one comes
        // from not being started and not from lost data.
        NetworkPermissionsTracker idle;
        const QSignalSpy changes(&idle, SIGNAL(capabilitiesChanged(quint16)));
        const QSignalSpy permissions(&idle, SIGNAL(permissionAvailable(NetworkPermission)));
        rig.sendGrant(grant("01"));
        rig.sendCredentials();
        rig.provision({{"active", "1"}, {"url", "http://host/main"}, {"third_party_alexa", "1"}});

        idle.setLanguage(Language::German);
        QCOMPARE(idle.currentCapabilities(), 0);
        QVERIFY(idle.permission() == NetworkPermission());
        QVERIFY(!idle.isOffboardTtsActive() && !idle.isThirdPartyActive());
        QVERIFY(rig.tracker.isThirdPartyActive());

        // Once started, it learns of each source from its next change only.
        idle.start();
        QCOMPARE(idle.currentCapabilities(), 0);
        // The port range differs from the grant sent earlier, so this status is a change. No
        // permission follows, because the credentials and the provisioning arrived before the
        // start.
        rig.sendGrant(grant("01", "00", "30000-30001"));
        QCOMPARE(idle.currentCapabilities(), 0x1);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(permissions.count(), 0);
    }

    void keepsOnlyTheGrantOfSpeech()
    {
        Rig rig;
        const LogCapture log;

        // The count says three but two records follow, so the whole payload is refused, even
        // though both records grant access.
        rig.grantBlock.status(0x252, "03" + grant("01") + grant("01"));
        QVERIFY(log.contains(QtWarningMsg, "Incompatible list length."));
        QCOMPARE(rig.tracker.currentCapabilities(), 0);

        // Application 2A appears twice, and the later record with state 01 wins over state 02. The
        // record of 2B must be passed over, or its state 00 would take the grant away.
        rig.grantBlock.status(0x252,
                              "03" + grant("02") + grant("01") + grant("00", "04", "", "2B"));
        QCOMPARE(rig.tracker.currentCapabilities(), 0x1);
        QCOMPARE(printed(rig.grantController->accessStatus()).trimmed(),
                 "DataComIpController::GrantAccessStatus { appCode: 42, appPriority: 1, "
                 "accessCounterData 2, accessStateData: 1, accessStateVoice: 3, "
                 "availabilityOfAccess: 0, accessType 4, availableAccessType: 5, "
                 R"(dataClassList: "T", dataType: 6, costBearerList "C", )"
                 R"(outgoingPortRange: "30000-30100", userAuth: true, proxyNumber: 7, )"
                 R"(connectedDeviceID: 8, vehicleAuthLevel: 9, devStateData "D", )"
                 R"(devStateVoice: "V" })");
    }

    void keepsCredentialsByProxy()
    {
        Rig rig;
        const DummController &controller = rig.credentialsController;

        rig.credentialsBlock.status(0xD33, "0000" + proxy("01 0050") + proxy("02 0051"));
        // With 0002 in front, a payload changes just the proxies it lists: port 0 makes proxy 1
        // invalid while proxy 2 stays. With 0000, as below, the list replaces everything, so an
        // empty one removes proxy 2 as well.
        rig.credentialsBlock.status(0xD33, "0002" + proxy("01 0000"));
        QVERIFY(!controller.proxyCredentials(1).isValid());
        QCOMPARE(printed(controller.proxyCredentials(2)).trimmed(),
                 R"(DummController::Credentials { proxyId: 2 port: 81 ipAddress: "10.0.0.1" )"
                 R"(userName: "car" })");

        rig.credentialsBlock.status(0xD33, "0000");
        QVERIFY(!controller.proxyCredentials(2).isValid());
    }

    // Each letter sends one part: g the grant, c the credentials, p the provisioning. With the
    // grant last, two permissions are published in that one step, so the test examines the last of
    // them.
    void publishesWhenAllThreePartsAreKnown_data()
    {
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<int>("count");

        QTest::newRow("credentials last") << QByteArray("gpc") << 1;
        QTest::newRow("provisioning last") << QByteArray("cgp") << 1;
        QTest::newRow("the grant brings the credentials along") << QByteArray("cpg") << 2;
    }

    void publishesWhenAllThreePartsAreKnown()
    {
        QFETCH(QByteArray, order);
        QFETCH(int, count);
        const LogCapture log;
        Rig rig;

        for (const char part : qAsConst(order)) {
            QCOMPARE(rig.permissions.count(), 0);
            if (part == 'g') {
                rig.sendGrant(grant("01"));
            } else if (part == 'c') {
                rig.sendCredentials();
            } else {
                // The URLs check how an address is taken apart: an upper-case scheme is accepted,
                // HTTPS without a port gives 443, %20 becomes a blank and a query is dropped. No
                // message address is sent, which gives an empty host, port 80 and an empty path.
                rig.provision({{"active", "1"},
                               {"msg_version", "1.0"},
                               {"url", "HTTPS://main.example/a%20b/"},
                               {"poi_providername", "http://poi.example:8080/poi?query"}});
            }
        }

        QCOMPARE(rig.permissions.count(), count);
        const auto p = rig.permissions.last().first().value<NetworkPermission>();
        QVERIFY(std::tie(p.urlHttps, p.urlHost, p.urlPort, p.urlPath)
                == std::tuple(true, "main.example", 443, "/a b/"));
        QVERIFY(std::tie(p.poiHttps, p.poiHost, p.poiPort, p.poiPath)
                == std::tuple(false, "poi.example", 8080, "/poi"));
        QVERIFY(std::tie(p.msgHttps, p.msgHost, p.msgPort, p.msgPath)
                == std::tuple(false, "", 80, ""));
        QVERIFY(std::tie(p.proxyAddress, p.proxyPort, p.proxyUserName, p.proxyPassword)
                == std::tuple("10.0.0.1", 8080, "car", "s3cret"));
        QVERIFY(p.outgoingPortLow == 30000 && p.outgoingPortHigh == 30100);
        // poiActive stays false although the POI address is known, because its flag was not sent.
        QVERIFY(p.provisioningActive && p.msgVersion && !p.poiActive && !p.msgActive);
        QVERIFY(!log.text().contains("s3cret"));
    }

    void waitsForUsableParts()
    {
        Rig rig;
        const LogCapture log;
        rig.provision({{"active", "1"}});
        rig.sendCredentials();

        // None of these grants is usable: availability 05, state 03, one port, three ports. The
        // last two log the invalid range, hence two critical lines.
        for (const QByteArray &record : {grant("01", "05"), grant("03"), grant("01", "00", "30000"),
                                         grant("01", "00", "1-2-3")})
            rig.sendGrant(record);
        QCOMPARE(log.count(QtCriticalMsg, "Invalid outgoing port range"), 2);

        // Proxy 6 is complete, but the grant asks for proxy 7, whose entry has no address. So even
        // a grant with two ports publishes nothing yet.
        rig.credentialsBlock.status(0xD33, "0000" + proxy("06 1F90") + proxy("07 1F90", ""));
        rig.sendGrant(grant("01", "00", "70000-5"));
        QCOMPARE(rig.permissions.count(), 0);

        rig.sendCredentials();
        QCOMPARE(rig.permissions.count(), 1);
        // A port beyond 65535 becomes 0. Cut to 16 bits, 70000 would have been 4464.
        QCOMPARE(rig.tracker.permission().outgoingPortLow, 0);
        QCOMPARE(rig.tracker.permission().outgoingPortHigh, 5);
    }

    void logsUnderItsName_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("line");

        const QString name = "void NetworkPermissionsTrackerMostPrivate::updateGrantAccessStatus()";
        QTest::newRow("each grant") << grant("02") << int(QtDebugMsg) << name;
        QTest::newRow("one port") << grant("01", "00", "30000") << int(QtCriticalMsg)
                                  << name + R"( Invalid outgoing port range ("30000"))";
        // The text 1-2- splits into three parts. The empty last part counts, so the range is
        // refused.
        QTest::newRow("three ports") << grant("01", "00", "1-2-") << int(QtCriticalMsg)
                                     << name + R"( Invalid outgoing port range ("1", "2", ""))";
        QTest::newRow("a report") << grant("01") << int(QtDebugMsg)
                                  << "void reportNetworkDiagnosis() Requesting for a report of "
                                     "connection problem";
    }

    void logsUnderItsName()
    {
        QFETCH(QByteArray, record);
        QFETCH(int, level);
        QFETCH(QString, line);
        Rig rig;
        sim::DsiNetwork network;
        const sim::ConnectivityComponent connectivity(network);
        Registered<DsiConnectivityClient> client;
        DsiServiceManager::instance()->add(&client);
        settle();
        const LogCapture log;
        rig.sendGrant(record);
        QVERIFY2(log.containsLine(QtMsgType(level), line),
                 qPrintable(log.lines(QtMsgType(level)).join('\n')));
    }

    // As the rows show, 0x8 needs active, the main path and a language such as German; Dutch is
    // not enough. 0x4 needs msg_active and the main path, and 0x2 needs the POI flag, the POI path
    // and a language. 0x1 stands for the grant and is absent because none is sent here.
    // isOffboardTtsActive() depends on active and the message path, but not on msg_active.
    void derivesTheServices_data()
    {
        QTest::addColumn<Entries>("changes");
        QTest::addColumn<Language>("language");
        QTest::addColumn<int>("bits");
        QTest::addColumn<bool>("tts");

        const auto row = [](const char *name, const Entries &changes, int bits, bool tts,
                            Language language = Language::German) {
            QTest::newRow(name) << changes << language << bits << tts;
        };
        row("all", {}, 0xE, true);
        row("language with POI search only", {}, 0x6, true, Language::Dutch);
        row("no language", {}, 0x4, true, Language::None);
        row("active is no decimal integer", {{"active", "1.0"}}, 0x6, false);
        row("POI off", {{"poi_active", "2"}}, 0xC, true);
        row("msg off", {{"msg_active", "yes"}}, 0xA, true);
        row("no main path", {{"url", "https://host"}}, 0x2, true);
        row("no POI path", {{"poi_providername", ""}}, 0xC, true);
        row("no msg path", {{"msg_providername", ""}}, 0xE, false);
        row("key in another case", {{"Active", "0"}}, 0xE, true);
    }

    void derivesTheServices()
    {
        QFETCH(Entries, changes);
        QFETCH(Language, language);
        Rig rig;
        const Entries all = {{"active", "1"},     {"url", "https://host/main"},
                             {"poi_active", "1"}, {"poi_providername", "https://host/poi"},
                             {"msg_active", "1"}, {"msg_providername", "https://host/msg"}};

        // The changes come after the full set, so a repeated key overrides the earlier value. The
        // extra entry is for another application and has an empty url: taken by mistake, it would
        // clear the main path and turn the 0xE of the first row into 0x2.
        rig.provision(all + changes, "0009" + text("weather") + text("url") + text(""));
        rig.tracker.setLanguage(language);

        QTEST(int(rig.tracker.currentCapabilities()), "bits");
        QTEST(rig.tracker.isOffboardTtsActive(), "tts");
    }

    // The third-party flag has its own signal, raised only when the flag changes. The value 1.0
    // does not switch it on, so the first payload raises nothing, then 1 raises true and 0 raises
    // false.
    void followsAChangeOfOneFlagAlone()
    {
        Rig rig;
        rig.sendGrant(grant("01"));
        rig.sendCredentials();

        rig.provision({{"active", "1"}, {"third_party_alexa", "1.0"}});
        rig.provision({{"active", "1"}, {"third_party_alexa", "1"}});
        QVERIFY(rig.tracker.isThirdPartyActive());
        rig.provision({{"active", "1"}, {"third_party_alexa", "0"}});
        QCOMPARE(rig.thirdParty, QList<QVariantList>({{true}, {false}}));

        rig.provision({{"active", "1"}, {"msg_version", "1"}});
        QVERIFY(rig.tracker.permission().msgVersion);
        rig.provision({});
        QVERIFY(!rig.tracker.permission().provisioningActive);
        QCOMPARE(rig.permissions.count(), 4);
    }

    void logsAndPassesOnOnlyAChange()
    {
        Rig rig;
        const LogCapture log;
        const QSignalSpy changes(&rig.provisioningController, SIGNAL(portalAccessDataChanged()));

        // The second payload equals the first, so the two together give one signal and one log
        // line.
        rig.provision({{"url", "http://host/main"}});
        rig.provision({{"url", "http://host/main"}});

        QCOMPARE(changes.count(), 1);
        QCOMPARE(
            log.count(QtDebugMsg,
                      "PortalAccessDataStatus  { Entry: \"url\"; Value: \"http://host/main\" }"),
            1);
    }

    // Going offline or being denied roaming clears 0x1 and gives 0xE. Dutch clears 0x8 and gives
    // 0x7, and so does setSpeechActive(false). Setting the same language again, or calling
    // updateCapabilities() when nothing has changed, emits nothing.
    void reportsEveryChangeOfTheCapabilities()
    {
        TrackerRig rig;
        sim::DsiNetwork network;
        const sim::ConnectivityComponent connectivity(network);
        Registered<DsiConnectivityClient> client;
        DsiServiceManager::instance()->add(&client);
        settle();
        const QSignalSpy changes(&rig.tracker, SIGNAL(capabilitiesChanged(ushort)));

        rig.setOnline(false);
        rig.setOnline(true);
        rig.tracker.updateCapabilities();
        rig.dataConnection.setAvailability(sim::DataConnectionBlock::RoamingDenied);
        rig.dataConnection.setAvailability(sim::DataConnectionBlock::Allowed);
        settle();
        rig.tracker.setLanguage(Language::Dutch);
        QCOMPARE(changes.count(), 5);
        rig.tracker.setLanguage(Language::Dutch);
        rig.tracker.setLanguage(Language::German);
        rig.setSpeechActive(true);
        rig.setSpeechActive(false);

        QCOMPARE(changes, QList<QVariantList>({{0xE}, {0xF}, {0xE}, {0xF}, {0x7}, {0xF}, {0x7}}));
        // One report is expected for each of the seven changes. The check waits, since a report
        // may arrive later than the signal.
        QTRY_COMPARE(connectivity.reportCount(), 7);
    }

    void survivesAStopFromItsOwnSignal()
    {
        Rig rig;
        rig.sendGrant(grant("01"));
        rig.grantBlock.takeRequests();
        // The slot runs inside the signal, so the tracker is stopped while it is still handling
        // the grant that changed the bits.
        connect(&rig.tracker, SIGNAL(capabilitiesChanged(quint16)), &rig.tracker, SLOT(stop()));

        // A denied grant normally draws a request for access, but after the stop in the middle of
        // it none may be sent. The two payloads that follow are ignored, while the ports of the
        // last permission stay readable.
        rig.sendGrant(grant("00"));
        rig.sendGrant(grant("01"));
        rig.provision({{"active", "1"}});

        QCOMPARE(rig.grantBlock.takeRequests(), QStringList());
        QCOMPARE(rig.tracker.currentCapabilities(), 0);
        QCOMPARE(rig.tracker.permission().outgoingPortLow, 30000);
        QVERIFY(!rig.tracker.permission().provisioningActive);
    }

    void outlivesASourceAndFindsItsSuccessor()
    {
        Rig rig;
        rig.sendGrant(grant("01"));

        // The tracker must not touch the destroyed controller when another source reports or when
        // the bits are worked out again. Without a source for the grant they are 0.
        rig.grantController.reset();
        rig.sendCredentials();
        rig.tracker.updateCapabilities();
        QCOMPARE(rig.tracker.currentCapabilities(), 0);

        rig.tracker.start();
        // The tracker was started again before this controller existed, so it has to find the new
        // source when it appears.
        rig.grantBlock.attach(rig.grantController.emplace());
        rig.sendGrant(grant("01"));
        QCOMPARE(rig.tracker.currentCapabilities(), 0x1);
    }

    // A grant cut after its first fields would read as denied and allowed, or granted.
    void takesNothingFromACutGrant()
    {
        Rig rig;
        // Takes away the requests made at the start, so that a request seen later must come from a
        // cut grant.
        rig.grantBlock.takeRequests();
        const DataComIpController::GrantAccessStatus whole{
            0x2A, 1, 2, 1, 3, 0, 4, 5, "T", 6, "C", "30000-30100", true, 7, 8, 9, "D", "V"};
        QSignalSpy capabilities(&rig.tracker, &NetworkPermissionsTracker::capabilitiesChanged);

        // Returns a text for the rule that broke, or an empty string if none did. The status may
        // be empty or whole, but nothing in between. A request for access would mean that a
        // missing state was read as 00, and a permission cannot be due while credentials and
        // provisioning are missing.
        const auto fault = [&]() -> QString {
            const DataComIpController::GrantAccessStatus &status =
                rig.grantController->accessStatus();
            if (status != DataComIpController::GrantAccessStatus() && status != whole)
                return "took " + printed(status);
            if (const QStringList requests = rig.grantBlock.takeRequests(); !requests.isEmpty())
                return "sent " + requests.join(", ");
            for (const QList<QVariant> &bits : qAsConst(capabilities)) {
                if (bits.first().toInt() != 0x1)
                    return "published the capabilities " + bits.first().toString();
            }
            return rig.permissions.isEmpty() ? QString() : "published a permission";
        };
        QCOMPARE(rig.grantBlock.putEveryCut(0x252, Most::Status, "01" + grant("01"), fault),
                 QString());

        rig.sendGrant(grant("01"));
        QVERIFY(rig.grantController->accessStatus() == whole);
    }

    // Credentials cut inside the password would be taken, without it, into the permission.
    void takesNoCutCredentials()
    {
        Rig rig;
        rig.sendGrant(grant("01"));
        rig.provision({{"url", "http://host/main"}});
        const QByteArray credentials = "0000" + proxy("07 1F90") + proxy("08 1F91", "10.0.0.2");
        // The last number of the address is id - 6, so proxy 7 ends in 1 and proxy 8 in 2.
        // Credentials filled only in part match neither the empty nor the whole form.
        const auto isWholeOrNone = [&](quint8 id, quint16 port) {
            const DummController::Credentials kept = rig.credentialsController.proxyCredentials(id);
            return kept == DummController::Credentials()
                   || kept
                          == DummController::Credentials{
                              id, port, "10.0.0." + QString::number(id - 6), "car", "s3cret"};
        };

        const auto fault = [&]() -> QString {
            if (!isWholeOrNone(7, 0x1F90) || !isWholeOrNone(8, 0x1F91))
                return "kept credentials that were cut";
            // The grant and the provisioning are already in place, so a cut entry for proxy 7
            // could be published at once.
            for (const QList<QVariant> &published : qAsConst(rig.permissions)) {
                const auto permission = published.first().value<NetworkPermission>();
                if (permission.proxyPassword != "s3cret" || permission.proxyPort != 0x1F90)
                    return "published the password " + permission.proxyPassword;
            }
            return {};
        };
        QCOMPARE(rig.credentialsBlock.putEveryCut(0xD33, Most::Status, credentials, fault),
                 QString());

        const LogCapture log;
        // One entry takes 26 bytes, so the payload has 2 + 2 * 26 = 54. Taking off 4 leaves the 50
        // named in the message and ends inside the password of proxy 8. That entry is dropped
        // while proxy 7 stays.
        rig.credentialsBlock.status(0xD33, bytes(credentials).chopped(4).toHex());
        QVERIFY(rig.credentialsController.proxyCredentials(7).isValid());
        QVERIFY(!rig.credentialsController.proxyCredentials(8).isValid());
        QCOMPARE(
            log.count(QtWarningMsg,
                      "void AbstractMostEventFilter::emitFromPayload(const QMetaMethod&, "
                      "const QByteArray&) Dropping the last record of a payload of 50 bytes, "
                      "cut short, for "
                      "\"proxyCredentialsChanged(ushort,QList<DummController::Credentials>)\""),
            1);
    }

    // Nothing is checked while the cut payloads arrive. What counts is that the whole ones sent
    // afterwards are taken in full and that nothing of the cut ones remains, such as the path /a.
    void recoversFromCutPayloads()
    {
        Rig rig;
        rig.grantBlock.putEveryCut(0x252, Most::Status, "01" + grant("01"));
        rig.credentialsBlock.putEveryCut(0xD33, Most::Status, "0000" + proxy("07 1F90"));
        rig.provisioningBlock.putEveryCut(
            0xC50, Most::Status, "0000 00 0001" + text("speech2text") + text("url") + text("/a"));

        rig.sendGrant(grant("01"));
        rig.sendCredentials();
        rig.provision({{"url", "http://host/main"}});

        QCOMPARE(rig.tracker.currentCapabilities(), 0x1);
        QCOMPARE(rig.tracker.permission().proxyPassword, "s3cret");
        QCOMPARE(rig.tracker.permission().urlPath, "/main");
    }
};

KIV_TEST_MAIN(TestNetworkPermissionsTracker)
#include "tst_networkpermissionstracker.moc"
