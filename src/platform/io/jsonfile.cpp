#include "platform/io/jsonfile.h"

#include <QFile>

QJsonDocument JsonFile::loadDocument(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll());
}
