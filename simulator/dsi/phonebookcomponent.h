#pragma once

#include "simulator/dsi/dsicomponent.h"

#include <QMap>
#include <QStringList>

namespace sim {

/// The component that holds the phones' phonebooks, and writes one to a file on request. It
/// starts without a phone.
class PhonebookComponent : public DsiComponent
{
public:
    struct Number
    {
        QString number;
        qint32 type = 0;
    };

    struct Contact
    {
        qint32 id = 0;
        QString firstName;
        QString lastName;
        QVector<Number> numbers = {};
        QStringList cities = {};
    };

    explicit PhonebookComponent(DsiNetwork &network);

    /// Connects a phone, or gives a connected one a new version of its phonebook.
    void setPhonebook(quint64 deviceId, const QVector<Contact> &contacts);
    void disconnectPhone(quint64 deviceId);

    /// The content of the file that holds \a contacts.
    static QByteArray fileOf(const QVector<Contact> &contacts);

private:
    struct Phone
    {
        quint64 version = 0;
        bool isOnline = false;
        QVector<Contact> contacts;
    };

    void receive(const DsiMessage &message) override;
    QByteArray table() const;
    QByteArray createFile(CDSIIStream &request) const;
    QByteArray validateIds(CDSIIStream &request) const;
    bool holdsContact(quint64 id) const;

    QMap<quint64, Phone> m_phones;
};

} // namespace sim
