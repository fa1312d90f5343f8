#pragma once

#include "services/pimcontact.h"

/// The contacts of one phone. Copies share their data.
class Phonebook
{
public:
    /// Reads and deletes the file at the head unit's fixed \a path. Of a damaged file, the
    /// contacts before the damage are kept. Logs under the \a signature of the load.
    static Phonebook takeFile(const QString &path, const char *signature);

    /// By ascending id.
    const QList<PimContact> &contacts() const { return m_contacts; }
    /// The contact with this id, or null.
    const PimContact *find(quint16 id) const;

    void setBluetoothAddress(const QByteArray &address);

private:
    QList<PimContact> m_contacts;
};
