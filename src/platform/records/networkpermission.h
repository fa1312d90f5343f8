#pragma once

#include "platform/records/record.h"

#include <QMetaType>
#include <QString>

/// How the vehicle may go online. There are three endpoints: the main speech service (url),
/// the search for points of interest (poi) and the message service (msg).
struct NetworkPermission
{
    QString urlPath;
    QString poiPath;
    QString msgPath;
    QString proxyUserName;
    QString proxyPassword; ///< Never log this.
    QString proxyAddress;  ///< Every backend connection goes to this proxy.
    quint16 proxyPort = 0;
    quint16 outgoingPortLow = 0; ///< The granted range of local ports, both ends included.
    quint16 outgoingPortHigh = 0;
    QString urlHost;
    quint16 urlPort = 0;
    quint16 poiPort = 0;
    quint16 msgPort = 0;
    QString poiHost;
    QString msgHost;
    bool urlHttps = false;
    bool poiHttps = false;
    bool msgHttps = false;
    bool provisioningActive = false;
    bool poiActive = false;
    bool msgActive = false;
    bool msgVersion = false;
    bool thirdPartyActive = false;

    KIV_RECORD(NetworkPermission, urlPath, poiPath, msgPath, proxyUserName, proxyPassword,
               proxyAddress, proxyPort, outgoingPortLow, outgoingPortHigh, urlHost, urlPort,
               poiPort, msgPort, poiHost, msgHost, urlHttps, poiHttps, msgHttps, provisioningActive,
               poiActive, msgActive, msgVersion, thirdPartyActive)
};

Q_DECLARE_METATYPE(NetworkPermission)
