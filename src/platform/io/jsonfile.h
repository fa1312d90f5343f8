#pragma once

#include "platform/export.h"

#include <QJsonDocument>

class KIV_PLATFORM_EXPORT JsonFile
{
public:
    JsonFile() = delete;

    /// The document in the file at \a path; a null document if it is missing or not JSON.
    static QJsonDocument loadDocument(const QString &path);
};
