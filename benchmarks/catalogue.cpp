/*
 * Measures how fast EntertainmentService loads a catalogue of media files and finds one title in
 * it, each against plain QDataStream code that reads the same files. MediaRig plugs in a simulated
 * device, MediaComponent::writeFiles() puts the catalogue into the folder, and fileProvided()
 * makes the service load it. Loading uses the files up on both sides, so they have to be written
 * anew before each load. What was loaded is checked after the clock has stopped, by the last entry
 * of a list.
 */
#include "benchmarks/subjects.h"
#include "platform/dsi/dsiservicemanager.h"
#include "platform/io/fileroot.h"
#include "services/dsi/dsispeechinfoclient.h"
#include "services/entertainmentservice.h"
#include "simulator/dsi/mediacomponent.h"
#include "support/kivtest.h"

#include <QDataStream>
#include <QDir>

#include <malloc.h>

namespace bench {
namespace {

using sim::MediaComponent;

// Odd, so that the median is a cost that was really measured.
constexpr int Rounds = 31;
constexpr int Titles = 100'000;
constexpr char Device[] = "stick";
constexpr quint32 Instance = 12;
constexpr double MiB = 1024 * 1024;
constexpr int Burst = 101;

/// Where readLists() puts the lists of the ".uuid" file and then those of the ".titles" file.
enum List { TitleUuids = 1, TitleNames = 6, Count = 11 };

// Builds the same entries in each run: the title with n = 42 gets the uuid 0000000000000042 and
// the name "The title number 42". The uuids start at zero for each kind, so a title and an artist
// share theirs, and only the differing names show whether a look-up has used the right list.
QVector<MediaComponent::Item> items(const QByteArray &kind, int count)
{
    QVector<MediaComponent::Item> list;
    for (int n = 0; n < count; ++n) {
        const QByteArray number = QByteArray::number(n);
        list.append({number.rightJustified(16, '0'), "The " + kind + " number " + number});
    }
    return list;
}

QDir folder()
{
    return kiv::rootedPath("/dev/shmem");
}

double filesSize()
{
    qint64 size = 0;
    for (const QFileInfo &file : folder().entryInfoList(QDir::Files))
        size += file.size();
    return double(size);
}

// Blocks that malloc has mapped on their own are not part of uordblks, and large tables tend to
// end up there, so both figures have to be added. mallinfo2() has fields of size_t where
// mallinfo() would overflow an int.
double heapInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    return double(heap.uordblks + heap.hblkhd);
}

/// Appends the lists of one file: those with a count in front, or a single one without.
void readLists(const QString &suffix, QList<QByteArrayList> &lists)
{
    // The parentheses matter: Device + '.' would add a number to a pointer instead of joining
    // text.
    QFile file(folder().filePath(Device + ('.' + suffix)));
    file.open(QIODevice::ReadOnly);
    QDataStream stream(&file);
    // QDataStream expects big-endian numbers unless told otherwise.
    stream.setByteOrder(QDataStream::LittleEndian);
    stream.skipRawData(sizeof(quint32));

    QByteArrayList list;
    if (suffix == "uuid") {
        // Reading a QByteArrayList takes its count and then as many entries. The read that runs
        // into the end of the file sets the status and so ends the loop without appending
        // anything. The ".uuid" file gives six lists this way, at 0 to 5, which is why the titles'
        // names follow at 6.
        while ((stream >> list).status() == QDataStream::Ok)
            lists.append(std::exchange(list, {}));
        return;
    }
    // Without a count, the end of the file is what ends the list.
    for (QByteArray name; (stream >> name).status() == QDataStream::Ok;)
        list.append(name);
    lists.append(list);
}

Cost readWithDataStream(const MediaComponent::Catalogue &catalogue)
{
    MediaComponent::writeFiles(Device, catalogue);
    // Declared outside the timed work, so that the lists can be checked afterwards and freeing
    // them is not measured.
    QList<QByteArrayList> lists;
    const Cost cost = timed([&] {
        for (const char *suffix : {"uuid", "titles", "artists", "albums", "composers", "genres"})
            readLists(suffix, lists);
    });
    // Ours deletes them on the clock. Overwritten files would make it wait for the disk as well.
    folder().removeRecursively();
    // value() gives an empty entry for a position that is out of range, so a list that is too
    // short fails the check instead of reading beyond its end.
    require(lists.size() == Count
                && lists[TitleUuids].value(Titles - 1) == catalogue.titles.last().uuid
                && lists[TitleNames].value(Titles - 1) == catalogue.titles.last().name,
            "the stream reads every list");
    return cost;
}

void verify(const EntertainmentService &service, const MediaComponent::Catalogue &catalogue)
{
    const std::pair<EntertainmentService::Tag, MediaComponent::Item> lastItems[] = {
        {EntertainmentService::Title, catalogue.titles.last()},
        {EntertainmentService::Artist, catalogue.artists.last()},
        {EntertainmentService::Album, catalogue.albums.last()},
        {EntertainmentService::Composer, catalogue.composers.last()},
        {EntertainmentService::Genre, catalogue.genres.last()},
    };
    for (const auto &[tag, item] : lastItems)
        require(service.nameByUuid(item.uuid, tag, Instance) == item.name, "every list is loaded");
}

MediaComponent::Catalogue ordinaryCatalogue()
{
    return {items("title", Titles), items("artist", 5000), items("album", 10'000),
            items("composer", 2000), items("genre", 100)};
}

/// A device of the simulated media component, and the client that hears of its catalogue.
struct MediaRig
{
    // The client is registered before the device is plugged in, and test::settle() follows before
    // a benchmark writes files or emits the client's signal. The members are built in the order of
    // their declaration, and media needs the network above it.
    MediaRig()
    {
        DsiServiceManager::instance()->add(&client);
        media.plugIn(Device, Instance, {});
        test::settle();
    }

    const MediaComponent::Catalogue content = ordinaryCatalogue();
    sim::DsiNetwork network;
    MediaComponent media{network};
    test::Registered<DsiSpeechInfoClient> client;
};

} // namespace

Result catalogue()
{
    MediaRig rig;
    const MediaComponent::Catalogue &content = rig.content;
    double held = 0;
    const auto load = [&] {
        // A new service for each round starts without a catalogue. It has to exist before the
        // signal is emitted, and before the heap is measured, so that only what loading adds is
        // counted.
        const EntertainmentService service;
        MediaComponent::writeFiles(Device, content);
        const double heapBefore = heapInUse();
        // Writing the files is the media component's work: ours begins when it has told of them.
        const Cost cost = timed([&] { emit rig.client.fileProvided(Device, {}, {}, Titles); });
        // Taken while the service still holds the catalogue and before the check can allocate
        // anything. Each round overwrites the value, so the note reports the last one.
        held = heapInUse() - heapBefore;
        verify(service, content);
        return cost;
    };
    Result result = compare(Rounds, load, [&] { return readWithDataStream(content); });

    // The reference ran last and removed the folder. Writing the files once more gives filesSize()
    // just the catalogue to add up.
    MediaComponent::writeFiles(Device, content);
    result.note =
        QString::asprintf("The loaded catalogue holds %.1f MiB against %.1f MiB of files, "
                          "ratio %.2f (at most 4).",
                          held / MiB, filesSize() / MiB, held / filesSize());
    return result;
}

Result titleLookup()
{
    MediaRig rig;
    const MediaComponent::Catalogue &content = rig.content;
    MediaComponent::writeFiles(Device, content);
    // The reference has to read its lists before the service is told of the files, because loading
    // deletes them. The ".uuid" file must come first here as well, or the positions in List would
    // not hold.
    QList<QByteArrayList> lists;
    for (const char *suffix : {"uuid", "titles"})
        readLists(suffix, lists);
    const EntertainmentService service;
    emit rig.client.fileProvided(Device, {}, {}, Titles);

    // The last title costs a look-up by uuid the most.
    const MediaComponent::Item &last = content.titles.last();
    // Ids count from 1 within a range of a million for each instance: 12 * 1'000'000 + 100'000 =
    // 12'100'000 is the title at position 99'999.
    const quint32 lastId = Instance * 1'000'000 + Titles;
    // Both sides must return the name and then the uuid. The comparison happens after the clock
    // has stopped.
    const auto lookUp = [&last](const std::function<QByteArrayList()> &find) {
        QByteArrayList found;
        const Cost cost = timed([&] { found = find(); });
        require(found == QByteArrayList({last.name, last.uuid}), "the last title is found");
        return cost;
    };
    // A single look-up is too short to be compared alone, so each round contributes the median of
    // 101.
    return compare(
        Rounds,
        inBursts(Burst,
                 [&] {
                     return lookUp([&] {
                         return QByteArrayList{
                             service.nameByUuid(last.uuid, EntertainmentService::Title, Instance),
                             service.uuidById(lastId, EntertainmentService::Title)};
                     });
                 }),
        inBursts(Burst, [&] {
            return lookUp([&] {
                // A linear search, which passes all 100'000 uuids to reach the last. The way back
                // from an id to its uuid is a plain access by position.
                const int position = lists[TitleUuids].indexOf(last.uuid);
                return QByteArrayList{lists[TitleNames].value(position),
                                      lists[TitleUuids].value(Titles - 1)};
            });
        }));
}

} // namespace bench
