#include "services/network/offboardsynthesizer.h"

#include "platform/io/fileroot.h"
#include "platform/io/log.h"
#include "platform/language/sentencetokenizer.h"
#include "services/audio/private/receivedmp3_p.h"
#include "services/network/private/httpsyntax_p.h"
#include "services/network/private/offboardlink_p.h"
#include "services/network/private/replacefile_p.h"
#include "services/network/private/trackersubscription_p.h"
#include "services/servicefactory.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

constexpr char AudioDirectory[] = "/dev/shmem/";
constexpr int ReplyTimeoutMs = 6000;
constexpr int HttpOk = 200;

// What the reply's checks log goes under the signature of the operation that took the reply.

// The id as it may name a file; empty if it cannot.
QString audioIdOf(const HttpData &reply, const char *signature)
{
    const QByteArray header = reply.header("Audio-ID");
    QString id = QString::fromUtf8(header.constData(), header.size());
    if (id.contains('/')) {
        kivWarningIn(signature) << "AudioID contains slahes.";
        id.remove('/');
    }

    const auto isControl = [](QChar c) { return c.category() == QChar::Other_Control; };
    if (id.isEmpty() || std::any_of(id.cbegin(), id.cend(), isControl)) {
        kivWarningIn(signature) << "Invalid header. Missing Audio-ID.";
        return {};
    }
    return id;
}

// MP3 is not compressed any further, so "Content-Encoding" is not looked at.
QByteArray audioOf(const HttpData &reply, const char *signature)
{
    QByteArray data = reply.rawBody;
    kivDebugIn(signature) << "Response body size:" << data.size();
    if (reply.chunked) {
        data = HttpData::unchunkHttpBody(reply);
        kivDebugIn(signature) << "Response body unchunked, size:" << data.size();
    }
    if (data.isEmpty())
        kivWarningIn(signature) << "Empty MP3 file has been received";
    return data;
}

// The path of the file that now holds the data; empty on failure.
QString writeMp3File(const QString &id, const QByteArray &data, const char *signature)
{
    const QString path = AudioDirectory + id + ".mp3";
    // A full disk lets the file open, and fails only its writing: a host's log filter knows the
    // one line for both.
    if (kiv::replaceSharedFile(path, data) != kiv::FileReplacement::Done) {
        kivWarningIn(signature) << "Failed to open" << path;
        return {};
    }
    kivDebugIn(signature) << "Succesfully created file:" << path;
    return kiv::rootedPath(path);
}

// The path of the MP3 file that now holds the reply's audio; empty on failure.
QString storeAudio(const HttpData &reply, const char *signature)
{
    if (reply.statusCode != HttpOk) {
        kivDebugIn(signature) << "Invalid reply received:" << reply.statusLine;
        return {};
    }
    if (reply.rawBody.isEmpty()) {
        kivWarningIn(signature) << "The reply does not contain data.";
        return {};
    }
    const QString id = audioIdOf(reply, signature);
    if (id.isEmpty())
        return {};

    const QByteArray data = audioOf(reply, signature);
    return data.isEmpty() ? QString() : writeMp3File(id, data, signature);
}

} // namespace

OffboardSynthesizer::OffboardSynthesizer()
    : m_link(std::make_unique<OffboardLink>(this, OffboardServices::TextToSpeech))
{
    // A coarse timer may fire 5 % early, and fail a reply that came in time.
    m_replyTimer.setTimerType(Qt::PreciseTimer);
    m_replyTimer.setInterval(ReplyTimeoutMs);
    connect(&m_replyTimer, SIGNAL(timeout()), SLOT(processTimeOut()));
}

OffboardSynthesizer::~OffboardSynthesizer()
{
    // The client outlives this object, and must not bring the reply to its next user.
    dropSpentConnection();
    unsubscribeFromOffboardServices();
    unsubscribeFromNetworkPermissionsTracker();
}

void OffboardSynthesizer::initialize()
{
    ServiceFactory::watchForService<OffboardServices>(this, SLOT(subscribeToOffboardServices()));
    ServiceFactory::watchForService<NetworkPermissionsTracker>(
        this, SLOT(subscribeToNetworkPermissionsTracker()));
}

void OffboardSynthesizer::subscribeToOffboardServices()
{
    m_link->subscribe(SLOT(unsubscribeFromOffboardServices()));
}

void OffboardSynthesizer::unsubscribeFromOffboardServices()
{
    m_link->unsubscribe();
}

