#include "services/network/certificatestore.h"

#include "services/network/private/certificatestore_p.h"

CertificateStore::CertificateStore()
    : d(std::make_unique<CertificateStorePrivate>(this))
{
    d->initialize();
}

CertificateStore::~CertificateStore() = default;

QList<QSslCertificate> CertificateStore::caCertificates() const
{
    return d->caCertificates;
}

bool CertificateStore::isEmpty() const
{
    return d->caCertificates.isEmpty();
}
