/*
 * Tests the splitting of text into sentences, row by row from a table.
 */
#include "platform/language/sentencetokenizer.h"
#include "support/kivtest.h"

class TestSentenceTokenizer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void splits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("sentences");

        QTest::newRow("empty") << "" << QStringList();
        QTest::newRow("white space") << " \n\n\t" << QStringList();
        // White space around a sentence is dropped, and the last sentence needs no ending.
        QTest::newRow("every ending") << " Turn left.  Really? Yes!\nGo"
                                      << QStringList{"Turn left.", "Really?", "Yes!", "Go"};
        // Neither the dot within a number nor those of "i.e." before a small letter end the
        // sentence.
        QTest::newRow("dots inside")
            << "It is 2.5 km, i.e. near." << QStringList{"It is 2.5 km, i.e. near."};
        // The ideographic full stop ends a sentence without a space after it, even though the
        // language given is English.
        QTest::newRow("no spaces") << "左です。右です。" << QStringList{"左です。", "右です。"};
    }

    void splits()
    {
        QFETCH(QString, text);
        QTEST(SentenceTokenizer::split(text, Language::BritishEnglish), "sentences");
    }
};

KIV_TEST_MAIN(TestSentenceTokenizer)
#include "tst_sentencetokenizer.moc"
