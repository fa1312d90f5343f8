#pragma once

#include "simulator/audio/tone.h"
#include "simulator/network/reply.h"
#include "simulator/network/request.h"

namespace sim {

/// The online service on a good day: what it answers to each of its applications.
class OnlineService
{
public:
    OnlineService() = delete;

    /// Goes by the end of the request's path, and is 404 for one that it does not know.
    static Reply answer(const Request &request);

    /// How it speaks the UTF-8 \a sentence: longer for a longer one, at a pitch that the words
    /// decide, so that one can hear which sentence a file holds.
    static Tone voiceFor(const QByteArray &sentence);
};

} // namespace sim
