#pragma once

#include "platform/export.h"
#include "platform/language/language.h"

#include <QStringList>

class KIV_PLATFORM_EXPORT SentenceTokenizer
{
public:
    SentenceTokenizer() = delete;

    /// The sentences of \a text in reading order, without the white space between them. The
    /// boundaries are Unicode's, which are the same in every language. Thread-safe.
    static QStringList split(const QString &text, Language language);
};
