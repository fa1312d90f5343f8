#pragma once

#include <QSslCertificate>
#include <QSslKey>

namespace sim {

/// What a TLS server shows, and proves that it owns.
struct Identity
{
    QSslCertificate certificate;
    QSslKey key;
};

/// An authority with a fresh key, which never leaves the memory of this process.
class CertificateAuthority
{
public:
    enum Validity { Valid, Expired, NotYetValid };

    CertificateAuthority();

    QSslCertificate certificate() const { return m_identity.certificate; }
    Identity issue(const QByteArray &hostName, Validity validity = Valid) const;

    /// Writes the head unit's file of trusted authorities, with this one in it.
    void install() const;

private:
    const Identity m_identity;
};

} // namespace sim
