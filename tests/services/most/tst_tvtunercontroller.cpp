#include "services/most/streamables/tvmoststreams.h"
#include "support/kivtest.h"
#include "support/mostpeer.h"

using namespace test;

namespace {

using Programs = QHash<quint16, QString>;

constexpr quint16 Window = 0xF01;

const char *const WholeProgram =
    "0102 02 'One' 00 0304 05 01 02 'News' 00 06 07 08 09 0A 0B 0C 02 0D 81";

TvTunerController::TvProgram wholeProgram()
{
    return {0x0102, "One", 0x0304, 5, true, "News", 6, 7, 8, 9, 10, 11, 12, 2, 13, 0x81};
}

QByteArray word(int value)
{
    return QByteArray::number(value, 16).rightJustified(4, '0');
}

QByteArray program(int pid, const QByteArray &name)
{
    return "0000 02 '" + name + "' 00" + word(pid) + "00 00 0200 00000000000000 00 00 00";
}

QString creation(const QByteArray &handle)
{
    return mostRequest(0x90, Most::StartResultAck, handle + "0C50 0000 0A");
}

struct Rig
{
    Rig() { block.attach(tuner); }

    void openWindow(const QByteArray &answer = "0001 0F01")
    {
        block.put(0x90, Most::ResultAck, answer);
        block.takeRequests();
    }

    void showRows(int size, int position, const QByteArray &rows)
    {
        block.status(Window, "0000 00" + word(size) + word(position) + rows);
    }

    sim::MostBus bus;
    MostPeer block{bus, {0x42, 1}};
    TvTunerController tuner;
    QSignalSpy changes{&tuner, &TvTunerController::tvProgramsCacheChanged};
};

} // namespace

