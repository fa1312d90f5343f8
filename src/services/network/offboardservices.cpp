#include "services/network/offboardservices.h"

#include "platform/io/log.h"
#include "services/network/httpbackendclient.h"
#include "services/private/unloading_p.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace {

/// Where an application's requests go.
struct Destination
{
    QString host;
    quint16 port;
    bool https;
    QString path;
};

std::optional<Destination> destinationOf(OffboardServices::Application application,
                                         const NetworkPermission &p)
{
    const auto main = [&](const char *suffix) {
        return Destination{p.urlHost, p.urlPort, p.urlHttps, p.urlPath + suffix};
    };
    const auto poi = [&](const char *suffix) {
        return Destination{p.poiHost, p.poiPort, p.poiHttps, p.poiPath + suffix};
    };

    switch (application) {
    case OffboardServices::SpeechRecognition:
    case OffboardServices::SecondSpeech:
        return main("/speech");
    case OffboardServices::LanguageList:
        return main("/language");
    case OffboardServices::PointsOfInterest:
        return poi("");
    case OffboardServices::TextToSpeech:
        return Destination{p.msgHost, p.msgPort, p.msgHttps, p.msgPath + "/transcribe"};
    case OffboardServices::Hotlines:
        return main("static/hotlines.json"); // The backend knows it without a slash in front.
    case OffboardServices::SttAccountInfo:
        return poi("/AccountInfo");
    case OffboardServices::Statistics:
        return main("/tracking");
    case OffboardServices::ThirdPartyKeywords:
    case OffboardServices::SecondKeywords:
    case OffboardServices::ThirdKeywords:
        return main("/keywords");
    }
    return std::nullopt;
}

/// Deletes the client once no call of its own can be under way any more.
void release(HttpBackendClient *client)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application) {
        delete client;
        return;
    }

    client->blockSignals(true);
    // The event loop may never run again.
    if (client->thread() == application->thread())
        client->setParent(application);
    client->deleteLater();
    kiv::deleteAtUnload(client);
}

} // namespace

OffboardServices::OffboardServices()
{
    qRegisterMetaType<NetworkPermission>();

    // The registry deletes this object at the exit of the process, when the TLS library may be
    // gone already. So the connections end with the application object.
    if (const QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QObject::destroyed, this, &OffboardServices::shutDown);
}

OffboardServices::~OffboardServices()
{
    shutDown();
}

void OffboardServices::shutDown()
{
    // A user that hears of its disconnection must not get a new client.
    m_permission = {};
    for (const Application application : m_httpClients.keys())
        cleanConnection(application);
}

HttpBackendClient *OffboardServices::createConnection(Application application)
{
    kivDebug() << application;
    if (m_permission.urlHost.isEmpty() || m_permission.proxyAddress.isEmpty() || !isTokenComplete())
        return nullptr;

    const QMutexLocker locker(&m_clientMutex);
    if (HttpBackendClient *client = m_httpClients.value(application))
        return client;
    if (m_freePorts.isEmpty()) {
        kivCritical() << "All ports in range"
                      << qMakePair(m_permission.outgoingPortLow, m_permission.outgoingPortHigh)
                      << "are used";
        return nullptr;
    }
    const std::optional<Destination> destination = destinationOf(application, m_permission);
    if (!destination) {
        kivWarning() << "Unsurpported offboard service: " << application;
        return nullptr;
    }

    auto *client = new HttpBackendClient;
    client->setProxyAddress(m_permission.proxyAddress, m_permission.proxyPort);
    client->setProxyCredentials(m_permission.proxyUserName, m_permission.proxyPassword);
    client->setEndpointAddress(destination->host, destination->port);
    client->setOutgoingPort(m_freePorts.takeFirst());
    client->setExtraHeaders(tokenHeaders(application));
    if (destination->https)
        enableSsl(client, Q_FUNC_INFO);
    m_httpClients.insert(application, client);
    return client;
}

QMap<QByteArray, QByteArray> OffboardServices::tokenHeaders(Application application) const
{
    const bool usesShortVin = isPlomType(application) || m_isFakedLongVin;
    QMap<QByteArray, QByteArray> headers{
        {"ORV-VIN", usesShortVin ? m_token.shortVin : m_token.longVin},
        {"ORV-LONGVIN", m_token.longVin},
        {"HU-Version", m_token.huVersion},
    };

    const bool isSpeech = application == SpeechRecognition || application == SecondSpeech
                          || application == TextToSpeech;
    if (isSpeech && !m_token.branchVersion.isEmpty())
        headers.insert("Ombrel-Interface", m_token.branchVersion);
    return headers;
}

