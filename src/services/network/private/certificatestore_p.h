#pragma once

#include <QSslCertificate>

class CertificateStorePrivate
{
public:
    void initialize();

    QList<QSslCertificate> caCertificates;

private:
    void readCaCertificatesFromXmlFile(const QString &path);
};
