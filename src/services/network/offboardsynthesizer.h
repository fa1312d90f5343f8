#pragma once

#include "platform/language/promptdata.h"
#include "services/export.h"
#include "services/network/httpdata.h"

#include <QAbstractSocket>
#include <QPointer>
#include <QQueue>
#include <QTimer>

#include <memory>
#include <optional>

class NetworkPermissionsTracker;
class OffboardLink;

/// Has the online backend speak a text, a sentence at a time, into WAV files in /dev/shmem.
///
/// Use it on its own thread, which it blocks for a few seconds at most while it connects. A slot
/// may call or delete it from either signal.
class KIV_SERVICES_EXPORT OffboardSynthesizer : public QObject
{
    Q_OBJECT

public:
    struct SentenceInfo
    {
        QString language; ///< The ISO 639-3 code.
        QString genre;
    };

    OffboardSynthesizer();
    ~OffboardSynthesizer() override;

    /// Starts to follow OffboardServices and the NetworkPermissionsTracker, which the host may
    /// register before or after. Without them every sentence fails.
    void initialize();

    /// Queues the sentences of \a text behind those that are still waiting, and counts from 0
    /// again. A sentence that the backend is working on is dropped, and never announced. Signals
    /// may be emitted during the call.
    ///
    /// False for an empty text or a language without an online voice; then nothing is dropped.
    bool transcribe(const QString &text, Language language, const QString &genre);
    bool transcribe(const PromptData &prompt);

    /// Drops every sentence that has not been announced, and the connection.
    void abort();
    /// Whether the last synthesis is over: done, refused or aborted. False before the first.
    bool isFinished() const;

    /// Whether there is a data connection among the \a capabilities, and a voice is provisioned.
    bool isSynthesisPossible(unsigned short capabilities) const;

    // The steps of a sentence, which transcribe() takes by itself.
    void createConnection();
    bool isBackendReady();
    void processReceivedFile(const QString &mp3Path);

public Q_SLOTS:
    void subscribeToOffboardServices();
    void unsubscribeFromOffboardServices();
    void subscribeToNetworkPermissionsTracker();
    void unsubscribeFromNetworkPermissionsTracker();
    void updateCapabilities(ushort capabilities);
    void processPendingSentence();
    void processTimeOut();
    void checkReply(const HttpData &reply);
    void checkSocketError(QAbstractSocket::SocketError error);

Q_SIGNALS:
    /// The sentences of a text, before the first of them is sent.
    void splittingFinished(const QStringList &chunks);
    /// Comes once for each sentence, in order. \a wavFile is the receiver's to remove. It is empty
    /// if the sentence failed, or had no reply within six seconds.
    void singleSentenceFinished(const QString &wavFile, int sentenceIndex);

private:
    bool refuse();
    void sendSentence(const QString &text, const SentenceInfo &info, const QString &url,
                      const char *signature);
    bool stopAwaitingReply();
    void dropOpenSentence();
    void dropSpentConnection();
    void disconnectFromBackend();
    void enqueueNextSentence();
    void announce(const QString &wavFile);
    void announceFailure() { announce({}); }

    const std::unique_ptr<OffboardLink> m_link;
    QPointer<NetworkPermissionsTracker> m_tracker;
    QQueue<QPair<QString, SentenceInfo>> m_queue;
    int m_sentenceIndex = 0;
    /// The index of the sentence that has left the queue and has not been announced.
    std::optional<int> m_openSentence;
    bool m_capable = false;
    bool m_finished = false;
    bool m_aborted = false;
    bool m_errorHandlerEnqueued = false;
    /// The connection may still bring an earlier sentence's reply, or is about to be closed.
    bool m_connectionSpent = false;
    QTimer m_replyTimer; ///< Runs exactly while a reply is awaited.
};
