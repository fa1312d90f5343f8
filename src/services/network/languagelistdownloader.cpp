#include "services/network/languagelistdownloader.h"

#include "platform/io/fileroot.h"
#include "platform/io/jsonfile.h"
#include "platform/io/log.h"
#include "services/network/private/jsonreply_p.h"
#include "services/networkpermissionstracker.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

constexpr char FilePath[] = "/mnt/share/speech/languages.json";

} // namespace

LanguageListDownloader::LanguageListDownloader()
    : Downloader(OffboardServices::LanguageList, FilePath,
                 "/mnt/share/speech/languages_timestamp.json")
{
    kivDebug();
}

const QStringList &LanguageListDownloader::getLanguageList()
{
    if (m_languageList.isEmpty())
        generateLanguageList();
    return m_languageList;
}

bool LanguageListDownloader::isRequestNeeded() const
{
    return hasCapabilities(NetworkPermissionsTracker::DataConnection
                           | NetworkPermissionsTracker::MsgService);
}

bool LanguageListDownloader::parse(const HttpData &reply, QByteArray &content)
{
    const QJsonDocument document = kiv::jsonOfReply(reply, &QJsonDocument::isObject, Q_FUNC_INFO);
    if (document.isNull())
        return false;

    parseLanguageList(document);
    content = document.toJson();
    return true;
}

void LanguageListDownloader::generateLanguageList()
{
    const QJsonDocument document = JsonFile::loadDocument(kiv::rootedPath(FilePath));
    if (document.isObject())
        parseLanguageList(document);
    else
        kivWarning() << "Invalid format.";
}

void LanguageListDownloader::parseLanguageList(const QJsonDocument &document)
{
    m_languageList.clear();
    kivDebug() << "Available dictation languages:" << document.object();

    const QJsonValue member = document["languageDescription"];
    if (member.isUndefined()) {
        kivWarning() << "Invalid dictation languages format.";
        return;
    }
    const QJsonArray descriptions = member.toArray();
    if (descriptions.isEmpty())
        kivWarning() << "Empty dictation languages has been received.";
    for (const QJsonValue &description : descriptions)
        addLanguage(description, Q_FUNC_INFO);
}

void LanguageListDownloader::addLanguage(const QJsonValue &description, const char *signature)
{
    const QJsonValue code = description["languageCode"];
    const QJsonValue name = description["languageName"];
    if (!code.isString() || !name.isString()) {
        kivWarningIn(signature) << "Invalid language format:" << description;
        return;
    }

    const Language language = convertIso3ToLanguageId(code.toString().toUtf8());
    if (language == Language::None) {
        kivWarningIn(signature) << "Failed to convert the language:" << code.toString();
        return;
    }
    m_languageList << QString::number(int(language)) << name.toString();
    updateLanguageIdToStringHash(language, name.toString().toUtf8());
}
