#include "simulator/network/onlineservice.h"

namespace sim {
namespace {

Reply recognise(const Request &request)
{
    return Reply::ok(R"({"language":")" + request.header("Language") + R"(","audioBytes":)"
                         + QByteArray::number(request.body.size()) + '}',
                     {"Content-Type: application/json"});
}

struct Route
{
    const char *pathEnd;
    Reply (*answer)(const Request &);
};

constexpr Route Routes[] = {
    {"/speech", recognise},
};

} // namespace

Reply OnlineService::answer(const Request &request)
{
    for (const Route &route : Routes) {
        if (request.path().endsWith(route.pathEnd))
            return route.answer(request);
    }
    return Reply::status(404);
}

} // namespace sim
