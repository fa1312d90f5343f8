#include "platform/io/jsonfile.h"

#include "platform/io/regularfile.h"

QJsonDocument JsonFile::loadDocument(const QString &path)
{
    const std::optional<QByteArray> content = kiv::readRegularFile(path);
    return content ? QJsonDocument::fromJson(*content) : QJsonDocument();
}
