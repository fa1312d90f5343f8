#include "platform/io/fileroot.h"
#include "services/network/offboardsynthesizer.h"
#include "services/network/speechproxy.h"
#include "support/onlinerig.h"
#include "support/trackerrig.h"
#include "support/waveform.h"

#include <QDirIterator>
#include <QNetworkProxy>
#include <QRandomGenerator>
#include <QTcpSocket>

#include <algorithm>
#include <atomic>

#include <malloc.h>

// AddressSanitizer has a heap of its own, of which mallinfo2() knows nothing.
extern "C" [[gnu::weak]] size_t __sanitizer_get_current_allocated_bytes();

using namespace test;
using sim::Reply;

namespace {

constexpr quint32 Seed = 2000;
constexpr int Rounds = 10;
constexpr int ExchangesPerRound = 100; // Of each of the two users.
constexpr int Exchanges = Rounds * ExchangesPerRound;
constexpr int SentencesPerText = 4;
constexpr int Voices = 16;

constexpr int PatienceMs = 20'000;

// The library's time-outs also run out by themselves, on a machine that stands still this long.
constexpr int StandstillMs = 2000;
constexpr int AllowedStandstills = 5;

enum Fate {
    Answered,
    Late, ///< The whole reply, but only after the requester has given up.
    ResetByBackend,
    ResetByProxy,
    Cut,
    GarbledMessage,
    GarbledContent,
};

struct Exchange
{
    Fate fate = Answered;
    Reply reply;
};

QByteArray noise(QRandomGenerator &random, int size)
{
    QByteArray bytes;
    while (bytes.size() < size)
        bytes += char(random.bounded(0xFF)); // 0xFF could begin a frame of MP3.
    return bytes;
}

QByteArray audioId(int number)
{
    return "Audio-ID: " + QByteArray::number(number);
}

/// A sound reply, in one of the ways in which a server may send it.
Reply soundReply(QRandomGenerator &random, int number, const QByteArray &body)
{
    const QByteArray id = audioId(number);
    const Reply plain = Reply::ok(body, {id});
    const Reply chunked = Reply::chunked(body, random.bounded(1, 500), {id});
    switch (random.bounded(20)) {
    case 0:
        return Reply::ok(body, {id, "Connection: close"}).thenClose();
    case 1:
        return plain.splitAt(random.bounded(plain.bytes.size()));
    case 2:
        return chunked.splitAt(-random.bounded(1, 3)); // Its end meets the next request.
    default:
        return random.bounded(2) ? plain : chunked;
    }
}

Exchange hit(QRandomGenerator &random, int number, const Reply &sound)
{
    // A chunked reply counts as whole without its last two bytes.
    const int position = random.bounded(sound.bytes.size() - 2);
    const Reply whole = Reply::raw(sound.bytes);
    switch (random.bounded(6)) {
    case 0:
        return {ResetByBackend, whole.resetAt(position)};
    case 1:
        return {ResetByProxy, Reply::raw(whole.bytes.left(qMax(1, position)))};
    case 2:
    case 3:
        return {Cut, whole.cutAt(position)};
    case 4:
        return {GarbledMessage, Reply::raw(whole.bytes.left(position) + noise(random, 10'000))};
    default:
        return {GarbledContent, soundReply(random, number, noise(random, 1000))};
    }
}

/// One in every five is hit, and a few of the others are late.
QVector<Exchange> plan(QRandomGenerator &random, const std::function<QByteArray(int)> &bodyOf)
{
    QVector<Exchange> exchanges;
    int victim = 0;
    for (int number = 0; number < Exchanges; ++number) {
        if (number % 5 == 0)
            victim = number + random.bounded(4);
        const Reply sound = soundReply(random, number, bodyOf(number));
        if (number == victim)
            exchanges.append(hit(random, number, sound));
        else if ((number + 1) % ExchangesPerRound == 0) // Rounds end alike, to be comparable.
            exchanges.append({Answered, Reply::ok(bodyOf(number), {audioId(number)})});
        else if (random.bounded(25) == 0)
            exchanges.append({Late, sound.stalledAt(0)});
        else
            exchanges.append({Answered, sound});
    }
    return exchanges;
}

/// One user of the library, who works through numbered exchanges and notes what goes wrong.
class User : public QObject
{
public:
    User(OnlineRig &online, OffboardServices::Application application, QVector<Exchange> exchanges)
        : m_exchanges(std::move(exchanges))
        , m_online(online)
        , m_client(online.services->createConnection(application))
    {
        connect(m_client, &BackendClient::dataAvailable, this, [this] {
            const int number = m_lastAsked;
            const Fate fate = m_exchanges.value(number).fate;
            if (fate == GarbledMessage || fate == ResetByProxy)
                endWaitLater(number);
        });
    }

    /// Runs on the backend's thread. The body of a request begins with its number.
    Reply answer(const sim::Request &request)
    {
        const int number = request.body.split('!').constFirst().toInt();
        m_lastAsked = number;
        if (m_exchanges.at(number).fate == Late)
            endWaitLater(number);
        return m_exchanges.at(number).reply;
    }

    void startRound()
    {
        m_roundEnd += ExchangesPerRound;
        m_clock.start();
        proceed();
    }

    bool isDone() const { return m_current == m_roundEnd; }
    int current() const { return m_current; }

    QStringList faults;

protected:
    /// Begins with the current exchange, or with the next few.
    virtual void proceed() = 0;
    /// Stops waiting for the reply of the current exchange.
    virtual void giveUp() = 0;

    void complain(int number, const QString &fault)
    {
        faults.append(
            QString("%1 of fate %2 %3").arg(number).arg(m_exchanges.value(number).fate).arg(fault));
    }

    const QVector<Exchange> m_exchanges;
    int m_current = 0;
    QElapsedTimer m_clock;

private:
    /// For an exchange that would only end with a time-out.
    void endWaitLater(int number)
    {
        QTimer::singleShot(0, this, [this, number] {
            if (number == m_current && m_exchanges[number].fate == ResetByProxy)
                m_online.proxy.resetConnectionFrom(m_client->outgoingPort());
            else if (number == m_current)
                giveUp();
            m_online.backend.resume();
        });
    }

    OnlineRig &m_online;
    const BackendClient *const m_client;
    std::atomic<int> m_lastAsked{-1};
    int m_roundEnd = 0;
};

double pitchOf(int number)
{
    return 400 + 100 * (number % Voices);
}

QVector<Exchange> planSpeech(QRandomGenerator &random)
{
    QByteArrayList voices;
    for (int voice = 0; voice < Voices; ++voice)
        voices.append(sim::Tone{100, pitchOf(voice)}.toMp3());
    return plan(random, [&](int number) { return voices[number % Voices]; });
}

/// Has texts spoken, and listens to each sentence.
class Prompter : public User
{
public:
    Prompter(OnlineRig &online, QRandomGenerator &random)
        : User(online, OffboardServices::TextToSpeech, planSpeech(random))
    {
        connect(&m_synthesizer, &OffboardSynthesizer::singleSentenceFinished, this,
                &Prompter::listen);
        m_synthesizer.initialize();
    }

private:
    void proceed() override
    {
        QString text;
        for (int i = 0; i < SentencesPerText; ++i)
            text += QString("%1! ").arg(m_current + i);
        m_synthesizer.transcribe(text, Language::German, {});
    }

    void giveUp() override { m_synthesizer.processTimeOut(); }

    void listen(const QString &wavFile, int index)
    {
        if (isDone() || index != m_current % SentencesPerText) {
            complain(m_current, QString("is announced as sentence %1").arg(index));
            return;
        }

        const bool stoodStill = m_clock.restart() >= StandstillMs;
        if (!wavFile.isEmpty())
            checkAudio(wavFile);
        else if (stoodStill ? ++m_standstills > AllowedStandstills
                            : m_exchanges[m_current].fate == Answered)
            complain(m_current, "has failed");

        if (++m_current % SentencesPerText != 0 || isDone())
            return;
        // A host may begin the next text from inside the signal, or later.
        if (m_current % (2 * SentencesPerText) == 0)
            proceed();
        else
            QTimer::singleShot(0, this, [this] { proceed(); });
    }

    void checkAudio(const QString &wavFile)
    {
        QFile file(wavFile);
        const QByteArray pcm = file.open(QIODevice::ReadOnly) ? file.readAll().mid(44) : "";
        file.remove();

        const Fate fate = m_exchanges[m_current].fate;
        if (fate != Answered && fate != Late)
            complain(m_current, "has audio from a broken reply");
        else if (QFileInfo(wavFile).baseName() != QString::number(m_current)
                 || fitTone(pcm, 22050, pitchOf(m_current)).signalToNoise < 20)
            complain(m_current, "has the wrong audio, in " + wavFile);
    }

    OffboardSynthesizer m_synthesizer;
    int m_standstills = 0;
};

/// Sends one request after another through the speech proxy, each on a new connection.
class Recogniser : public User
{
public:
    Recogniser(OnlineRig &online, QRandomGenerator &random)
        : User(online, OffboardServices::SpeechRecognition,
               plan(random, [](int number) { return "heard " + QByteArray::number(number); }))
        , m_port(online.ports.spare())
    {
        m_proxy.setListeningPort(m_port);
        m_proxy.setSpeechUrl("/main/speech");
        m_proxy.setLanguage(Language::German);
        m_proxy.start();
    }

private:
    void proceed() override
    {
        m_socket = new QTcpSocket(this);
        connect(m_socket, &QAbstractSocket::disconnected, this,
                [this, socket = m_socket, number = m_current] { finish(socket, number); });
        m_socket->setProxy(QNetworkProxy::NoProxy);
        m_socket->connectToHost(QHostAddress::LocalHost, m_port);

        const QByteArray audio = QByteArray::number(m_current) + '!' + QByteArray(m_current, 'a');
        m_socket->write("POST / HTTP/1.1\r\nHost: local\r\nTransfer-Encoding: chunked\r\n\r\n"
                        + QByteArray::number(audio.size(), 16) + "\r\n" + audio + "\r\n0\r\n\r\n");
    }

    /// It either hangs up, or leaves the old connection to be displaced by the next.
    void giveUp() override
    {
        if (m_current % 2 != 0)
            m_socket->disconnectFromHost();
        else
            advance();
    }

    void finish(QTcpSocket *socket, int number)
    {
        const Exchange &exchange = m_exchanges[number];
        const bool isDue = exchange.fate == Answered || exchange.fate == GarbledContent;
        const QByteArray reply = socket->readAll();
        if (reply.isEmpty() && isDue)
            complain(number, "has no reply");
        else if (!reply.isEmpty() && !(isOwn(reply, exchange) && (isDue || exchange.fate == Late)))
            complain(number, "has the wrong reply: " + reply.left(200));

        socket->deleteLater();
        if (number == m_current)
            advance();
    }

    // The proxy sorts the header lines.
    static bool isOwn(const QByteArray &reply, const Exchange &exchange)
    {
        return HttpData::fromRawData(reply) == HttpData::fromRawData(exchange.reply.bytes);
    }

    void advance()
    {
        ++m_current;
        if (!isDone())
            proceed();
    }

    SpeechProxy m_proxy;
    const quint16 m_port;
    QTcpSocket *m_socket = nullptr;
};

struct Rig
{
    Rig()
    {
        online.backend.setHandler([this](const sim::Request &request) {
            return request.path().endsWith("/speech") ? recogniser.answer(request)
                                                      : prompter.answer(request);
        });
    }

    ~Rig() { online.backend.setHandler(sim::OnlineService::answer); }

    /// Both users at once. False if neither gets any further.
    bool runRound()
    {
        prompter.startRound();
        recogniser.startRound();

        QEventLoop loop;
        QTimer watch;
        QDeadlineTimer patience(PatienceMs);
        int progress = 0;
        watch.callOnTimeout([&] {
            const int sum = prompter.current() + recogniser.current();
            if (std::exchange(progress, sum) != sum)
                patience.setRemainingTime(PatienceMs);
            if ((prompter.isDone() && recogniser.isDone()) || patience.hasExpired())
                loop.quit();
        });
        watch.start(10);
        loop.exec();
        return prompter.isDone() && recogniser.isDone();
    }

    /// The backend closes what is idle, and the simulator forgets what it has recorded.
    void rest()
    {
        online.backend.closeConnections();
        online.backend.clearRecords();
        online.proxy.clearRecords();
    }

    const sim::FileTree files;
    TrackerRig car;
    OnlineRig online;
    QRandomGenerator random{Seed};
    Prompter prompter{online, random};
    Recogniser recogniser{online, random};
};

int openDescriptors()
{
    return QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::System).size();
}

QStringList allFiles()
{
    QStringList paths;
    QDirIterator entry(kiv::rootedPath("/"), QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (entry.hasNext())
        paths.append(entry.next());
    paths.sort();
    return paths;
}

qint64 heapInUse()
{
    if (__sanitizer_get_current_allocated_bytes)
        return qint64(__sanitizer_get_current_allocated_bytes());
    const struct mallinfo2 heap = mallinfo2();
    return qint64(heap.uordblks + heap.hblkhd);
}

// The sanitizer's count is exact. The C library's includes what each thread has freed and cached.
qint64 heapTolerance()
{
    return (__sanitizer_get_current_allocated_bytes ? 8 : 512) * 1024;
}

} // namespace

class TestSoak : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void survivesABadNetwork()
    {
        Rig rig;
        const int descriptors = openDescriptors();
        const QStringList files = allFiles();
        QVector<qint64> heap(Rounds);

        for (int round = 0; round < Rounds; ++round) {
            {
                const LogCapture log;
                const bool isDone = rig.runRound();
                rig.rest();
                QCOMPARE(rig.prompter.faults.join("; "), QString());
                QCOMPARE(rig.recogniser.faults.join("; "), QString());
                QVERIFY2(isDone, qPrintable(log.text().right(3000)));
                QTRY_COMPARE_WITH_TIMEOUT(openDescriptors(), descriptors, PatienceMs);
                settle();
            }
            QCOMPARE(allFiles(), files);
            heap[round] = heapInUse();
        }

        QCOMPARE(rig.prompter.faults + rig.recogniser.faults, QStringList());
        // The best of three, because the simulator's threads may still have been tidying up.
        const qint64 early = *std::max_element(heap.cbegin(), heap.cbegin() + 3);
        const qint64 late = *std::min_element(heap.cend() - 3, heap.cend());
        QVERIFY2(late - early < heapTolerance(), qPrintable(printed(heap)));
    }
};

KIV_TEST_MAIN(TestSoak)
#include "tst_soak.moc"
