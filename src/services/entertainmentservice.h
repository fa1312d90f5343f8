#pragma once

#include "platform/language/language.h"
#include "services/export.h"

#include <QObject>

#include <memory>

class EntertainmentServicePrivate;

/// The catalogues of the connected media devices. It follows the DsiSpeechInfoClient that the host
/// registers, before or after it. Use it on its own thread.
///
/// The host answers deviceDataChanged() with loadDeviceData(), and finds the items here after
/// deviceDataLoaded(). The item at position n of a list has the id m * 1000000 + 1 + n, where m is
/// the MOST instance of its device. A look-up that finds nothing yields an empty value.
class KIV_SERVICES_EXPORT EntertainmentService : public QObject
{
    Q_OBJECT

public:
    /// The lists of a catalogue.
    enum Tag : int { Title, Artist, Album, Genre, Composer };

    enum Source : int {
        NoSource,
        CardSlot1,
        CardSlot2,
        Usb,
        DiscDrive,
        Changer,
        Bluetooth,
        HardDisk,
    };

    explicit EntertainmentService(QObject *parent = nullptr);
    ~EntertainmentService() override;

    /// The uuid of the item, from the first device on the id's instance.
    QByteArray uuidById(quint32 id, EntertainmentService::Tag tag) const;
    /// The item's id on each loaded device of the instance. An item beyond the first 999999 of its
    /// list has none, and the uuid unknownId() stands for its own number.
    QList<unsigned int> uuidToIdList(const QByteArray &uuid, EntertainmentService::Tag tag,
                                     quint32 mostInstanceId) const;
    EntertainmentService::Source sourceById(quint32 id, EntertainmentService::Tag tag) const;
    quint32 mostInstanceIdById(quint32 id) const;
    /// The name of the item, from the first device of the instance that holds it.
    QByteArray nameByUuid(const QByteArray &uuid, EntertainmentService::Tag tag,
                          quint32 mostInstanceId) const;
    /// Returns \a id: the catalogues do not link artists and albums.
    quint32 artistAlbumId(quint32 id, quint32 otherId) const;
    /// Whether a device is starting up, or a catalogue that was asked for has not come yet.
    bool isAnyDeviceInInitialization() const;

    /// The id that stands for an item without a name; "0" for a tag that has none.
    static QString unknownId(EntertainmentService::Tag tag);
    /// What is shown for such an item; empty for a tag or a language that has no text. Japanese
    /// goes by its ISO code, unless \a byLocaleName is set.
    static QString unknownText(EntertainmentService::Tag tag, Language language, bool byLocaleName);

public Q_SLOTS:
    /// Asks for the catalogue of a device. deviceDataLoaded() follows, unless the device reports
    /// that it has no items, or its uuid is not fit for a file name.
    void loadDeviceData(const QByteArray &uuid);

Q_SIGNALS:
    void deviceConnected(const QByteArray &uuid);
    void deviceDisconnected(const QByteArray &uuid);
    void deviceDataChanged(const QByteArray &uuid);
    /// The device's catalogue was replaced: by an empty one, if its files were unreadable.
    void deviceDataLoaded(const QByteArray &uuid);

private:
    Q_PRIVATE_SLOT(d, void _q_subscribeToProvider())
    Q_PRIVATE_SLOT(d, void _q_unsubscribeFromProvider())
    Q_PRIVATE_SLOT(d, void _q_checkDevices())
    Q_PRIVATE_SLOT(d, void _q_loadDeviceData(const QByteArray &))

    const std::unique_ptr<EntertainmentServicePrivate> d;
};
