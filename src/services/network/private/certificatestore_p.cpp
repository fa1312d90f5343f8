/*
 * Collects CA certificates from an XML file at a fixed path into caCertificates. A file that is
 * missing or malformed is only logged and leaves the list as it was, so a caller can tell a
 * failure just by the absence of certificates.
 */
#include "services/network/private/certificatestore_p.h"

#include "platform/io/fileroot.h"
#include "platform/io/log.h"
#include "platform/io/regularfile.h"

#include <QDomDocument>

void CertificateStorePrivate::initialize()
{
    readCaCertificatesFromXmlFile(kiv::rootedPath("/mnt/share/conn/TeleApp/q2c_dax_cert.xml"));
}

void CertificateStorePrivate::readCaCertificatesFromXmlFile(const QString &path)
{
    kivDebug() << path;
    const auto content = kiv::readRegularFile(path);
    if (!content) {
        kivWarning() << "CA certificate XML file cannot be opened:" << path;
        return;
    }

    QDomDocument document;
    QString errorMessage;
    if (!document.setContent(*content, &errorMessage)) {
        kivWarning() << "CA certificate XML file" << path << "cannot be parsed:" << errorMessage;
        return;
    }

    const QDomNodeList elements = document.elementsByTagName("X509Certificate");
    for (int i = 0; i < elements.size(); ++i) {
        const QDomElement element = elements.at(i).toElement();
        // Yields each PEM certificate in the text, so one element may add several, or none.
        const auto certificates = QSslCertificate::fromData(element.text().toUtf8(), QSsl::Pem);
        if (certificates.isEmpty()) {
            kivWarning() << "Failed to parse SSL certificate:"
                         << element.attribute("Issuer", "Unknown Issuer")
                         << element.attribute("ValidTo", "Unknown ValidTo");
        }
        // Appends, so reading the file again would add its certificates twice. A bad element adds
        // nothing and does not stop the rest.
        caCertificates += certificates;
    }
    kivDebug() << caCertificates.size() << "CA certificates read from XML file";
}
