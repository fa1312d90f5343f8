#pragma once

#include "services/network/downloader.h"

#include <QStringList>

class QJsonDocument;

/// Fetches the list of the languages that can be dictated in.
class KIV_SERVICES_EXPORT LanguageListDownloader : public Downloader
{
    Q_OBJECT

public:
    LanguageListDownloader();

    /// Two entries for each language: its Language id in decimal, then its display name. While
    /// the list is empty, each call looks for it in the stored file.
    const QStringList &getLanguageList();

    /// Whether the msg service can be reached. The download does not depend on this.
    bool isRequestNeeded() const;

protected:
    bool parse(const HttpData &reply, QByteArray &content) override;

private:
    void generateLanguageList();
    void parseLanguageList(const QJsonDocument &document);
    void addLanguage(const QJsonValue &description, const char *signature);

    QStringList m_languageList;
};
