#pragma once

#include "services/metatype.h"
#include "services/pimphonenumber.h"

#include <QStringList>

/// A contact of a phone's phonebook, or a service hotline.
struct KIV_SERVICES_EXPORT PimContact
{
    PimContact() = default;
    PimContact(quint16 id, const QString &firstName, const QString &lastName,
               const QList<PimPhoneNumber> &phoneNumbers, const QStringList &cities);

    quint16 id = 0; ///< Hotlines are numbered from 60000.
    QString firstName;
    QString lastName;
    QList<PimPhoneNumber> phoneNumbers;
    QStringList cities;
    QByteArray bluetoothAddress; ///< Of the phone that the contact comes from, if it is known.

    KIV_RECORD(PimContact, id, firstName, lastName, phoneNumbers, cities, bluetoothAddress)

    /// The type of the first entry that PimPhoneNumber::matches() \a number, else
    /// PimPhoneNumber::NotFound.
    int phoneType(const QString &number) const;
    bool hasPhoneNumber(const QString &number) const;
};

KIV_SERVICES_EXPORT QDebug &operator<<(QDebug &debug, const PimContact &contact);

KIV_DECLARE_METATYPE(PimContact)
