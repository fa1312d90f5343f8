#include "services/network/hotlinedownloader.h"

#include "platform/io/log.h"
#include "services/network/private/jsonreply_p.h"

#include <QJsonArray>

HotlineDownloader::HotlineDownloader()
    : Downloader(OffboardServices::Hotlines, "/mnt/share/speech/hotlines.json",
                 "/mnt/share/speech/hotlines_timestamp.json")
{
}

void HotlineDownloader::initialize()
{
    requestHeaders()["Accept-Encoding"] = "gzip, deflate";
    Downloader::initialize();
}

bool HotlineDownloader::parse(const HttpData &reply, QByteArray &content)
{
    const QJsonDocument document = kiv::jsonOfReply(reply, &QJsonDocument::isArray, Q_FUNC_INFO);
    if (document.isNull())
        return false;

    if (document.array().isEmpty())
        kivDebug() << "Empty hotline has been received, old hotlines will be erased.";
    content = document.toJson();
    return true;
}