class TestTvTunerController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsTheListInChunks()
    {
        Rig rig;
        rig.tuner.initializeArrayWindows();
        QCOMPARE(rig.block.takeRequests(), QStringList{creation("0001")});
        rig.openWindow();

        for (int position = 0; position < 25; position += 10) {
            QCOMPARE(rig.changes.count(), 0);
            QByteArray rows;
            for (int row = position; row < qMin(position + 10, 25); ++row)
                rows += program(row, "TV " + QByteArray::number(row));
            rig.showRows(25, position, rows);
        }

        const QString move = mostRequest(0x92, Most::Start, "0F01 03 000A 0000");
        QCOMPARE(rig.block.takeRequests(), (QStringList{move, move}));
        QCOMPARE(rig.changes.count(), 1);
        QCOMPARE(rig.tuner.tvPrograms().size(), 25);
        QCOMPARE(rig.tuner.tvPrograms().value(24), "TV 24");

        rig.block.setPresent(false);
        QCOMPARE(rig.block.takeRequests(),
                 QStringList{mostRequest(0x91, Most::StartResultAck, "0002 0F01")});
    }

    void countsEmptyRowsAndTakesTheLaterName()
    {
        Rig rig;
        rig.openWindow();

        rig.showRows(0, 0, "");
        QCOMPARE(rig.changes.count(), 0);

        rig.showRows(3, 0, program(1, "Old") + program(0xFFFF, "None") + program(1, "New"));
        QCOMPARE(rig.tuner.tvPrograms(), (Programs{{1, "New"}}));
        QCOMPARE(rig.block.takeRequests(), QStringList());
    }

    void startsEachPassEmpty()
    {
        Rig rig;
        rig.openWindow();
        rig.showRows(1, 0, program(1, "One"));
        rig.showRows(1, 0, program(1, "One"));
        QCOMPARE(rig.changes.count(), 1);

        rig.showRows(11, 10, program(2, "Two"));
        QCOMPARE(rig.tuner.tvPrograms(), (Programs{{2, "Two"}}));

        rig.showRows(30, 0, program(3, "Broken off"));
        rig.showRows(1, 0, program(4, "Four"));
        QCOMPARE(rig.tuner.tvPrograms(), (Programs{{4, "Four"}}));
    }

    void createsAgainWhenNoWindowWillCome()
    {
        Rig rig;
        rig.block.put(0x90, Most::ErrorAck, "0001 06");
        rig.tuner.initializeArrayWindows();
        QCOMPARE(rig.block.takeRequests(), (QStringList{creation("0001"), creation("0002")}));

        rig.block.setPresent(false);
        rig.block.setPresent(true);
        QCOMPARE(rig.block.takeRequests(), QStringList{creation("0003")});
    }

    void ignoresOtherWindows()
    {
        Rig rig;
        rig.openWindow();
        const LogCapture log;

        rig.tuner.createArrayWindow(TvTunerController::Functions(0xC51), 2, 3);
        rig.block.put(0x90, Most::ResultAck, "0002 0064");
        rig.tuner.destroyArrayWindow(100);
        rig.block.put(0x91, Most::ResultAck, "0003");
        QCOMPARE(log.count(QtWarningMsg, "Unknown callId handle received: 100"), 2);

        rig.tuner.destroyArrayWindows();
        rig.block.put(0x91, Most::ResultAck, "0004");
        rig.tuner.destroyArrayWindows();
        QCOMPARE(rig.block.takeRequests(),
                 (QStringList{mostRequest(0x90, Most::StartResultAck, "0002 0C51 0002 03"),
                              mostRequest(0x91, Most::StartResultAck, "0003 0064"),
                              mostRequest(0x91, Most::StartResultAck, "0004 0F01")}));
    }

    // Taken, the window's rows would arrive in place of the creation's answers.
    void refusesAnArrayIdThatNamesAFunction()
    {
        Rig rig;
        const LogCapture log;

        rig.block.put(0x90, Most::ResultAck, "0001 0090");
        rig.block.takeRequests();
        rig.tuner.destroyArrayWindows();
        rig.tuner.initializeArrayWindows();
        QCOMPARE(rig.block.takeRequests(), QStringList{creation("0002")});

        rig.openWindow("0002 0F01");
        rig.showRows(1, 0, program(7, "Seven"));
        QCOMPARE(rig.tuner.tvPrograms(), (Programs{{7, "Seven"}}));
        QCOMPARE(log.count(QtWarningMsg,
                           "void TvTunerController::updateArrayWindowId(const SenderHandle&, "
                           "quint16) Refusing the array id 0x90 that names another function"),
                 1);
    }

    void survivesCutPayloads()
    {
        Rig rig;
        rig.block.putEveryCut(0x90, Most::ResultAck, "0001 0F01");
        rig.openWindow();

        rig.block.putEveryCut(Window, Most::Status, QByteArray("0000 00 0001 0000") + WholeProgram);
        rig.showRows(1, 0, program(7, "Seven"));

        QCOMPARE(rig.tuner.tvPrograms(), (Programs{{7, "Seven"}}));
    }

    void programLayout()
    {
        MostDataStream stream;
        stream << wholeProgram();
        QCOMPARE(stream.data(), bytes(WholeProgram));

        TvTunerController::TvProgram read;
        stream >> read;
        QCOMPARE(read, wholeProgram());
    }

    void printsPrograms()
    {
        TvTunerController::TvProgram shown = wholeProgram();
        QCOMPARE(
            printed(shown).trimmed(),
            "TvProgram { tag: 258 programName: \"One\" pid: 772 channelNumber: 5 selected: true "
            "epgEventName: \"News\" startTimeHour: 6 startTimeMin: 7 stopTimeHour: 8 stopTimeMin: "
            "9 "
            "referenceTimeHour: 10 referenceTimeMin: 11 referenceTimeSec: 12 tvSource: digital TV "
            "multiview: 13 tuneStatus: 129 (RF detected, No Video signal detected, No VPS signal "
            "detected, "
            "No regional splitting, No VT available, No VT TOP text available, No VT DRCS is "
            "supported, "
            "VT page notifications are pending) }");

        shown.tvSource = 5;
        QVERIFY(printed(shown).contains("tvSource: unknown"));
    }
};

KIV_TEST_MAIN(TestTvTunerController)
#include "tst_tvtunercontroller.moc"
