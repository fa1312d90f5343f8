#include "benchmarks/networkclients.h"
#include "benchmarks/subjects.h"
#include "interop/realservers.h"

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
        QHash<QByteArray, sim::Reply> replies;
        for (const Resource &resource : resources)
            replies.insert(resource.path, resource.reply);
        backend.setHandler(
            [replies](const sim::Request &request) { return replies.value(request.target); });
    }
};

/// The way of a car, through squid as its proxy to nginx, which serves the \a resource as a file.
/// Both are processes of their own, so that no server runs on the thread of the clients.
struct ServedRig : test::RealServers
{
    explicit ServedRig(const Resource &resource)
    {
        nginx.addFile(resource.path.mid(1), resource.body);
        if (!startServers(online)) {
            qFatal("squid and nginx do not both come to listen.\nnginx said:\n%s\nsquid said:\n%s",
                   nginx.said().data(), squid.said().data());
        }
        route(online.permission, test::OnlineRig::Tls);
        online.goOnline();
    }

    /// Each of the \a sides has kept one connection for the \a requests of its warm-up and rounds.
    void requireOneConnectionEach(int sides, int requests) const
    {
        const QStringList served = nginx.accessLog(sides * requests);
        require(served.filter(" status=200 ").size() >= sides * requests,
                "nginx serves every request");
        require(served.filter(" request=1 ").size() == sides, "each side keeps its connection");
    }

    test::OnlineRig online{test::OnlineRig::Tls, test::OnlineRig::Offline};
};

Result againstBareSocket(int size, int burst)
{
    const Resource resource(size);
    ServedRig rig(resource);
    OurClient ours(rig.online);
    BareClient bare(rig.online, ours.requestFor(resource).toRawData(), resource);

    const Result result = compare(Rounds, inBursts(burst, [&] { return ours.fetch(resource); }),
                                  inBursts(burst, [&] { return bare.fetch(); }));
    rig.requireOneConnectionEach(2, (Rounds + 1) * burst);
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
    ServedRig rig(resource);
    OurClient ours(rig.online);
    BareClient bare(rig.online, ours.requestFor(resource).toRawData(), resource);
    QnamClient qnam(rig.online, ours.connection().extraHeaders());

    // The proxy's and the server's time is on every side. On a loaded machine that is most of it,
    // and even the bare socket comes no nearer to QNetworkAccessManager than that allows: so the
    // target is held to what the bare socket reaches in the same rounds.
    const std::vector<Cost> medians =
        compare(Rounds, {inBursts(RequestBurst, [&] { return ours.fetch(resource); }),
                         inBursts(RequestBurst, [&] { return bare.fetch(); }),
                         inBursts(RequestBurst, [&] { return qnam.fetch(resource); })});
    rig.requireOneConnectionEach(3, (Rounds + 1) * RequestBurst);
    const double bareRatio = medians[1].elapsed / medians[2].elapsed;
    return {medians[0], medians[2],
            "In the rounds of request-qnam, the bare socket takes "
                + formatComparison(medians[1].elapsed, medians[2].elapsed) + ".",
            bareRatio};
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
    ours.connection().socket()->setReadBufferSize(PieceSize);
    int arrivals = 0;
    QObject::connect(&ours.connection(), &BackendClient::dataAvailable, &ours, [&] { ++arrivals; });
    const auto fetch = [&](const Resource &resource, int times) {
        arrivals = 0;
        const Cost cost = ours.fetch(resource);
        require(arrivals >= resource.body.size() / PieceSize, "the reply arrives in pieces");
        return Cost{cost.elapsed * times};
    };
    return compare(
        Rounds, [&] { return fetch(large, 1); }, [&] { return fetch(small, Factor); });
}

} // namespace bench
