#pragma once

#include "platform/language/language.h"
#include "services/network/downloader.h"

class QDomDocument;
class QDomElement;

/// Fetches the information about the speech-to-text account, which names its languages.
class KIV_SERVICES_EXPORT SttAccountInfoDownloader : public Downloader
{
    Q_OBJECT

public:
    SttAccountInfoDownloader();

    /// While the list is empty, each call looks for it in the stored file.
    const QList<Language> &getLanguageList();

    /// Whether the POI service can be reached. The download does not depend on this.
    bool isRequestNeeded() const;

protected:
    bool parse(const HttpData &reply, QByteArray &content) override;
    bool prepareRequestHttpBody(HttpData &request) override;

private:
    void generateLanguageList();
    bool parse(const QDomDocument &document);
    bool parseLanguageList(const QDomElement &providerInfo);

    QList<Language> m_languageList;
};
