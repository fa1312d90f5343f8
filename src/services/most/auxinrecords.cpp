/*
 * Prints the AuxIn records to a debug stream. Device and session records go to a RecordPrinter
 * with the stream as it stands, while playlists, id-name pairs and tracks switch the spacing off
 * first and on again at the end. Playlist and IdString share one helper, so their output differs
 * just in the type name.
 */
#include "services/most/auxincontroller.h"
#include "services/private/recordprinter_p.h"

// A catalogue record is followed by a blank, whatever the stream's spacing.

namespace {

QDebug &printIdAndName(QDebug &debug, const char *type, const QByteArray &id, const QString &name)
{
    // The id is raw bytes, so it is shown as hexadecimal digits, two for each byte: 0x0A 0xFF
    // comes out as 0aff, the same form as a lookup's uuid.
    kiv::RecordPrinter(debug.nospace(), type).field("id", id.toHex()).field("name", name).end();
    // space() writes the blank itself and leaves automatic spacing on, even for a caller that had
    // it off.
    return debug.space();
}

} // namespace

QDebug &operator<<(QDebug &debug, const AuxInController::DeviceInfo &device)
{
    // The fields are listed by hand, so one that is added to the KIV_RECORD of the struct must be
    // added here as well.
    return kiv::RecordPrinter(debug, "AuxInController::DeviceInfo")
        .field("number", device.number)
        .field("status", device.status)
        .field("type", device.type)
        .field("connectionType", device.connectionType)
        .field("name", device.name)
        .end();
}

QDebug &operator<<(QDebug &debug, const AuxInController::SessionState &state)
{
    return kiv::RecordPrinter(debug, "AuxInController::SessionState")
        .field("id", state.id)
        .field("controller", state.controller)
        .field("sessionId", state.sessionId)
        .field("queryId", state.queryId)
        .field("queryStatus", state.queryStatus)
        .field("queryType", state.queryType)
        .field("queryError", state.queryError)
        .end();
}

QDebug &operator<<(QDebug &debug, const AuxInController::Playlist &playlist)
{
    return printIdAndName(debug, "AuxInController::Playlist", playlist.id, playlist.name);
}

QDebug &operator<<(QDebug &debug, const AuxInController::IdString &idString)
{
    return printIdAndName(debug, "AuxInController::IdString", idString.id, idString.name);
}

QDebug &operator<<(QDebug &debug, const AuxInController::Track &track)
{
    kiv::RecordPrinter(debug.nospace(), "AuxInController::Track")
        .field("title", track.title)
        .field("album", track.album)
        .field("artist", track.artist)
        .field("genre", track.genre)
        .field("composer", track.composer)
        .end();
    return debug.space();
}
