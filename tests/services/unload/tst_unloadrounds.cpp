// A host that links the library comes as a plug-in. It is loaded, goes online in the simulated car
// and is unloaded, a hundred times in one process that has the car but not the library. Each time
// the library must leave the process, and leave nothing behind that refuses, calls or holds
// anything of the next one.

#include "platform/dsi/dsiservicemanager.h"
#include "platform/most/mostdatastream.h"
#include "platform/records/locationdescriptor.h"
#include "simulator/car.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QRegularExpression>
#include <QTest>

#include <limits>
#include <optional>

#include <dlfcn.h>
#include <link.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr int Rounds = 100;
constexpr int Patience = 20'000;
// What the process may grow by from rounds 6 to 10 to rounds 96 to 100, in resident memory and in
// what it has allocated. A loaded host holds some 1.5 MB more than an unloaded one.
constexpr qint64 Growth = 1024 * 1024;

const QRegularExpression Refusal(
    R"(^void ServiceFactory::registerInstance\(QObject\*\) instance of "\w+" is already registered$)");

const QString NoOperators = "MostDataStream& MostDataStream::operator>>(QVariant&) No stream "
                            "operators for LocationDescriptor";

/// Collects, instead of showing, what is warned of on any thread while it lives.
class Warnings
{
public:
    Warnings() { s_outer = qInstallMessageHandler(handle); }
    ~Warnings() { qInstallMessageHandler(s_outer); }

    QStringList take()
    {
        const QMutexLocker locker(&s_mutex);
        return std::exchange(s_messages, {});
    }

private:
    static void handle(QtMsgType level, const QMessageLogContext &context, const QString &message)
    {
        if (level == QtDebugMsg || level == QtInfoMsg) {
            s_outer(level, context, message);
            return;
        }
        const QMutexLocker locker(&s_mutex);
        s_messages.append(message);
    }

    static inline QMutex s_mutex;
    static inline QStringList s_messages;
    static inline QtMessageHandler s_outer = nullptr;
};

