#include "services/most/streamables/tvmoststreams.h"

#include "services/most/streamables/recordstreams_p.h"
#include "services/nametable.h"
#include "services/private/recordprinter_p.h"

namespace {

const char *sourceText(quint8 tvSource)
{
    static const std::unordered_map<quint8, const char *> texts = {
        {1, "analog TV"},
        {2, "digital TV"},
        {3, "radio station"},
        {4, "reserved"},
        {10, "digital TV not designed for mobile use"},
        {16, "Designed for mobile use"},
        {32, "Encrypted service"},
    };
    return kiv::value(texts, tvSource, "unknown");
}

QByteArray statusText(quint8 tuneStatus)
{
    // From bit 0 on.
    static constexpr struct
    {
        const char *set;
        const char *clear;
    } Bits[] = {
        {"RF detected", "No RF detected"},
        {"Video signal detected", "No Video signal detected"},
        {"VPS signal detected", "No VPS signal detected"},
        {"Regional splitting", "No regional splitting"},
        {"VT available", "No VT available"},
        {"VT TOP text available", "No VT TOP text available"},
        {"VT DRCS is supported", "No VT DRCS is supported"},
        {"VT page notifications are pending", "No VT page notifications are pending"},
    };

    QByteArrayList texts;
    for (size_t i = 0; i < std::size(Bits); ++i)
        texts.append(tuneStatus & (1 << i) ? Bits[i].set : Bits[i].clear);
    return QByteArray::number(tuneStatus) + " (" + texts.join(", ") + ')';
}

} // namespace

MostDataStream &operator<<(MostDataStream &stream, const TvTunerController::TvProgram &program)
{
    return kiv::writeFields(stream, program.fields());
}

MostDataStream &operator>>(MostDataStream &stream, TvTunerController::TvProgram &program)
{
    return kiv::readFields(stream, program.fields());
}

QDebug &operator<<(QDebug &debug, const TvTunerController::TvProgram &program)
{
    return kiv::RecordPrinter(debug, "TvProgram", kiv::RecordPrinter::Blanks)
        .field("tag", program.tag)
        .field("programName", program.programName)
        .field("pid", program.pid)
        .field("channelNumber", program.channelNumber)
        .field("selected", program.selected)
        .field("epgEventName", program.epgEventName)
        .field("startTimeHour", program.startTimeHour)
        .field("startTimeMin", program.startTimeMin)
        .field("stopTimeHour", program.stopTimeHour)
        .field("stopTimeMin", program.stopTimeMin)
        .field("referenceTimeHour", program.referenceTimeHour)
        .field("referenceTimeMin", program.referenceTimeMin)
        .field("referenceTimeSec", program.referenceTimeSec)
        .field("tvSource", sourceText(program.tvSource))
        .field("multiview", program.multiview)
        .field("tuneStatus", statusText(program.tuneStatus).constData())
        .end();
}
