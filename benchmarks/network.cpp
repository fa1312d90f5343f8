#include "benchmarks/networkclients.h"
#include "benchmarks/subjects.h"

namespace bench {
namespace {

constexpr int SmallSize = 200;
constexpr int MiB = 1024 * 1024;
constexpr int Rounds = 51;
constexpr int RequestBurst = 201;

/// The backend has its replies ready, so that it takes as little of the time as it can.
struct Rig : test::OnlineRig
{
    explicit Rig(std::initializer_list<Resource> resources, Security security = Tls)
        : OnlineRig(security)
    {
        // The references leave from any port.
        proxy.requireSourcePorts(0, 0xFFFF);
        QHash<QByteArray, sim::Reply> replies;
        for (const Resource &resource : resources)
            replies.insert(resource.path, resource.reply);
        backend.setHandler(
            [replies](const sim::Request &request) { return replies.value(request.target); });
    }
};

Result againstBareSocket(int size, int burst)
{
    const Resource resource(size);
    Rig rig({resource});
    OurClient ours(rig);
    BareClient bare(rig);
    const QByteArray request = ours.requestFor(resource).toRawData();

    Result result = compare(Rounds, inBursts(burst, [&] { return ours.fetch(resource); }),
                            inBursts(burst, [&] { return bare.fetch(request, resource); }));
    result.includesServers = true;
    return result;
}

} // namespace

Result request()
{
    return againstBareSocket(SmallSize, RequestBurst);
}

Result requestQnam()
{
    const Resource resource(SmallSize);
    Rig rig({resource});
    OurClient ours(rig);
    QnamClient qnam(rig, ours.connection().extraHeaders());

    const Result result =
        compare(Rounds, inBursts(RequestBurst, [&] { return ours.fetch(resource); }),
                inBursts(RequestBurst, [&] { return qnam.fetch(resource); }));
    require(rig.backend.acceptedConnections() == 2, "both sides keep their connection");
    return result;
}

Result download()
{
    return againstBareSocket(8 * MiB, 1);
}

Result growth()
{
    constexpr int PieceSize = 1400;
    constexpr int Factor = 8;
    const Resource small(MiB);
    const Resource large(Factor * MiB);
    Rig rig({small, large}, Rig::Plain);
    OurClient ours(rig);

    // Loopback would merge the pieces however they were sent. A socket that can hold only one
    // hands them over singly, as long as there is no TLS with its records of 16 KiB.
    ours.connection().findChild<QSslSocket *>()->setReadBufferSize(PieceSize);
    int arrivals = 0;
    QObject::connect(&ours.connection(), &BackendClient::dataAvailable, &ours, [&] { ++arrivals; });
    const auto fetch = [&](const Resource &resource, int times) {
        arrivals = 0;
        const Cost cost = ours.fetch(resource);
        require(arrivals >= resource.body.size() / PieceSize, "the reply arrives in pieces");
        return Cost{cost.elapsed * times, cost.busy * times};
    };
    return compare(
        Rounds, [&] { return fetch(large, 1); }, [&] { return fetch(small, Factor); });
}

} // namespace bench