bool isLoaded(const char *library)
{
    void *handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

qint64 residentBytes()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> pages = statm.readAll().split(' ');
    return pages.size() > 1 ? pages[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

/// Keeps the address range of an unloaded library from being mapped again while it lives.
class Reservation
{
    Q_DISABLE_COPY(Reservation)

public:
    /// The range of the loaded \a library, not reserved yet.
    static std::optional<Reservation> of(const char *library)
    {
        struct Search
        {
            const char *library;
            quintptr begin = std::numeric_limits<quintptr>::max();
            quintptr end = 0;
        } search{library};
        dl_iterate_phdr(
            [](dl_phdr_info *info, size_t, void *data) {
                auto *search = static_cast<Search *>(data);
                if (!QByteArray(info->dlpi_name).endsWith(QByteArray("/") + search->library))
                    return 0;
                for (int i = 0; i < info->dlpi_phnum; ++i) {
                    const ElfW(Phdr) &segment = info->dlpi_phdr[i];
                    if (segment.p_type != PT_LOAD)
                        continue;
                    const quintptr begin = info->dlpi_addr + segment.p_vaddr;
                    search->begin = qMin(search->begin, begin);
                    search->end = qMax(search->end, quintptr(begin + segment.p_memsz));
                }
                return 1;
            },
            &search);
        if (search.end == 0)
            return std::nullopt;
        const quintptr page = sysconf(_SC_PAGESIZE);
        const quintptr begin = search.begin & ~(page - 1);
        return Reservation(begin, (search.end - begin + page - 1) & ~(page - 1));
    }

    Reservation(Reservation &&other) noexcept
        : m_begin(other.m_begin)
        , m_size(other.m_size)
        , m_mapped(std::exchange(other.m_mapped, nullptr))
    {
    }

    ~Reservation()
    {
        if (m_mapped)
            munmap(m_mapped, m_size);
    }

    /// Reserves the range, which must be free now. Nothing is reserved if it is not.
    Reservation take() &&
    {
        void *mapped = mmap(reinterpret_cast<void *>(m_begin), m_size, PROT_NONE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (mapped != MAP_FAILED && mapped != reinterpret_cast<void *>(m_begin)) {
            munmap(mapped, m_size);
            mapped = MAP_FAILED;
        }
        m_mapped = mapped == MAP_FAILED ? nullptr : mapped;
        return std::move(*this);
    }

private:
    Reservation(quintptr begin, size_t size)
        : m_begin(begin)
        , m_size(size)
    {
    }

    quintptr m_begin;
    size_t m_size;
    void *m_mapped = nullptr;
};

/// What the main thread's heap holds; the other threads allocate little.
qint64 allocatedBytes()
{
    const struct mallinfo2 heap = mallinfo2();
    return qint64(heap.uordblks + heap.hblkhd);
}

/// Works off what the event loop and the DSI thread have queued, and all that follows from it.
void settle()
{
    class Counter : public QObject
    {
    public:
        int events = 0;
        bool eventFilter(QObject *, QEvent *) override { return ++events < 0; }
    } counter;

    QCoreApplication::instance()->installEventFilter(&counter);
    do {
        counter.events = 0;
        DsiServiceManager::instance()->flush();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (counter.events > 0);
}

/// Loads the host, and has it go online. Null if it does not.
void *startHost(sim::Car &car)
{
    void *plugin = dlopen(KIV_UNLOAD_HOST, RTLD_NOW | RTLD_LOCAL);
    const auto start = reinterpret_cast<void (*)(quint16)>(plugin ? dlsym(plugin, "startHost") : 0);
    if (!start) {
        qWarning("The host cannot be started: %s", dlerror());
        return nullptr;
    }

    car.world.backend.clearRecords();
    car.world.proxy.clearRecords();
    start(car.recogniserPort());
    if (!QTest::qWaitFor([&] { return !car.world.backend.requests().isEmpty(); }, Patience)) {
        qWarning("No request of the host has reached the backend");
        return nullptr;
    }
    settle();
    return plugin;
}

} // namespace

class TestUnloadRounds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLoggingCategory::setFilterRules("default.debug=false"); }

    void leavesNothingBehind()
    {
        sim::Car car;
        // A record of the platform that the program knows too, and the library puts on the bus.
        const int location = qRegisterMetaType<LocationDescriptor>();
        Warnings warnings;
        std::optional<Reservation> previousPlace;
        qint64 residentAtTen = std::numeric_limits<qint64>::max();
        qint64 allocatedAtTen = residentAtTen;
        qint64 residentAtEnd = residentAtTen;
        qint64 allocatedAtEnd = residentAtTen;

        for (int round = 1; round <= Rounds; ++round) {
            const QByteArray where = "in round " + QByteArray::number(round);
            void *plugin = startHost(car);
            QVERIFY2(plugin, where + ": " + warnings.take().join('\n').toUtf8());
            const int list = QMetaType::type("QList<AuxInController::DeviceInfo>");
            QVERIFY2(list != QMetaType::UnknownType, where);

            // The library comes back elsewhere, as it would where something else took its place.
            std::optional<Reservation> place = Reservation::of(KIV_SERVICES_SONAME);
            QVERIFY2(place, where);
            QCOMPARE(dlclose(plugin), 0);
            previousPlace.reset();
            previousPlace.emplace(std::move(*place).take());
            settle();
            QVERIFY2(!isLoaded(KIV_UNLOAD_HOST), "The host is still loaded " + where);
            QVERIFY2(!isLoaded(KIV_SERVICES_SONAME), "The library is still loaded " + where);

            // Nothing of the old library may be called.
            QVERIFY2(!MostDataStream::hasStreamOperators(location), where);
            QVariant descriptor(location, nullptr);
            MostDataStream("\x01\x02\x03") >> descriptor;
            QCOMPARE(descriptor.value<LocationDescriptor>(), LocationDescriptor());
            QVERIFY2(!QMetaType::hasRegisteredConverterFunction(
                         list, qMetaTypeId<QtMetaTypePrivate::QSequentialIterableImpl>()),
                     where);
            QCOMPARE(QMetaType::type("QList<AuxInController::DeviceInfo>"), QMetaType::UnknownType);

            QStringList said = warnings.take();
            QVERIFY2(said.filter(Refusal).isEmpty(), qPrintable(said.filter(Refusal).join('\n')));
            QCOMPARE(said.removeAll(NoOperators), 1);
            QVERIFY2(said.isEmpty(), qPrintable(said.join('\n')));

            // The least of five rounds, for what is under way differs from round to round.
            if (round > 5 && round <= 10) {
                residentAtTen = qMin(residentAtTen, residentBytes());
                allocatedAtTen = qMin(allocatedAtTen, allocatedBytes());
            } else if (round > Rounds - 5) {
                residentAtEnd = qMin(residentAtEnd, residentBytes());
                allocatedAtEnd = qMin(allocatedAtEnd, allocatedBytes());
            }
        }

        qInfo("Rounds 6 to 10: %lld KiB resident, %lld KiB allocated; rounds %d to %d: %lld KiB, "
              "%lld KiB",
              residentAtTen / 1024, allocatedAtTen / 1024, Rounds - 4, Rounds, residentAtEnd / 1024,
              allocatedAtEnd / 1024);
        // The sanitizer keeps what is freed for a while, and looks for leaks itself.
#ifndef __SANITIZE_ADDRESS__
        QVERIFY(allocatedAtEnd - allocatedAtTen < Growth);
#ifndef KIV_EMULATED
        QVERIFY(residentAtEnd - residentAtTen < Growth);
#endif
#endif
    }
};

QTEST_GUILESS_MAIN(TestUnloadRounds)

#include "tst_unloadrounds.moc"
