// A host that returns from main in the middle of an exchange over TLS, without cleaning up. The
// registry deletes the services when the application object is gone, and OpenSSL has shut down.

#include "services/network/httpbackendclient.h"
#include "services/network/offboardservices.h"
#include "services/network/speechproxy.h"
#include "simulator/network/onlineworld.h"
#include "support/kivtest.h"

#include <QTcpSocket>

namespace {

constexpr int Patience = 30'000;
int livingClients = 0;

bool connectClient(OffboardServices *services, OffboardServices::Application application)
{
    HttpBackendClient *client = services->createConnection(application);
    ++livingClients;
    QObject::connect(client, &QObject::destroyed, [] { --livingClients; });
    client->connectToBackend();
    return client->waitForConnected(Patience);
}

void checkAtExit()
{
    if (livingClients != 0)
        qFatal("%d clients were not deleted exactly once", livingClients);
}

} // namespace

int main(int argc, char **argv)
{
    // Before the registry exists, so that it runs after the registry's end.
    atexit(checkAtExit);

    QCoreApplication application(argc, argv);
    auto *proxy = new SpeechProxy;
    ServiceFactory::registerInstance(proxy);

    const sim::FileTree files;
    const sim::OnlineWorld world;
    auto *services = new OffboardServices;
    ServiceFactory::registerInstance(services);
    services->setTokenWithShortVin("short", "hu", {});
    services->setTokenWithLongVin("long", false, "hu", {});
    services->setConnectionDetails(world.permission);
    if (!connectClient(services, OffboardServices::SpeechRecognition)
        || !connectClient(services, OffboardServices::Statistics)) {
        return EXIT_FAILURE;
    }

    proxy->setListeningPort(world.ports.spare());
    proxy->setSpeechUrl("/speech");
    proxy->setLanguage(Language::German);
    proxy->enable();
    QTcpSocket recogniser;
    recogniser.connectToHost(QHostAddress::LocalHost, world.ports.spare());
    recogniser.write("POST / HTTP/1.1\r\nHost: local\r\nContent-Length: 9\r\n\r\nhalf");
    const auto isUnderWay = [&] { return world.backend.receivedBytes().endsWith("half"); };
    if (!QTest::qWaitFor(isUnderWay, Patience))
        return EXIT_FAILURE;

    // One client is cleaned after the last event, and one is left to the registry.
    services->cleanConnection(OffboardServices::Statistics);
    return EXIT_SUCCESS;
}