void OffboardSynthesizer::subscribeToNetworkPermissionsTracker()
{
    m_tracker = kiv::subscribeToTracker(this);
    if (m_tracker)
        updateCapabilities(m_tracker->currentCapabilities());
}

void OffboardSynthesizer::unsubscribeFromNetworkPermissionsTracker()
{
    if (m_tracker)
        m_tracker->disconnect(this);
    m_tracker = nullptr;
}

void OffboardSynthesizer::updateCapabilities(ushort capabilities)
{
    m_capable = isSynthesisPossible(capabilities);
}

bool OffboardSynthesizer::isSynthesisPossible(unsigned short capabilities) const
{
    return m_tracker && (capabilities & NetworkPermissionsTracker::DataConnection)
           && m_tracker->isOffboardTtsActive();
}

bool OffboardSynthesizer::transcribe(const PromptData &prompt)
{
    return transcribe(prompt.text, prompt.language, prompt.genre);
}

bool OffboardSynthesizer::transcribe(const QString &text, Language language, const QString &genre)
{
    m_sentenceIndex = -1;
    m_aborted = false;
    m_finished = false;
    if (text.isEmpty()) {
        kivWarning() << "Cannot transcribe empty text.";
        return refuse();
    }
    if (language == Language::Unset || isInvalidPrompterLanguage(language)) {
        kivWarning() << language << "is not supported.";
        return refuse();
    }

    const QStringList sentences = SentenceTokenizer::split(text, language);
    const SentenceInfo info{QString::fromUtf8(convertTtsLanguageIdToIso3(language)), genre};
    const QPointer<QObject> self = this;
    emit splittingFinished(sentences);
    if (!self || m_aborted)
        return !info.language.isEmpty();
    if (info.language.isEmpty()) {
        kivWarning() << "Failed to convert tts language" << language;
        return refuse();
    }

    for (const QString &sentence : sentences) {
        kivDebug() << "Enqueuing sentence:" << sentence;
        m_queue.enqueue({sentence, info});
    }
    dropOpenSentence();
    processPendingSentence();
    return true;
}

bool OffboardSynthesizer::refuse()
{
    m_finished = true;
    return false;
}

void OffboardSynthesizer::abort()
{
    dropOpenSentence();
    m_aborted = true;
    m_finished = true;
    m_queue.clear();
    disconnectFromBackend();
}

bool OffboardSynthesizer::isFinished() const
{
    return m_finished;
}

void OffboardSynthesizer::processPendingSentence()
{
    // A call that was queued may come after transcribe() has gone on by itself.
    if (m_openSentence)
        return;

    dropSpentConnection();
    m_finished = m_aborted || m_queue.isEmpty();
    if (m_finished)
        return;

    m_openSentence = ++m_sentenceIndex;
    const auto [text, info] = m_queue.dequeue();
    m_errorHandlerEnqueued = false;
    if (!isBackendReady()) {
        kivWarning() << "No connection available.";
        if (std::exchange(m_errorHandlerEnqueued, false))
            kivDebug() << "processPendingSentence() already enqueued from error handler";
        else
            enqueueNextSentence();
        announceFailure();
        return;
    }

    const QString url = m_link->createRequestUrl();
    if (url.isEmpty()) {
        kivWarning() << "Invalid url.";
        enqueueNextSentence();
        announceFailure();
        return;
    }
    sendSentence(text, info, url, Q_FUNC_INFO);
}

bool OffboardSynthesizer::isBackendReady()
{
    if (!m_capable) {
        kivWarning() << "Currently not capable of performing offboard TTS.";
        return false;
    }
    if (!m_link->client())
        createConnection();
    if (!m_link->client()) {
        kivWarning() << "No connection available.";
        return false;
    }
    return m_link->reconnectIfNeeded();
}

void OffboardSynthesizer::createConnection()
{
    if (!m_capable)
        return;

    HttpBackendClient *client = m_link->acquireClient({
        {SIGNAL(replyReceived(HttpData)), SLOT(checkReply(HttpData))},
                {SIGNAL(error(QAbstractSocket::SocketError)),
                        SLOT(checkSocketError(QAbstractSocket::SocketError))},
                },
                Q_FUNC_INFO);
    if (client)
        client->connectToBackend();
}

