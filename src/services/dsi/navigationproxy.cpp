#include "services/dsi/navigationproxy.h"

#include "platform/io/log.h"
#include "services/dsi/private/dsimembership_p.h"

using namespace DNAVZibPresCtrl;

namespace {

void registerResultType()
{
    qRegisterMetaType<DSI::ResultType>();
}
Q_CONSTRUCTOR_FUNCTION(registerResultType)

ESpeechInputMode toSpeechInputMode(NavigationContext::Mode mode)
{
    switch (mode) {
    case NavigationContext::OneShot:
        return OneShotInput;
    case NavigationContext::Spelling:
        return SpelledInput;
    default:
        return StepByStepInput;
    }
}

CQZString toDsiString(const QString &text)
{
    return CQZString(text.toUtf8().constData());
}

QString toQString(const CQZString &string)
{
    return QString::fromUtf8(string.bytes());
}

TRecognizedSpeechEntry toDsiEntry(const NavigationProxy::RecognizedSpeechEntry &entry)
{
    TRecognizedSpeechEntry converted{{}, entry.value};
    for (const NavigationProxy::InputField &field : entry.fields) {
        converted.fields.append({EInputFieldType(field.type), toDsiString(field.text),
                                 toDsiString(field.secondText), field.id.toULongLong()});
    }
    return converted;
}

template<typename Number>
void writeBigEndian(CQZByteStream &stream, Number number)
{
    for (int shift = 8 * (int(sizeof number) - 1); shift >= 0; shift -= 8)
        stream << quint8(number >> shift);
}

} // namespace

NavigationProxy::NavigationProxy()
    : CDNAVZibPresCtrlDSIProxy("NavZibPresentationController")
{
    kivDebug();
    kiv::joinDsi(this);
}

NavigationProxy::~NavigationProxy()
{
    kiv::leaveDsi(this);
}

void NavigationProxy::startSpeechInput(const NavigationContext &context, bool fake)
{
    kivDebug() << context.mode << fake << context.locationDescription.size();
    sendSpeechInputRequest(&NavigationProxy::requestStartSpeechInput, context, fake);
}

void NavigationProxy::getSpeechInputList(const NavigationContext &context, bool fake)
{
    kivDebug() << context.mode << fake << context.locationDescription.size();
    sendSpeechInputRequest(&NavigationProxy::requestGetSpeechInputList, context, fake);
}

void NavigationProxy::sendSpeechInputRequest(SpeechInputRequest request,
                                             const NavigationContext &context, bool fake)
{
    // Set beforehand, as the answer may be there before the request returns.
    m_fakeRequest = fake;
    m_startSpeechInputRunning = true;

    const CQZBuffer inputPath(createInputPath(context));
    if ((this->*request)(toSpeechInputMode(context.mode), inputPath) == DSI::NoHandle)
        m_startSpeechInputRunning = false;
}

void NavigationProxy::getSpeechOrthographies(const QStringList &names)
{
    kivDebug() << names;
    TQZVector<CQZString> converted;
    for (const QString &name : names)
        converted.append(toDsiString(name));
    requestGetSpeechOrthographies(converted);
}

void NavigationProxy::setRecognizedSpeechInput(const QList<RecognizedSpeechEntry> &entries)
{
    TQZVector<TRecognizedSpeechEntry> converted;
    for (const RecognizedSpeechEntry &entry : entries)
        converted.append(toDsiEntry(entry));
    kivDebug() << converted.size();
    requestSetRecognizedSpeechInput(converted);
}

CQZByteStream NavigationProxy::createInputPath(const NavigationContext &context)
{
    kivDebug();
    CQZByteStream path;
    writeBigEndian(path, quint32(context.locationDescription.size()));
    for (const LocationDescriptor &descriptor : context.locationDescription) {
        writeBigEndian(path, descriptor.selectionCriterionType);
        path << descriptor.dataType;
        path.write(descriptor.textBytes() + '\0');
    }
    return path;
}

void NavigationProxy::componentConnected()
{
    kivDebug();
    m_connectedToComponent = true;
    for (const UpdateIdEnum id :
         {StartSpeechInputResponse, GetSpeechInputListResponse, GetSpeechOrthographiesResponse,
          SetRecognizedSpeechInputResponse, SpeechInputInformation}) {
        setNotification(id);
    }
    emitQueued("connected");
}

void NavigationProxy::componentDisconnected()
{
    kivWarning();
    m_connectedToComponent = false;
    m_startSpeechInputRunning = false;
}

void NavigationProxy::requestStartSpeechInputFailed(DSI::ResultType result)
{
    // Read first: a host that sees the request ended may make the next one at once.
    const bool fake = m_fakeRequest;
    kivWarning() << fake;
    m_startSpeechInputRunning = false;
    emitQueued(fake ? "fakeStartSpeechInputFailed" : "startSpeechInputFailed",
               Q_ARG(DSI::ResultType, result));
}

void NavigationProxy::requestGetSpeechInputListFailed(DSI::ResultType result)
{
    kivWarning();
    requestStartSpeechInputFailed(result);
}

void NavigationProxy::requestGetSpeechOrthographiesFailed(DSI::ResultType result)
{
    kivWarning();
    emitQueued("getSpeechOrthographiesFailed", Q_ARG(DSI::ResultType, result));
}

void NavigationProxy::requestSetRecognizedSpeechInputFailed(DSI::ResultType result)
{
    kivWarning();
    emitQueued("setRecognizedSpeechInputFailed", Q_ARG(DSI::ResultType, result));
}

void NavigationProxy::responseStartSpeechInput(const CQZString &filePath,
                                               const CQZString &fileFormat)
{
    const bool fake = m_fakeRequest;
    kivDebug() << fake;
    m_startSpeechInputRunning = false;
    if (fake) {
        emitQueued("fakeStartSpeechInputSucceeded");
    } else {
        emitQueued("startSpeechInputSucceeded", Q_ARG(QString, toQString(filePath)),
                   Q_ARG(QString, toQString(fileFormat)));
    }
}

void NavigationProxy::responseGetSpeechInputList(const CQZString &filePath,
                                                 const CQZString &fileFormat)
{
    kivDebug();
    responseStartSpeechInput(filePath, fileFormat);
}

void NavigationProxy::responseGetSpeechOrthographies(const CQZString &filePath)
{
    kivDebug();
    emitQueued("getSpeechOrthographiesSucceeded", Q_ARG(QString, toQString(filePath)));
}

void NavigationProxy::responseSetRecognizedSpeechInput()
{
    kivDebug();
    emitQueued("setRecognizedSpeechInputSucceeded");
}

void NavigationProxy::emitQueued(const char *signal, QGenericArgument first,
                                 QGenericArgument second)
{
    QMetaObject::invokeMethod(this, signal, Qt::QueuedConnection, first, second);
}
