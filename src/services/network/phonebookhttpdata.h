#pragma once

#include "services/export.h"
#include "services/network/httpmultipart.h"

#include <QString>

/// The body with which a phonebook is uploaded to the online recogniser: who asks, the phonebook,
/// and its checksums. Fill it through the setters, then call buildPhonebookMultiPart().
///
/// A plain value, usable on any thread.
class KIV_SERVICES_EXPORT PhonebookHttpData : public HttpMultiPart
{
public:
    /// \a data is sent as it is.
    void setPhonebookData(const QByteArray &data);
    /// \a id is raw bytes, and is sent as hexadecimal text.
    void setUserId(const QByteArray &id);
    bool isUserIdValid() const;
    void setLanguage(const QByteArray &language);
    /// \a address is raw bytes, and is sent as hexadecimal text.
    void setBluetoothAddress(const QByteArray &address);
    /// The MD5 sums of the phonebook that the backend holds, and of the one that is sent.
    void setChecksums(const QString &current, const QString &next);

    /// Appends to \a out all that follows the caller's request line and header lines: two more
    /// header lines, the blank line and the chunked body. False, and \a out is to be dropped, if
    /// anything but the Bluetooth address is missing, or /opt/speech/data/template.json is unfit.
    bool buildPhonebookMultiPart(QByteArray &out);

    // The steps of the above. Each add...() appends one part, unless it fails.
    bool addRequestDataBlock();
    bool addPhoneDataBlock();
    bool addChecksumBlock();
    bool buildRequestDataBody(QByteArray &out) const;
    bool buildChecksumBody(QByteArray &out) const;
    QByteArray lastChunk() const;

private:
    QByteArray m_phonebookData;
    QByteArray m_userId;
    QString m_currentChecksum;
    QString m_newChecksum;
    QByteArray m_bluetoothAddress;
    QByteArray m_language;
};