void OffboardServices::enableSsl(HttpBackendClient *client, const char *signature) const
{
    kivDebugIn(signature) << "Going to go through SSL";
    if (m_certificateStore.isEmpty())
        kivWarningIn(signature) << "No CA certificates available";
    else
        client->setCaCertificates(m_certificateStore.caCertificates());
    client->enableSslConnection();
}

void OffboardServices::cleanConnection(Application application)
{
    QMutexLocker locker(&m_clientMutex);
    HttpBackendClient *client = m_httpClients.value(application);
    if (!client)
        return;
    m_httpClients.insert(application, nullptr);
    freePort(client->outgoingPort());
    client->disconnect(this);
    locker.unlock();

    // This comes last, because it calls the users' slots, and they may do anything to this object.
    client->disconnectFromBackend();
    release(client);
}

QString OffboardServices::createRequestUrl(const Application &application) const
{
    const std::optional<Destination> destination = destinationOf(application, m_permission);
    if (!destination) {
        kivWarning() << "unknown type.";
        return {};
    }
    return application == SttAccountInfo ? destination->path + accountInfoQuery(Q_FUNC_INFO)
                                         : destination->path;
}

QString OffboardServices::accountInfoQuery(const char *signature) const
{
    QString huVersion = "Unknown";
    if (const HttpBackendClient *client = m_httpClients.value(SttAccountInfo))
        huVersion = QString::fromUtf8(client->extraHeaders().value("HU-Version").constData());
    else
        kivWarningIn(signature) << "HU-Version is unknown.";

    return QString("?HuSwVer=%1&SessionID=%2&SttProvider=google&Version=2.0&DictLangVersion=2.0"
                   "&ProviderInfoVersion=1.0")
        .arg(huVersion, QString::number(QDateTime::currentMSecsSinceEpoch()));
}

void OffboardServices::checkOffboardToken()
{
    if (m_hasConnectionDetails && isTokenComplete())
        emit newConnectionAvailable();
}

bool OffboardServices::isTokenComplete() const
{
    return !m_token.shortVin.isEmpty() && !m_token.longVin.isEmpty()
           && !m_token.huVersion.isEmpty();
}

bool OffboardServices::isPortUsed(quint16 port) const
{
    const auto holdsPort = [port](const HttpBackendClient *client) {
        return client && client->outgoingPort() == port;
    };
    return std::any_of(m_httpClients.begin(), m_httpClients.end(), holdsPort);
}

bool OffboardServices::isPlomType(Application application) const
{
    return application == PointsOfInterest || application == SttAccountInfo;
}

QMutex *OffboardServices::httpClientMutex()
{
    return &m_clientMutex;
}

void OffboardServices::setConnectionDetails(const NetworkPermission &permission)
{
    m_permission = permission;
    m_freePorts.clear();
    const auto [low, high] = std::minmax(permission.outgoingPortLow, permission.outgoingPortHigh);
    // No connection can leave from port 0, and a client that was given it would keep it.
    for (int port = qMax<int>(1, low); port <= high; ++port) {
        if (!isPortUsed(port))
            m_freePorts.append(port);
    }
    m_hasConnectionDetails = true;
    checkOffboardToken();
}

void OffboardServices::setTokenWithLongVin(const QByteArray &vin, bool isFakedLongVin,
                                           const QByteArray &huVersion,
                                           const QByteArray &branchVersion)
{
    m_isFakedLongVin = isFakedLongVin;
    m_token = {m_token.shortVin, vin, huVersion, branchVersion};
    checkOffboardToken();
}

void OffboardServices::setTokenWithShortVin(const QByteArray &vin, const QByteArray &huVersion,
                                            const QByteArray &branchVersion)
{
    m_token = {vin, m_token.longVin, huVersion, branchVersion};
    checkOffboardToken();
}

void OffboardServices::freePort(int port)
{
    kivDebug() << port;
    if (port <= 0 || port > std::numeric_limits<quint16>::max())
        kivWarning() << "Unknown owner of" << port;
    else
        m_freePorts.append(port);
}
