#include "platform/language/sentencetokenizer.h"

#include <QTextBoundaryFinder>

QStringList SentenceTokenizer::split(const QString &text, Language)
{
    QStringList sentences;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, text);
    for (int start = 0, end; (end = finder.toNextBoundary()) != -1; start = end) {
        const QString sentence = text.mid(start, end - start).trimmed();
        if (!sentence.isEmpty())
            sentences.append(sentence);
    }
    return sentences;
}
