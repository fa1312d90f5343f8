#include "simulator/most/satradioblock.h"

namespace sim {

namespace {

enum FunctionId : quint16 { CategoryList = 0xD43, ChannelList = 0xD44 };

constexpr int ShortNameSize = 8;

QByteArray recordOf(quint16 index, const SatRadioBlock::Channel &channel, quint16 categoryId)
{
    constexpr quint8 Subscribed = 1;
    constexpr quint8 NotSelected = 0;
    constexpr quint8 NoFavorite = 0;
    return mostPayload(index, channel.number, channel.name.left(ShortNameSize), channel.name,
                       quint8(sizeof categoryId), categoryId, Subscribed, NotSelected, NoFavorite);
}

} // namespace

SatRadioBlock::SatRadioBlock(MostBus &bus)
    : FunctionBlock(bus, {0x44, 1})
{
    setChannels({{21, "Orbit Anthems", "Rock"},
                 {56, "Dusty Road", "Country"},
                 {114, "World Desk", "News"}});
}

void SatRadioBlock::setChannels(const QVector<Channel> &channels)
{
    constexpr quint8 WholeList = 0;
    constexpr quint8 Offset = 0;
    QByteArray categoryList = mostPayload(WholeList, Offset);
    QByteArray channelList = mostPayload(quint16(WholeList), Offset);

    QHash<QString, quint16> categoryIds;
    quint16 index = 0;
    for (const Channel &channel : channels) {
        quint16 &id = categoryIds[channel.category];
        if (id == 0) {
            id = categoryIds.size();
            categoryList += mostPayload(id, channel.category.left(ShortNameSize), channel.category);
        }
        channelList += recordOf(++index, channel, id);
    }
    setProperty(CategoryList, categoryList);
    setProperty(ChannelList, channelList);
}

} // namespace sim
