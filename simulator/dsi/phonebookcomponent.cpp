/*
 * Keeps a phonebook for each device id and serves the table of phones, the export of a phonebook
 * to a file, and the check of contact ids. Each change to a phone sends the whole table to the
 * clients, where the version tells them that the contacts are new. An export holds the contacts as
 * they are when the request is handled, not as they were when the table was sent.
 */
#include "simulator/dsi/phonebookcomponent.h"

#include "simulator/filetree.h"

#include <QDataStream>

namespace sim {

namespace {

enum Id : quint32 {
    CreateFile = 0,
    ValidateIds = 1,
    FileCreated = DSI::FirstResponseId,
    IdsValidated = DSI::FirstResponseId + 1,
    Table = DSI::FirstAttributeId,
};

constexpr qint32 FileMagic = 0xDEAD;

void writeText(QDataStream &stream, const QString &text)
{
    // The length that writeBytes() puts first counts UTF-8 bytes, not characters: "Zoë" is written
    // as 04 00 00 00 5A 6F C3 AB.
    const QByteArray bytes = text.toUtf8();
    stream.writeBytes(bytes.constData(), uint(bytes.size()));
}

} // namespace

PhonebookComponent::PhonebookComponent(DsiNetwork &network)
    : DsiComponent(network, "DSpeechOrvPimDynVocab")
{
}

void PhonebookComponent::setPhonebook(quint64 deviceId, const QVector<Contact> &contacts)
{
    // An id seen for the first time gets a default entry with version 0, so its first phonebook
    // has version 1.
    Phone &phone = m_phones[deviceId];
    phone = {phone.version + 1, true, contacts};
    notify(Table, table(), DSI::RESULT_DATA_OK);
}

void PhonebookComponent::disconnectPhone(quint64 deviceId)
{
    Phone &phone = m_phones[deviceId];
    // The entry stays in the table as offline and keeps its version, so the numbering goes on when
    // the phone returns: version 1 is followed by 2, not by 1 again.
    phone = {phone.version, false, {}};
    notify(Table, table(), DSI::RESULT_DATA_OK);
}

QByteArray PhonebookComponent::fileOf(const QVector<Contact> &contacts)
{
    QByteArray content;
    QDataStream stream(&content, QIODevice::WriteOnly);
    // The byte order has to be set before the first write, because QDataStream is big-endian by
    // default. It applies to the lengths of the texts too.
    stream.setByteOrder(QDataStream::LittleEndian);
    stream << FileMagic;
    // The number of contacts is not written, so a reader goes on to the end of the file or uses
    // the count in the descriptor from createFile(). Within a contact the cities come before the
    // numbers, unlike in the struct.
    for (const Contact &contact : contacts) {
        stream << contact.id;
        writeText(stream, contact.firstName);
        writeText(stream, contact.lastName);
        stream << qint32(contact.cities.size());
        for (const QString &city : contact.cities)
            writeText(stream, city);
        stream << qint32(contact.numbers.size());
        for (const Number &number : contact.numbers) {
            stream << number.type;
            writeText(stream, number.number);
        }
    }
    return content;
}

void PhonebookComponent::receive(const DsiMessage &message)
{
    CDSIIStream request(message);
    if (message.id == Table)
        respond(message, Table, table(), DSI::RESULT_DATA_OK);
    else if (message.id == CreateFile)
        respond(message, FileCreated, createFile(request));
    else if (message.id == ValidateIds)
        respond(message, IdsValidated, validateIds(request));
}

QByteArray PhonebookComponent::table() const
{
    CDSIOStream stream;
    stream << qint32(m_phones.size());
    // The map is sorted by key, so the phones are listed by ascending device id, offline ones
    // included.
    for (auto phone = m_phones.cbegin(); phone != m_phones.cend(); ++phone)
        stream << phone.key() << phone->version << phone->isOnline;
    return stream.message().payload;
}

QByteArray PhonebookComponent::createFile(CDSIIStream &request) const
{
    quint64 deviceId = 0;
    CQZString path;
    request >> deviceId >> path;
    // An unknown id yields a default phone, which is offline. It therefore gets the same reply as
    // a disconnected one, and no file is written.
    const Phone phone = m_phones.value(deviceId);
    if (!phone.isOnline)
        return dsiPayload(CQZString("0x0 00 0x0"));

    writeFile(QString::fromUtf8(path.bytes()), fileOf(phone.contacts));
    // The count is hexadecimal: 3 contacts give "0x3 10 0x0", and 26 give "0x1a 10 0x0".
    const QByteArray descriptor = "0x" + QByteArray::number(phone.contacts.size(), 16) + " 10 0x0";
    return dsiPayload(CQZString(descriptor.constData()));
}

/// An id that no phone holds any more comes back as 0.
QByteArray PhonebookComponent::validateIds(CDSIIStream &request) const
{
    QVector<quint64> ids;
    // The reply keeps the order and number of the ids asked for: if 1 and 3 are held, then 1, 9, 3
    // comes back as 1, 0, 3. The text is read only to get to the next id.
    request.readCounted([&] {
        quint64 id = 0;
        CQZString text;
        request >> id >> text;
        ids.append(holdsContact(id) ? id : 0);
    });

    CDSIOStream stream;
    stream << qint32(ids.size());
    for (const quint64 id : qAsConst(ids))
        stream << quint32(0) << id;
    return stream.message().payload;
}

bool PhonebookComponent::holdsContact(quint64 id) const
{
    // The search covers all phones, not one device. Disconnecting a phone empties its contacts, so
    // its ids stop being found unless another phone has them.
    for (const Phone &phone : m_phones) {
        for (const Contact &contact : phone.contacts) {
            if (quint64(contact.id) == id)
                return true;
        }
    }
    return false;
}

} // namespace sim
