#pragma once

#include "platform/dsi/dsiclient.h"

namespace DNAVZibPresCtrl {

enum ESpeechInputMode : qint32 { OneShotInput = 0, StepByStepInput = 1, SpelledInput = 2 };

/// The values are agreed between the dialog and the navigation unit, and only passed on.
enum EInputFieldType : qint32 {};

struct TInputField
{
    EInputFieldType type{};
    CQZString text;
    CQZString secondText;
    quint64 id = 0;
};

struct TRecognizedSpeechEntry
{
    TQZVector<TInputField> fields;
    qint32 value = 0;
};

/// The responses, to which a client subscribes.
enum UpdateIdEnum : quint32 {
    SetRecognizedSpeechInputResponse = DSI::FirstResponseId + 0x2,
    GetSpeechInputListResponse = DSI::FirstResponseId + 0x3,
    GetSpeechOrthographiesResponse = DSI::FirstResponseId + 0x4,
    StartSpeechInputResponse = DSI::FirstResponseId + 0x7,
    SpeechInputInformation = DSI::FirstResponseId + 0xF, ///< Has no handler.
};

} // namespace DNAVZibPresCtrl

/// The client end of the navigation unit's presentation controller.
///
/// A request returns its handle, or DSI::NoHandle when not connected. A response that is cut short
/// counts as the failure of its request, with RESULT_DATA_INVALID.
class KIV_PLATFORM_EXPORT CDNAVZibPresCtrlDSIProxy : public CDSIClient
{
public:
    int requestStartSpeechInput(DNAVZibPresCtrl::ESpeechInputMode mode, const CQZBuffer &inputPath);
    int requestGetSpeechInputList(DNAVZibPresCtrl::ESpeechInputMode mode,
                                  const CQZBuffer &inputPath);
    int requestGetSpeechOrthographies(const TQZVector<CQZString> &names);
    int requestSetRecognizedSpeechInput(
        const TQZVector<DNAVZibPresCtrl::TRecognizedSpeechEntry> &entries);

protected:
    explicit CDNAVZibPresCtrlDSIProxy(const char *interfaceName);

    virtual void requestStartSpeechInputFailed(DSI::ResultType) {}
    virtual void requestGetSpeechInputListFailed(DSI::ResultType) {}
    virtual void requestGetSpeechOrthographiesFailed(DSI::ResultType) {}
    virtual void requestSetRecognizedSpeechInputFailed(DSI::ResultType) {}

    virtual void responseInvalid(DNAVZibPresCtrl::UpdateIdEnum) {}
    /// These two give the path of a file and its format.
    virtual void responseStartSpeechInput(const CQZString &, const CQZString &) {}
    virtual void responseGetSpeechInputList(const CQZString &, const CQZString &) {}
    /// Gives the path of a file.
    virtual void responseGetSpeechOrthographies(const CQZString &) {}
    virtual void responseSetRecognizedSpeechInput() {}

private:
    void processResponse(CDSIIStream &stream) final;
    void processResult(CDSIIStream &stream);
    void processFailure(quint32 id, DSI::ResultType result);
};
