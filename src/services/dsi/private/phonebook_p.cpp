#include "services/dsi/private/phonebook_p.h"

#include "platform/io/log.h"
#include "services/dsi/private/sharedfilereader_p.h"

#include <QMap>

#include <algorithm>

namespace {

constexpr quint32 Magic = 0xDEAD;

/// A text ends at its first NUL, if it has one.
QString readText(SharedFileReader &file)
{
    return QString::fromUtf8(file.readBytes().constData());
}

PimContact readContact(SharedFileReader &file)
{
    PimContact contact;
    contact.id = quint16(file.readNumber());
    contact.firstName = readText(file);
    contact.lastName = readText(file);
    file.readCounted([&] { contact.cities.append(readText(file)); });
    file.readCounted([&] {
        const auto type = qint32(file.readNumber());
        contact.phoneNumbers.append({readText(file), type});
    });
    return contact;
}

/// Of two records with one id, the later one counts.
QList<PimContact> readContacts(SharedFileReader &file)
{
    QMap<quint16, PimContact> contacts;
    while (!file.atEnd()) {
        const PimContact contact = readContact(file);
        if (!file.hasError())
            contacts.insert(contact.id, contact);
    }
    return contacts.values();
}

} // namespace

Phonebook Phonebook::takeFile(const QString &path, const char *signature)
{
    Phonebook phonebook;
    SharedFileReader file(path);
    if (!file.isOpen()) {
        kivWarningIn(signature) << "Failed to open" << path;
    } else if (file.readNumber() != Magic) {
        kivWarningIn(signature) << "Invalid file format:" << path;
    } else {
        phonebook.m_contacts = readContacts(file);
        if (file.hasError())
            kivWarningIn(signature) << "Stopped at a damaged record:" << path;
    }
    file.remove();
    return phonebook;
}

const PimContact *Phonebook::find(quint16 id) const
{
    const auto isBefore = [id](const PimContact &contact) { return contact.id < id; };
    const auto found = std::partition_point(m_contacts.cbegin(), m_contacts.cend(), isBefore);
    return found != m_contacts.cend() && found->id == id ? &*found : nullptr;
}

void Phonebook::setBluetoothAddress(const QByteArray &address)
{
    for (PimContact &contact : m_contacts)
        contact.bluetoothAddress = address;
}
