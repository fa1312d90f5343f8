#include "platform/dsi/navigationpresentationproxy.h"

using namespace DNAVZibPresCtrl;

namespace {

enum RequestId : quint32 {
    StartSpeechInput = 0,
    GetSpeechInputList = 1,
    GetSpeechOrthographies = 2,
    SetRecognizedSpeechInput = 3,
};

} // namespace

namespace DNAVZibPresCtrl {

static CDSIOStream &operator<<(CDSIOStream &stream, const TInputField &field)
{
    return stream << qint32(field.type) << field.text << field.secondText << field.id;
}

static CDSIOStream &operator<<(CDSIOStream &stream, const TRecognizedSpeechEntry &entry)
{
    return stream << entry.fields << entry.value;
}

} // namespace DNAVZibPresCtrl

CDNAVZibPresCtrlDSIProxy::CDNAVZibPresCtrlDSIProxy(const char *interfaceName)
    : CDSIClient(interfaceName, "PresentationController", 1, 0)
{
}

int CDNAVZibPresCtrlDSIProxy::requestStartSpeechInput(ESpeechInputMode mode,
                                                      const CQZBuffer &inputPath)
{
    return sendRequest(DSI::REQUEST, StartSpeechInput, qint32(mode), inputPath);
}

int CDNAVZibPresCtrlDSIProxy::requestGetSpeechInputList(ESpeechInputMode mode,
                                                        const CQZBuffer &inputPath)
{
    return sendRequest(DSI::REQUEST, GetSpeechInputList, qint32(mode), inputPath);
}

int CDNAVZibPresCtrlDSIProxy::requestGetSpeechOrthographies(const TQZVector<CQZString> &names)
{
    return sendRequest(DSI::REQUEST, GetSpeechOrthographies, names);
}

int CDNAVZibPresCtrlDSIProxy::requestSetRecognizedSpeechInput(
    const TQZVector<TRecognizedSpeechEntry> &entries)
{
    return sendRequest(DSI::REQUEST, SetRecognizedSpeechInput, entries);
}

void CDNAVZibPresCtrlDSIProxy::processResponse(CDSIIStream &stream)
{
    if (stream.result() == DSI::RESULT_OK)
        processResult(stream);
    else if (stream.result() == DSI::RESULT_INVALID && stream.id() >= DSI::FirstResponseId)
        responseInvalid(UpdateIdEnum(stream.id()));
    else
        processFailure(stream.id(), stream.result());
}

void CDNAVZibPresCtrlDSIProxy::processResult(CDSIIStream &stream)
{
    CQZString filePath;
    CQZString fileFormat;
    switch (stream.id()) {
    case StartSpeechInputResponse:
        if (!(stream >> filePath >> fileFormat).hasError())
            responseStartSpeechInput(filePath, fileFormat);
        break;
    case GetSpeechInputListResponse:
        if (!(stream >> filePath >> fileFormat).hasError())
            responseGetSpeechInputList(filePath, fileFormat);
        break;
    case GetSpeechOrthographiesResponse:
        if (!(stream >> filePath).hasError())
            responseGetSpeechOrthographies(filePath);
        break;
    case SetRecognizedSpeechInputResponse:
        responseSetRecognizedSpeechInput();
        break;
    }
    if (stream.hasError())
        processFailure(stream.id(), DSI::RESULT_DATA_INVALID);
}

/// \a id is that of a request or of its response.
void CDNAVZibPresCtrlDSIProxy::processFailure(quint32 id, DSI::ResultType result)
{
    if (id == StartSpeechInput || id == StartSpeechInputResponse)
        requestStartSpeechInputFailed(result);
    else if (id == GetSpeechInputList || id == GetSpeechInputListResponse)
        requestGetSpeechInputListFailed(result);
    else if (id == GetSpeechOrthographies || id == GetSpeechOrthographiesResponse)
        requestGetSpeechOrthographiesFailed(result);
    else if (id == SetRecognizedSpeechInput || id == SetRecognizedSpeechInputResponse)
        requestSetRecognizedSpeechInputFailed(result);
}
