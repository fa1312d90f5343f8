/*
 * Builds contacts, looks numbers up in them and prints them. Both look-ups rest on
 * PimPhoneNumber::matches(), so they accept differently written numbers.
 */
#include "services/pimcontact.h"

#include "services/private/recordprinter_p.h"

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
    // An empty list gives "()".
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
    // The first match wins, so the order of the entries decides. An entry "+49 170 123" is reduced
    // to 4917123 and a wanted "0170123" to 17123; one ends with the other, so they match.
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
    // The joined numbers go in as a C string, because QDebug would put a QString in quotes.
    kiv::RecordPrinter(debug.nospace(), "PimContact")
        .field("id", contact.id)
        .field("firstname", contact.firstName)
        .field("lastname", contact.lastName)
        .field("cities", contact.cities)
        .field("phonenumbers", qUtf8Printable(printed(contact.phoneNumbers)))
        .field("bluetoothaddress", contact.bluetoothAddress)
        .end();
    // The printer saved the spacing after nospace() and so restores it as off; space() turns it on
    // again and writes a blank.
    return debug.space();
}
