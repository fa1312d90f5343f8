#include "services/network/sttaccountinfodownloader.h"

#include "platform/io/fileroot.h"
#include "platform/io/log.h"
#include "platform/io/regularfile.h"
#include "services/network/private/httpsyntax_p.h"
#include "services/networkpermissionstracker.h"

#include <QBuffer>
#include <QDomDocument>
#include <QXmlStreamWriter>

namespace {

constexpr char FilePath[] = "/mnt/share/speech/sttlanguages.xml";

/// The same for every vehicle, whatever its language and market.
QByteArray requestBody()
{
    const std::pair<const char *, QByteArray> metadata[] = {
        {"HmiLang", convertLanguageIdToIso(Language::German)},
        {"Uname", "orv"},
        {"CarKeyID", "10"},
        {"Market", "DE"},
    };

    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.writeStartDocument();
    xml.writeStartElement("sttRequest");
    xml.writeAttribute("version", "2.0");
    xml.writeAttribute("xmlns", KIV_STT_REQUEST_NAMESPACE);
    xml.writeStartElement("metadata");
    for (const auto &[name, value] : metadata) {
        xml.writeStartElement("data");
        xml.writeAttribute("name", name);
        xml.writeCharacters(value);
        xml.writeEndElement();
    }
    // Not writeEndDocument(), which adds a line end.
    xml.writeEndElement();
    xml.writeEndElement();
    return body;
}

/// A QDomDocument recurses into nested elements, so the peer would decide how much stack it takes.
bool isShallowXml(const QByteArray &xml)
{
    constexpr int MaxDepth = 100;
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);
    for (int depth = 0; !reader.atEnd();) {
        reader.readNext();
        depth += int(reader.isStartElement()) - int(reader.isEndElement());
        if (depth > MaxDepth)
            return false;
    }
    return !reader.hasError();
}

} // namespace

SttAccountInfoDownloader::SttAccountInfoDownloader()
    : Downloader(OffboardServices::SttAccountInfo, FilePath,
                 "/mnt/share/speech/sttlanguages_timestamp.json")
{
    kivDebug();
}

const QList<Language> &SttAccountInfoDownloader::getLanguageList()
{
    if (m_languageList.isEmpty())
        generateLanguageList();
    return m_languageList;
}

bool SttAccountInfoDownloader::isRequestNeeded() const
{
    return hasCapabilities(NetworkPermissionsTracker::DataConnection
                           | NetworkPermissionsTracker::PoiService);
}

bool SttAccountInfoDownloader::parse(const HttpData &reply, QByteArray &content)
{
    kivDebug() << kiv::httpTrace(reply.toRawData());
    const QByteArray body = reply.body();
    QDomDocument document;
    if (!isShallowXml(body) || !document.setContent(body) || !parse(document)) {
        kivCritical() << "Invalid format.";
        return false;
    }
    content = document.toByteArray(1);
    return !m_languageList.isEmpty();
}

bool SttAccountInfoDownloader::prepareRequestHttpBody(HttpData &request)
{
    kivDebug();
    request.rawBody = requestBody();
    request.headers["Content-Length"] = QByteArray::number(request.rawBody.size());
    return true;
}

void SttAccountInfoDownloader::generateLanguageList()
{
    const auto content = kiv::readRegularFile(kiv::rootedPath(FilePath));
    if (!content) {
        kivCritical() << "Failed to open" << FilePath;
        return;
    }
    QBuffer file;
    file.setData(*content);
    file.open(QIODevice::ReadOnly | QIODevice::Text);

    QDomDocument document;
    QString error;
    if (document.setContent(&file, &error))
        parse(document);
    else
        kivCritical() << error;
}

bool SttAccountInfoDownloader::parse(const QDomDocument &document)
{
    const QDomNodeList infos = document.documentElement().elementsByTagName("prov_short_info");
    if (infos.size() != 1) {
        kivCritical() << "Invalid XML structure: unknown prov_short_info";
        return false;
    }
    return parseLanguageList(infos.at(0).toElement());
}

bool SttAccountInfoDownloader::parseLanguageList(const QDomElement &providerInfo)
{
    m_languageList.clear();
    kivDebug();
    const QDomNodeList sets = providerInfo.elementsByTagName("dict_lang_set");
    if (sets.isEmpty()) {
        kivCritical() << "Invalid XML structure: dict_lang_set is empty";
        return false;
    }

    const QDomNodeList codes = sets.at(0).toElement().elementsByTagName("lang");
    for (int i = 0; i < codes.size(); ++i) {
        const Language language = convertIsoToLanguageId(codes.at(i).toElement().text().toUtf8());
        if (language != Language::None)
            m_languageList.append(language);
    }
    return true;
}
