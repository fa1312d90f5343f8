#pragma once

#include "services/pimcontact.h"

#include <QMap>
#include <QObject>

/// Serves the downloaded service hotlines as contacts, so that the dialog can call one by its
/// name. Use it on its own thread.
class KIV_SERVICES_EXPORT HotlineService : public QObject
{
    Q_OBJECT

public:
    HotlineService();
    ~HotlineService() override;

    /// Every hotline, by ascending id. The ids run from 60000 to 65534, and may have gaps.
    QList<PimContact> contactList() const;
    /// The hotline with this id, or a contact whose id is 0.
    PimContact contactById(quint16 id) const;
    bool isValidContactId(quint16 id) const;

public Q_SLOTS:
    /// Reads the hotline file; invoke it whenever the downloader reports one. A file that is
    /// missing or holds no list leaves the contacts as they are.
    void generateContactList();

Q_SIGNALS:
    /// The contacts have changed.
    void hotlinesAvailable(bool needToUploadPhoneBook = true);

private:
    QMap<quint16, PimContact> m_contacts;
};