/// Logs under the \a signature of the step through the queue.
void OffboardSynthesizer::sendSentence(const QString &text, const SentenceInfo &info,
                                       const QString &url, const char *signature)
{
    kivDebugIn(signature) << "Sending text:" << text;
    HttpData request = m_link->client()->createHttpRequest(HttpMethod::Post, url);
    request.rawBody = text.toUtf8();
    request.headers.insert("Content-Type", "text/plain; charset=utf-8");
    request.headers.insert("Content-Length", QByteArray::number(request.rawBody.size()));
    request.headers.insert("Language", info.language.toUtf8());
    if (!info.genre.isEmpty())
        request.headers.insert("Genre", info.genre.toUtf8());
    request.headers.insert("Accept", "audio/mpeg");

    kivDebugIn(signature) << "Sending http request.";
    m_connectionSpent = true;
    m_replyTimer.start();
    m_link->client()->sendRequest(request);
}

void OffboardSynthesizer::checkReply(const HttpData &reply)
{
    kivDebug() << "HTTP Response available: \n" << kiv::httpTrace(reply.toRawHeader());
    const bool isAwaited = stopAwaitingReply();
    if (m_finished)
        disconnectFromBackend();
    if (m_aborted) {
        kivDebug() << "Aborted, discarding reply.";
        return;
    }
    if (!isAwaited) {
        kivDebug() << "No request outstanding, discarding reply.";
        return;
    }

    m_connectionSpent = !kiv::leavesConnectionUsable(reply);
    const QString mp3Path = storeAudio(reply, Q_FUNC_INFO);
    const QPointer<QObject> self = this;
    if (mp3Path.isEmpty())
        announceFailure();
    else
        processReceivedFile(mp3Path);
    if (self)
        processPendingSentence();
}

void OffboardSynthesizer::processReceivedFile(const QString &mp3Path)
{
    kivDebug() << mp3Path;
    QString wavFile;
    if (kiv::convertReceivedMp3(mp3Path, QFileInfo(mp3Path).absolutePath(), wavFile, Q_FUNC_INFO)) {
        announce(wavFile);
        return;
    }

    // Nobody else learns the name of the partial file, and the folder is the head unit's memory.
    if (!wavFile.isEmpty())
        QFile::remove(wavFile);
    announceFailure();
}

void OffboardSynthesizer::checkSocketError(QAbstractSocket::SocketError error)
{
    const bool wasAwaitingReply = stopAwaitingReply();
    kivDebug() << "Error:" << error;
    if (!m_openSentence)
        return;

    kivDebug() << "Processing pending sentence from socket error handler";
    m_errorHandlerEnqueued = true;
    enqueueNextSentence();
    // Else the error comes from inside a connect or disconnect, whose caller knows the outcome.
    if (wasAwaitingReply)
        announceFailure();
}

void OffboardSynthesizer::processTimeOut()
{
    if (!stopAwaitingReply())
        return;

    kivDebug() << "Reply time out.";
    m_errorHandlerEnqueued = false;
    disconnectFromBackend();
    if (std::exchange(m_errorHandlerEnqueued, false)) {
        kivDebug() << "Not processing pending sentence, as error handler already did it";
        announceFailure();
        return;
    }

    kivDebug() << "Processing pending sentence";
    const QPointer<QObject> self = this;
    announceFailure();
    if (self)
        processPendingSentence();
}

// True if a reply was awaited. Of a reply, an error and the time-out, only the first gets that.
bool OffboardSynthesizer::stopAwaitingReply()
{
    const bool wasAwaiting = m_replyTimer.isActive();
    m_replyTimer.stop();
    return wasAwaiting;
}

void OffboardSynthesizer::dropOpenSentence()
{
    m_replyTimer.stop();
    m_openSentence.reset();
}

void OffboardSynthesizer::dropSpentConnection()
{
    if (std::exchange(m_connectionSpent, false) && m_link->client())
        m_link->client()->abort();
}

void OffboardSynthesizer::disconnectFromBackend()
{
    if (HttpBackendClient *client = m_link->client())
        client->disconnectFromBackend();
}

void OffboardSynthesizer::enqueueNextSentence()
{
    QMetaObject::invokeMethod(this, "processPendingSentence", Qt::QueuedConnection);
}

void OffboardSynthesizer::announce(const QString &wavFile)
{
    const int index = m_openSentence.value_or(m_sentenceIndex);
    dropOpenSentence();
    emit singleSentenceFinished(wavFile, index);
}
