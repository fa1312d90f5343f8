#include "platform/io/fileroot.h"
#include "services/network/certificatestore.h"
#include "simulator/network/certificateauthority.h"
#include "support/fifo.h"
#include "support/kivtest.h"

using namespace test;

namespace {

const QString Path = "/mnt/share/conn/TeleApp/q2c_dax_cert.xml";

} // namespace

class TestCertificateStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void staysEmptyWithoutAGoodFile()
    {
        const sim::FileTree files;
        const LogCapture log;
        const CertificateStore early;
        QVERIFY(log.contains(QtWarningMsg, "CA certificate XML file cannot be opened:"));

        sim::CertificateAuthority().install();
        QVERIFY(early.isEmpty());
        QVERIFY(!CertificateStore().isEmpty());

        sim::writeFile(Path, sim::readFile(Path).chopped(3));
        QVERIFY(CertificateStore().isEmpty());
        QVERIFY(log.contains(QtWarningMsg, "cannot be parsed:"));
    }

    void waitsForNoWriterOfAFifo()
    {
        const sim::FileTree files;
        const Fifo fifo(Path);
        const LogCapture log;

        QVERIFY(CertificateStore().isEmpty());

        QVERIFY2(!fifo.heldAReader(), "Waited for a writer of the FIFO");
        QVERIFY2(log.containsLine(
                     QtWarningMsg,
                     QString("void CertificateStorePrivate::readCaCertificatesFromXmlFile(const "
                             "QString&) CA certificate XML file cannot be opened: \"")
                         + kiv::rootedPath(Path) + '"'),
                 qPrintable(log.text()));
    }

    void readsEveryCertificateThatItCan()
    {
        QList<QSslCertificate> all;
        for (int i = 0; i < 3; ++i)
            all.append(sim::CertificateAuthority().certificate());
        sim::writeFile(Path,
                       "<a><b><X509Certificate>" + all[0].toPem() + all[1].toPem()
                           + "</X509Certificate></b>"
                             "<X509Certificate Issuer='I' ValidTo='V'>garbage</X509Certificate>"
                             "<X509Certificate/><X509Certificate>"
                           + all[2].toPem() + "</X509Certificate></a>");
        const LogCapture log;

        QCOMPARE(CertificateStore().caCertificates(), all);
        QVERIFY(log.contains(QtWarningMsg, R"(Failed to parse SSL certificate: "I" "V")"));
        QVERIFY(log.contains(QtWarningMsg, R"("Unknown Issuer" "Unknown ValidTo")"));
    }
};

KIV_TEST_MAIN(TestCertificateStore)
#include "tst_certificatestore.moc"
