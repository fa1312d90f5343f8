#pragma once

#include "platform/records/record.h"

#include <QStringList>

struct SatelliteRadioCategory
{
    quint16 id = 0;
    QString shortName;
    QString longName;

    KIV_RECORD(SatelliteRadioCategory, id, shortName, longName)
};

struct SatelliteRadioChannel
{
    enum SubscriptionStatus : int { NotSubscribed = 0, Subscribed = 1 };

    quint16 index = 0;
    quint16 channelNumber = 0;
    QString shortName;
    QString longName;
    QList<unsigned short> categoryIds;
    SubscriptionStatus subscriptionStatus = NotSubscribed;
    bool selected = false;
    bool isFavorite = false;

    KIV_RECORD(SatelliteRadioChannel, index, channelNumber, shortName, longName, categoryIds,
               subscriptionStatus, selected, isFavorite)
};

/// A channel together with the long names of its categories.
struct ExtendedSatelliteRadioChannel : SatelliteRadioChannel
{
    QStringList categoryNames;

    KIV_RECORD(ExtendedSatelliteRadioChannel, index, channelNumber, shortName, longName,
               categoryIds, categoryNames, subscriptionStatus, selected, isFavorite)
};
