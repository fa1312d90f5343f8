/*
 * Connects the entry points of libFuzzer with the seeds() and feed() of the fuzzer it is linked
 * to. LLVMFuzzerInitialize() runs once and creates the application and file tree that all inputs
 * share; after that, LLVMFuzzerTestOneInput() hands each input to feed(). inputOf() and piecesOf()
 * are the two directions of one format, with Mark between the pieces.
 */
#include "fuzz/fuzzer.h"

#include <QDir>
#include <QLoggingCategory>
#include <QSaveFile>

#include <cstdio>

namespace fuzz {

namespace {

constexpr char Mark[] = "|#|";
// Without the closing zero that sizeof counts: 3.
constexpr int MarkSize = sizeof Mark - 1;

// Qt aborts the process after a fatal message, which is how KIV_REQUIRE becomes a finding.
void showOnlyFatal(QtMsgType level, const QMessageLogContext &, const QString &message)
{
    if (level == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

void plantSeeds(const QDir &corpus)
{
    int number = 0;
    for (const QByteArray &seed : seeds()) {
        QSaveFile file(corpus.filePath(QString("seed-%1").arg(++number)));
        KIV_REQUIRE(file.open(QIODevice::WriteOnly) && file.write(seed) >= 0 && file.commit());
    }
}

} // namespace

// "a|#|b" gives two pieces, "a|#|" gives "a" and an empty one, and an empty input gives one empty
// piece.
QByteArrayList piecesOf(const QByteArray &input)
{
    QByteArrayList pieces;
    int start = 0;
    for (int end; (end = input.indexOf(Mark, start)) >= 0; start = end + MarkSize)
        pieces.append(input.mid(start, end - start));
    return pieces << input.mid(start);
}

QByteArray inputOf(const QByteArrayList &spellings)
{
    QByteArrayList pieces;
    for (const QByteArray &spelling : spellings)
        pieces.append(test::bytes(spelling));
    return pieces.join(Mark);
}

} // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // A finding must come again when its input is replayed.
    qSetGlobalQHashSeed(0);

    static const QCoreApplication application(*argc, *argv);
    static const sim::FileTree files;
    QLoggingCategory::setFilterRules("default.debug=true");
    if (!qEnvironmentVariableIsSet("KIV_TEST_VERBOSE"))
        qInstallMessageHandler(fuzz::showOnlyFatal);

    if (const QDir corpus(QCoreApplication::arguments().constLast()); corpus.exists())
        fuzz::plantSeeds(corpus);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const char *data, size_t size)
{
    fuzz::feed(QByteArray(data, int(size)));
    return 0;
}
