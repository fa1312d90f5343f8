#include "services/most/satradiocontroller.h"

#include "services/most/private/positionedlist_p.h"
#include "services/most/streamables/recordstreams_p.h"

namespace {

constexpr MostBlock Block = {0x44, 1};

enum FunctionId : quint16 { CategoryList = 0xD43, ChannelList = 0xD44 };

/// Like kiv::mergeInto(), but a single channel goes by its own index and not by the position of
/// the status, and is appended if it is new.
bool mergeChannels(QList<SatelliteRadioChannel> &held, int position,
                   const QList<SatelliteRadioChannel> &received, const char *signature)
{
    if (position == kiv::WholeList)
        return kiv::mergeInto(held, position, received);
    if (!kiv::hasRecordForPosition(received, signature))
        return false;

    const SatelliteRadioChannel &channel = received.first();
    for (SatelliteRadioChannel &known : held) {
        if (known.index == channel.index)
            return std::exchange(known, channel) != channel;
    }
    held.append(channel);
    return true;
}

} // namespace

SatRadioController::SatRadioController()
    : AbstractMostController(Block.fblockId, Block.instanceId, false, 0, 0)
{
    kiv::registerMostRecord<SatelliteRadioChannel>("SatelliteRadioChannel");
    kiv::registerMostRecord<SatelliteRadioCategory>("SatelliteRadioCategory");
    addMostProperty(ChannelList, "channelList");
    addMostProperty(CategoryList, "categoryList");

    connect(this, SIGNAL(connected(quint16)), SLOT(subscribeToDeviceProperties()));
    connect(this, SIGNAL(categoryListChanged(uchar,uchar,QList<SatelliteRadioCategory>)),
                         SLOT(updateCategories(uchar,uchar,QList<SatelliteRadioCategory>)));
    connect(this, SIGNAL(channelListChanged(ushort,uchar,QList<SatelliteRadioChannel>)),
                         SLOT(updateChannels(ushort,uchar,QList<SatelliteRadioChannel>)));
}

void SatRadioController::generateCategoryIdsToLongNameHash()
{
    m_categoryLongNames.clear();
    for (const SatelliteRadioCategory &category : qAsConst(m_categories))
        m_categoryLongNames.insert(category.id, category.longName);
}

void SatRadioController::generateExtendedChannels()
{
    m_extendedChannels.clear();
    for (const SatelliteRadioChannel &channel : qAsConst(m_channels)) {
        QStringList categoryNames;
        for (const unsigned short id : channel.categoryIds) {
            if (m_categoryLongNames.contains(id))
                categoryNames.append(m_categoryLongNames.value(id));
        }
        m_extendedChannels.append({channel, categoryNames});
    }
}

void SatRadioController::subscribeToDeviceProperties()
{
    setNotificationEnabled(ChannelList, true);
    setNotificationEnabled(CategoryList, true);
}

void SatRadioController::updateCategories(uchar index, uchar,
                                          const QList<SatelliteRadioCategory> &newCategories)
{
    if (!kiv::mergeInto(m_categories, index, newCategories, {}, Q_FUNC_INFO))
        return;

    generateCategoryIdsToLongNameHash();
    generateExtendedChannels();
    emit extendedChannelsChanged();
}

void SatRadioController::updateChannels(ushort index, uchar,
                                        QList<SatelliteRadioChannel> receivedChannels)
{
    if (index == kiv::WholeList)
        kiv::dropEndRecord(receivedChannels, &SatelliteRadioChannel::index);
    if (!mergeChannels(m_channels, index, receivedChannels, Q_FUNC_INFO))
        return;

    generateExtendedChannels();
    emit extendedChannelsChanged();
}
