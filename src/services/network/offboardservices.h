#pragma once

#include "platform/records/networkpermission.h"
#include "services/network/certificatestore.h"

#include <QMap>
#include <QMutex>

class HttpBackendClient;

/// How the vehicle names itself to the online backend.
struct OffboardToken
{
    QByteArray shortVin;
    QByteArray longVin;
    QByteArray huVersion;
    QByteArray branchVersion; ///< The branch of the speech backend's interface; may be empty.
};

/// Hands each online application its connection to the backend.
///
/// The host registers it, and feeds it the network permission and both halves of the token. Use it
/// on its own thread.
class KIV_SERVICES_EXPORT OffboardServices : public QObject
{
    Q_OBJECT

public:
    /// Selects the request target, the endpoint and the token headers.
    enum Application : int {
        SpeechRecognition = 0,
        LanguageList = 1,
        SecondSpeech = 2,
        PointsOfInterest = 3,
        TextToSpeech = 4,
        Hotlines = 5,
        SttAccountInfo = 6,
        Statistics = 7,
        ThirdPartyKeywords = 8,
        SecondKeywords = 9,
        ThirdKeywords = 10,
    };

    OffboardServices();
    ~OffboardServices() override;

    /// The application's client, which is created at the first call, unconnected, and keeps the
    /// settings of that moment. It stays this object's. Null while the permission or the token is
    /// incomplete, or no outgoing port is free.
    HttpBackendClient *createConnection(Application application);
    /// Disconnects the application's client, frees its port and deletes it later.
    void cleanConnection(Application application);

    /// The path and query that the application asks for; empty for an unknown one.
    QString createRequestUrl(const Application &application) const;

    /// Emits newConnectionAvailable() if the permission and the token are complete.
    void checkOffboardToken();

    bool isPortUsed(quint16 port) const;
    /// Whether the application belongs to the service family of the POI endpoint.
    bool isPlomType(Application application) const;

    /// The recursive mutex that is held while a client is created or cleaned.
    QMutex *httpClientMutex();

Q_SIGNALS:
    /// Emitted again whenever the permission or the token is set anew.
    void newConnectionAvailable();

public Q_SLOTS:
    void setConnectionDetails(const NetworkPermission &permission);
    void setTokenWithLongVin(const QByteArray &vin, bool isFakedLongVin,
                             const QByteArray &huVersion, const QByteArray &branchVersion);
    void setTokenWithShortVin(const QByteArray &vin, const QByteArray &huVersion,
                              const QByteArray &branchVersion);
    void freePort(int port);

private:
    friend class OffboardLink;

    bool isTokenComplete() const;
    QMap<QByteArray, QByteArray> tokenHeaders(Application application) const;
    /// A missing version is logged under the \a signature of the request's target.
    QString accountInfoQuery(const char *signature) const;
    /// Logs under the \a signature of the connection's creation.
    void enableSsl(HttpBackendClient *client, const char *signature) const;
    void shutDown();

    NetworkPermission m_permission;
    CertificateStore m_certificateStore;
    QList<quint16> m_freePorts;
    QMap<Application, HttpBackendClient *> m_httpClients;
    OffboardToken m_token;
    bool m_isFakedLongVin = false;
    bool m_hasConnectionDetails = false;
    QMutex m_clientMutex{QMutex::Recursive};
};
