#pragma once

#include "platform/language/language.h"

#include <QString>

/// Something that the dialog wants to have spoken.
struct PromptData
{
    QString text;
    Language language = Language::Unset;
    QString genre; ///< The kind of text, such as "news"; may be empty.
};
