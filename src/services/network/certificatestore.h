#pragma once

#include "services/export.h"

#include <QObject>
#include <QSslCertificate>

#include <memory>

class CertificateStorePrivate;

/// The authorities that the online backend's certificates are verified against.
///
/// They are read once, at construction, from the file that the connectivity component provides.
/// What cannot be read is logged and left out.
class KIV_SERVICES_EXPORT CertificateStore : public QObject
{
    Q_OBJECT

public:
    CertificateStore();
    ~CertificateStore() override;

    /// In the order of the file.
    QList<QSslCertificate> caCertificates() const;
    bool isEmpty() const;

private:
    const std::unique_ptr<CertificateStorePrivate> d;
};
