#pragma once

#include "platform/records/record.h"
#include "services/export.h"
#include "services/metatype.h"

#include <QMetaType>
#include <QString>

/// One number of a contact, and the rule by which differently written numbers are matched.
struct KIV_SERVICES_EXPORT PimPhoneNumber
{
    /// What a look-up answers for a number that it does not find. It is never stored.
    static constexpr int NotFound = -1;

    QString number; ///< As the phonebook gives it.
    int type = 0;   ///< The phonebook's own numbering of its kinds; 0 for a hotline.

    KIV_RECORD(PimPhoneNumber, number, type)

    /// The Latin digits 1 to 9 of \a number, in their order: every zero goes, not only the
    /// leading ones, and so does every other character.
    static QString preparePhoneNumber(const QString &number);

    /// Whether one of two prepared numbers ends with the other. An empty one matches any.
    static bool comparePhoneNumbers(const QString &first, const QString &second);

    /// Whether this number and \a wanted compare equal once both are prepared. But an entry of
    /// which nothing is left then, such as "voicemail", matches only another such number.
    bool matches(const QString &wanted) const;
};

KIV_SERVICES_EXPORT QDebug &operator<<(QDebug &debug, const PimPhoneNumber &phoneNumber);

KIV_DECLARE_METATYPE(PimPhoneNumber)
