#include "simulator/network/onlineservice.h"

#include <QCryptographicHash>

namespace sim {
namespace {

Reply recognise(const Request &request)
{
    return Reply::ok(R"({"language":")" + request.header("Language") + R"(","audioBytes":)"
                         + QByteArray::number(request.body.size()) + '}',
                     {"Content-Type: application/json"});
}

Reply listLanguages(const Request &)
{
    return Reply::ok(R"({"languageDescription":[{"languageCode":"deu","languageName":"Deutsch"},)"
                     R"({"languageCode":"eng","languageName":"English"}]})",
                     {"Content-Type: application/json"});
}

Reply listHotlines(const Request &request)
{
    const QByteArray list = R"([{"id":1,"name":"Roadside Assistance","phoneNumber":"+15550100"},)"
                            R"({"id":2,"name":"Customer Service","phoneNumber":"+15550101"}])";
    if (!request.header("Accept-Encoding").contains("deflate"))
        return Reply::ok(list, {"Content-Type: application/json"});

    // Qt puts four bytes of length in front of the zlib stream.
    return Reply::ok(qCompress(list).mid(4),
                     {"Content-Type: application/json", "Content-Encoding: deflate"});
}

Reply describeAccount(const Request &request)
{
    if (!request.body.contains("<sttRequest"))
        return Reply::status(400);
    return Reply::ok("<sttResponse><prov_short_info><dict_lang_set>"
                     "<lang>de_DE</lang><lang>en_US</lang>"
                     "</dict_lang_set></prov_short_info></sttResponse>",
                     {"Content-Type: application/xml"});
}

Reply countEvent(const Request &request)
{
    return Reply::status(request.header("Offboard-Activation").isEmpty() ? 400 : 200).thenClose();
}

Reply listKeywords(const Request &)
{
    return Reply::chunked("assistant\ncomputer\n", 8, {"Content-Type: application/octet-stream"});
}

Reply transcribe(const Request &request)
{
    const QByteArray id = QCryptographicHash::hash(request.body, QCryptographicHash::Sha256);
    return Reply::ok(OnlineService::voiceFor(request.body).toMp3(),
                     {"Content-Type: audio/mpeg", "Audio-ID: " + id.left(8).toHex()});
}

struct Route
{
    const char *pathEnd;
    Reply (*answer)(const Request &);
};

constexpr Route Routes[] = {
    {"/AccountInfo", describeAccount},
    {"/keywords", listKeywords},
    {"/language", listLanguages},
    {"/speech", recognise},
    {"/tracking", countEvent},
    {"/transcribe", transcribe},
    {"static/hotlines.json", listHotlines},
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

Tone OnlineService::voiceFor(const QByteArray &sentence)
{
    Tone tone;
    tone.milliseconds = 200 + 20 * qMin(sentence.size(), 200);
    tone.frequency = 200 + qChecksum(sentence.constData(), sentence.size()) % 1000;
    return tone;
}

} // namespace sim
