#pragma once

#include "platform/most/abstractmostcontroller.h"
#include "services/export.h"
#include "services/most/streamables/tunerstreams.h"

#include <QHash>

/// Keeps the channels and the categories of the satellite radio and joins them, for RadioService.
class KIV_SERVICES_EXPORT SatRadioController : public AbstractMostController
{
    Q_OBJECT

public:
    SatRadioController();

    const QList<SatelliteRadioCategory> &categories() const { return m_categories; }
    const QList<SatelliteRadioChannel> &channels() const { return m_channels; }
    /// The channels, each with the names of those of its categories that are known.
    const QList<ExtendedSatelliteRadioChannel> &extendedChannels() const
    {
        return m_extendedChannels;
    }

    void generateCategoryIdsToLongNameHash();
    void generateExtendedChannels();

public Q_SLOTS:
    void subscribeToDeviceProperties();
    void updateCategories(uchar index, uchar offset,
                          const QList<SatelliteRadioCategory> &newCategories);
    void updateChannels(ushort index, uchar offset, QList<SatelliteRadioChannel> receivedChannels);

Q_SIGNALS:
    /// A channel or a category has changed.
    void extendedChannelsChanged();

    // From the bus: each signature is the layout of a payload.

    void channelListChanged(ushort index, uchar offset,
                            const QList<SatelliteRadioChannel> &newChannels);
    void categoryListChanged(uchar index, uchar offset,
                             const QList<SatelliteRadioCategory> &newCategories);

private:
    QList<SatelliteRadioCategory> m_categories;
    QList<SatelliteRadioChannel> m_channels;
    QHash<unsigned short, QString> m_categoryLongNames;
    QList<ExtendedSatelliteRadioChannel> m_extendedChannels;
};
