#pragma once

#include "platform/dsi/navigationpresentationproxy.h"
#include "platform/records/navigationcontext.h"
#include "services/export.h"

#include <QObject>

#include <atomic>

/// Has the navigation unit prepare a spoken destination entry, and hands it what was recognised.
///
/// It joins the DSI framework by itself. Its signals come from the event loop of its own thread.
/// A request that is made while it is not connected is lost, and no signal tells of that.
class KIV_SERVICES_EXPORT NavigationProxy : public QObject, public CDNAVZibPresCtrlDSIProxy
{
    Q_OBJECT

public:
    struct InputField
    {
        int type = 0;
        QString text;
        QString secondText;
        QString id; ///< An unsigned 64-bit number in decimal; anything else is sent as 0.

        bool operator<(const InputField &other) const { return type < other.type; }
    };

    struct RecognizedSpeechEntry
    {
        QList<InputField> fields;
        qint32 value = 0;
    };

    NavigationProxy();
    ~NavigationProxy() override;

    /// Answered by startSpeechInputSucceeded() or startSpeechInputFailed(), or by their fake
    /// variants if the last request was made with \a fake.
    void startSpeechInput(const NavigationContext &context, bool fake);
    /// Answered by the same signals as startSpeechInput().
    void getSpeechInputList(const NavigationContext &context, bool fake);
    /// Asks for the spoken forms of \a names.
    void getSpeechOrthographies(const QStringList &names);
    void setRecognizedSpeechInput(const QList<NavigationProxy::RecognizedSpeechEntry> &entries);

    /// The description of \a context as the navigation unit takes it. Of each descriptor's value
    /// only the bytes up to the first zero byte travel.
    CQZByteStream createInputPath(const NavigationContext &context);

    bool isConnected() const { return m_connectedToComponent; }
    /// Whether a request for a speech input or its list awaits an answer that can still come.
    bool isStartSpeechInputRunning() const { return m_startSpeechInputRunning; }

Q_SIGNALS:
    void connected();
    void startSpeechInputSucceeded(const QString &filePath, const QString &fileFormat);
    void startSpeechInputFailed(DSI::ResultType result);
    void fakeStartSpeechInputSucceeded();
    void fakeStartSpeechInputFailed(DSI::ResultType result);
    void getSpeechOrthographiesSucceeded(const QString &filePath);
    void getSpeechOrthographiesFailed(DSI::ResultType result);
    void setRecognizedSpeechInputSucceeded();
    void setRecognizedSpeechInputFailed(DSI::ResultType result);

protected:
    // These run on the framework's thread.
    void componentConnected() override;
    void componentDisconnected() override;
    void requestStartSpeechInputFailed(DSI::ResultType result) override;
    void requestGetSpeechInputListFailed(DSI::ResultType result) override;
    void requestGetSpeechOrthographiesFailed(DSI::ResultType result) override;
    void requestSetRecognizedSpeechInputFailed(DSI::ResultType result) override;
    void responseStartSpeechInput(const CQZString &filePath, const CQZString &fileFormat) override;
    void responseGetSpeechInputList(const CQZString &filePath,
                                    const CQZString &fileFormat) override;
    void responseGetSpeechOrthographies(const CQZString &filePath) override;
    void responseSetRecognizedSpeechInput() override;

private:
    using SpeechInputRequest = int (CDNAVZibPresCtrlDSIProxy::*)(DNAVZibPresCtrl::ESpeechInputMode,
                                                                 const CQZBuffer &);

    void sendSpeechInputRequest(SpeechInputRequest request, const NavigationContext &context,
                                bool fake);
    void emitQueued(const char *signal, QGenericArgument first = {}, QGenericArgument second = {});

    std::atomic<bool> m_fakeRequest{false};
    std::atomic<bool> m_connectedToComponent{false};
    std::atomic<bool> m_startSpeechInputRunning{false};
};
