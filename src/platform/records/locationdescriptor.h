#pragma once

#include "platform/records/record.h"

#include <QMetaType>
#include <QStringList>

struct LocationDescriptor;

/// A place, or as much of one as has been entered. The order of its pieces matters.
using LocationDescription = QList<LocationDescriptor>;

/// One typed piece of a location, such as its country.
struct LocationDescriptor
{
    enum SelectionCriterion : quint16 { Country = 1 };

    /// Which members of Data carry the value, and how it travels.
    enum DataType : quint8 {
        // Data::bytes holds UTF-8.
        Text = 1,

        // Data::bytes holds the number as decimal text.
        Unsigned8 = 2,
        Signed8 = 3,
        Unsigned16 = 4,
        Signed16 = 5,
        Unsigned32 = 6,
        Signed32 = 7,
        Enumerated = 8,
        Unsigned64 = 61,

        // Data::bytes holds eight bytes that only the navigation unit tells apart, or any number.
        FixedBytesA = 18,
        FixedBytesB = 23,
        FixedBytesC = 41,
        FixedBytesD = 42,
        CountedBytes = 21,

        CaptionedCodeA = 27, ///< code and caption
        CaptionedCodeB = 54, ///< code and caption
        Nested = 33,         ///< type and locationDescription
        Category = 37,       ///< level, id, iconCode, name and displaySelection
        TextList = 56,       ///< list
    };

    /// The members that the data type does not use keep their defaults.
    struct Data
    {
        QByteArray bytes;
        quint32 code = 0;
        QString caption;
        quint8 type = 0;
        LocationDescription locationDescription;
        quint8 level = 0;
        quint32 id = 0;
        quint32 iconCode = 0;
        QString name;
        quint8 displaySelection = 0;
        QStringList list;

        KIV_RECORD(Data, bytes, code, caption, type, locationDescription, level, id, iconCode, name,
                   displaySelection, list)
    };

    quint16 selectionCriterionType = 0; ///< What the piece describes.
    quint8 dataType = 0;
    Data data;

    KIV_RECORD(LocationDescriptor, selectionCriterionType, dataType, data)

    /// The bytes up to the first zero byte.
    QByteArray textBytes() const { return QByteArray(data.bytes.constData()); }
};

Q_DECLARE_METATYPE(LocationDescriptor)
