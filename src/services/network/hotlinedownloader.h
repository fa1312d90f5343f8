#pragma once

#include "services/network/downloader.h"

/// Fetches the service hotlines. The host connects fileAvailable() to
/// HotlineService::generateContactList().
class KIV_SERVICES_EXPORT HotlineDownloader : public Downloader
{
    Q_OBJECT

public:
    HotlineDownloader();

    void initialize() override;

protected:
    bool parse(const HttpData &reply, QByteArray &content) override;
};
