/*
 * Holds the CA certificates on behalf of its owner; the list is empty until initialize() has read
 * them.
 */
#pragma once

#include <QSslCertificate>

class CertificateStore;

class CertificateStorePrivate
{
public:
    explicit CertificateStorePrivate(CertificateStore *owner)
        : q(owner)
    {
    }

    void initialize();

    CertificateStore *const q;
    QList<QSslCertificate> caCertificates;

private:
    void readCaCertificatesFromXmlFile(const QString &path);
};
