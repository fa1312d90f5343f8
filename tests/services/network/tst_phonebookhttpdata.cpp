#include "platform/io/fileroot.h"
#include "services/network/phonebookhttpdata.h"
#include "support/fifo.h"
#include "support/kivtest.h"

using namespace test;

namespace {

constexpr char TemplatePath[] = "/opt/speech/data/template.json";
constexpr char Head[] =
    "Content-Type: multipart/form-data; boundary=g4u95VpQY5tEcFFRGscQI2-2Wo_kJ1\r\n"
    "Transfer-Encoding: chunked\r\n\r\n";

struct Rig
{
    Rig()
    {
        sim::writeFile(TemplatePath, R"({"uId":"","language":"","codec":7})");
        upload.setUserId(bytes("0A FF"));
        upload.setLanguage("deu-DEU");
        upload.setPhonebookData(R"(["Jörg"])");
        upload.setBluetoothAddress(bytes("00 1B DC 0F 00 01"));
        upload.setChecksums("old", "new");
    }

    sim::FileTree files;
    PhonebookHttpData upload;
};

using Fault = void (*)(PhonebookHttpData &);

} // namespace

Q_DECLARE_METATYPE(Fault)

class TestPhonebookHttpData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buildsWholeBody()
    {
        Rig rig;
        const QByteArray expected = QByteArray("POST /upload HTTP/1.1\r\n") + Head
                                    + "2ff\r\n\r\n"
                                      "--g4u95VpQY5tEcFFRGscQI2-2Wo_kJ1\r\n"
                                      "Content-Disposition: form-data; name=\"RequestData\"\r\n"
                                      "Content-Type: application/json; charset=utf-8\r\n\r\n"
                                      "{\n"
                                      "    \"codec\": 7,\n"
                                      "    \"language\": \"deu-DEU\",\n"
                                      "    \"uId\": \"0aff\"\n"
                                      "}\n\r\n"
                                      "--g4u95VpQY5tEcFFRGscQI2-2Wo_kJ1\r\n"
                                      "Content-Disposition: form-data; name=\"DictParameter\";"
                                      "paramName=\"DATA_BLOCK\"\r\n"
                                      "Content-Type: application/json; charset=utf-8\r\n\r\n"
                                      "[\"Jörg\"]\r\n"
                                      "--g4u95VpQY5tEcFFRGscQI2-2Wo_kJ1\r\n"
                                      "Content-Disposition: form-data; name=\"DictParameter\";"
                                      "paramName=\"UPLOAD_DONE\"\r\n"
                                      "Content-Type: application/json; charset=utf-8\r\n\r\n"
                                      R"({"checksums":[{"algorithm_id":"MD5",)"
                                      R"("current_checksum":"old","id":"001bdc0f0001",)"
                                      R"("new_checksum":"new",)"
                                      R"("structured_content_category":"contacts",)"
                                      R"("type":"structured_content"}],"num_data_blocks":1})"
                                      "\r\n"
                                      "--g4u95VpQY5tEcFFRGscQI2-2Wo_kJ1--\r\n\r\n"
                                      "0\r\n\r\n\r\n";

        for (int build = 0; build < 2; ++build) {
            QByteArray out = "POST /upload HTTP/1.1\r\n";
            QVERIFY(rig.upload.buildPhonebookMultiPart(out));
            QCOMPARE(out, expected);
        }

        // The extra line ends leave it a sound chunked message.
        const auto [ok, received] = HttpMultiPart::fromData(HttpData::fromRawData(expected));
        QVERIFY(ok);
        QCOMPARE(received.getParts("DictParameter").value(0).data, R"(["Jörg"])");
    }

    void stopsAtFirstMissingPart_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("parts");
        QTest::addColumn<QString>("warning");

        const auto row = [](const char *name, int parts, const QString &warning, Fault fault) {
            QTest::newRow(name) << fault << parts << warning;
        };
        const QString unfit = "Failed to set valid user id or language";
        row("no template", 0, "Failed to open the rawData:", [](auto &) {
            QFile::remove(kiv::rootedPath(TemplatePath));
        });
        row("empty template", 0, "", [](auto &) { sim::writeFile(TemplatePath, ""); });
        row("template is no object", 0, unfit, [](auto &) { sim::writeFile(TemplatePath, "[]"); });
        row("template without id", 0, unfit,
            [](auto &) { sim::writeFile(TemplatePath, R"({"language":""})"); });
        row("template without language", 0, unfit,
            [](auto &) { sim::writeFile(TemplatePath, R"({"uId":""})"); });
        row("no user id", 0, unfit, [](auto &upload) { upload.setUserId({}); });
        row("no language", 0, unfit, [](auto &upload) { upload.setLanguage({}); });
        row("no phonebook", 1, "", [](auto &upload) { upload.setPhonebookData({}); });
        row("no current checksum", 2,
            "Invalid checksum: ", [](auto &upload) { upload.setChecksums("", "new"); });
        row("no new checksum", 2,
            "Invalid checksum: ", [](auto &upload) { upload.setChecksums("old", ""); });
    }

    void stopsAtFirstMissingPart()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, warning);
        Rig rig;
        fault(rig.upload);
        const LogCapture log;
        QByteArray out;

        QVERIFY(!rig.upload.buildPhonebookMultiPart(out));

        QCOMPARE(out, Head);
        QTEST(rig.upload.parts.size(), "parts");
        QCOMPARE(log.count(QtWarningMsg, warning), warning.isEmpty() ? 0 : 1);
    }

    void readsOnlyARegularTemplate_data()
    {
        QTest::addColumn<QString>("device");
        QTest::newRow("a FIFO") << "";
        QTest::newRow("a link to an endless device") << "/dev/zero";
    }

    void readsOnlyARegularTemplate()
    {
        QFETCH(QString, device);
        Rig rig;
        QFile::remove(kiv::rootedPath(TemplatePath));
        std::optional<Fifo> fifo;
        if (device.isEmpty())
            fifo.emplace(TemplatePath);
        else
            putLink(TemplatePath, device);
        const LogCapture log;
        QByteArray out;

        QVERIFY(!rig.upload.buildPhonebookMultiPart(out));

        QVERIFY2(!fifo || !fifo->heldAReader(), "Waited for a writer of the FIFO");
        QVERIFY2(log.containsLine(
                     QtWarningMsg,
                     QString("bool PhonebookHttpData::buildRequestDataBody(QByteArray&) const "
                             "Failed to open the rawData: \"")
                         + kiv::rootedPath(TemplatePath) + '"'),
                 qPrintable(log.text()));
    }
};

KIV_TEST_MAIN(TestPhonebookHttpData)
#include "tst_phonebookhttpdata.moc"
