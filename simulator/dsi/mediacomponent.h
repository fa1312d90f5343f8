#pragma once

#include "simulator/dsi/dsicomponent.h"

namespace sim {

/// The media component. It announces its devices, and writes a device's catalogue files on request.
class MediaComponent : public DsiComponent
{
public:
    struct Item
    {
        QByteArray uuid;
        QByteArray name;
    };

    struct Catalogue
    {
        QVector<Item> titles = {};
        QVector<Item> artists = {};
        QVector<Item> albums = {};
        QVector<Item> composers = {};
        QVector<Item> genres = {};
    };

    explicit MediaComponent(DsiNetwork &network);

    /// Announces a device, or the new catalogue of one that is plugged in already.
    void plugIn(const QByteArray &uuid, quint32 mostInstanceId, const Catalogue &catalogue);
    void unplug(const QByteArray &uuid);

    /// Writes the six files of a device, without telling anyone.
    static void writeFiles(const QByteArray &uuid, const Catalogue &catalogue);

private:
    enum Status : qint32 { Present = 1, CatalogueChanged = 3, Gone = 4 };

    struct Device
    {
        QByteArray uuid;
        quint32 mostInstanceId;
        Status status;
        Catalogue catalogue;
    };

    void receive(const DsiMessage &message) override;
    void provideFiles(CDSIIStream request);
    QVector<Device>::iterator find(const QByteArray &uuid);
    QByteArray deviceList() const;

    QVector<Device> m_devices;
};

} // namespace sim
