#include "services/pimcontact.h"

#include <QDebug>

namespace {

/// Qt's own list printer would keep the blank that follows each number.
QString printed(const QList<PimPhoneNumber> &phoneNumbers)
{
    QStringList entries;
    for (const PimPhoneNumber &phoneNumber : phoneNumbers) {
        QString entry;
        QDebug debug(&entry);
        debug << phoneNumber;
        entries.append(entry.trimmed());
    }
    return '(' + entries.join(", ") + ')';
}

} // namespace

PimContact::PimContact(quint16 id, const QString &firstName, const QString &lastName,
                       const QList<PimPhoneNumber> &phoneNumbers, const QStringList &cities)
    : id(id)
    , firstName(firstName)
    , lastName(lastName)
    , phoneNumbers(phoneNumbers)
    , cities(cities)
{
}

int PimContact::phoneType(const QString &number) const
{
    for (const PimPhoneNumber &entry : phoneNumbers) {
        if (entry.matches(number))
            return entry.type;
    }
    return PimPhoneNumber::NotFound;
}

bool PimContact::hasPhoneNumber(const QString &number) const
{
    return phoneType(number) != PimPhoneNumber::NotFound;
}

QDebug &operator<<(QDebug &debug, const PimContact &contact)
{
    debug.nospace() << "PimContact { id: " << contact.id << ", firstname: " << contact.firstName
                    << ", lastname: " << contact.lastName << ", cities: " << contact.cities
                    << ", phonenumbers: " << qUtf8Printable(printed(contact.phoneNumbers))
                    << ", bluetoothaddress: " << contact.bluetoothAddress << " }";
    return debug.space();
}
