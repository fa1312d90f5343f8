#include "simulator/network/certificateauthority.h"

#include "simulator/filetree.h"

#include <QRandomGenerator>

#include <memory>

#include <openssl/pem.h>
#include <openssl/x509v3.h>

namespace sim {
namespace {

using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;
using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

constexpr long Day = 24 * 60 * 60;

Bio bioWith(const QByteArray &content = {})
{
    Bio bio(BIO_new(BIO_s_mem()), BIO_free);
    BIO_write(bio.get(), content.constData(), content.size());
    return bio;
}

QByteArray contentOf(const Bio &bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, int(size));
}

void addExtension(X509 *certificate, int id, const QByteArray &value)
{
    X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, nullptr, id, value.constData());
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

/// An unsigned certificate for the \a key that is valid for 30 days from \a firstDay on.
Certificate draft(const QByteArray &name, EVP_PKEY *key, int firstDay)
{
    Certificate certificate(X509_new(), X509_free);
    X509 *x509 = certificate.get();
    X509_set_version(x509, X509_VERSION_3);
    ASN1_INTEGER_set_uint64(X509_get_serialNumber(x509), QRandomGenerator::system()->generate64());
    X509_gmtime_adj(X509_getm_notBefore(x509), firstDay * Day);
    X509_gmtime_adj(X509_getm_notAfter(x509), (firstDay + 30) * Day);
    X509_NAME_add_entry_by_NID(X509_get_subject_name(x509), NID_commonName, MBSTRING_UTF8,
                               reinterpret_cast<const uchar *>(name.constData()), -1, -1, 0);
    X509_set_pubkey(x509, key);
    return certificate;
}

Identity sign(X509 *certificate, EVP_PKEY *key, X509 *issuer, EVP_PKEY *issuerKey)
{
    const Bio certificatePem = bioWith();
    const Bio keyPem = bioWith();
    if (!X509_set_issuer_name(certificate, X509_get_subject_name(issuer))
        || !X509_sign(certificate, issuerKey, EVP_sha256())
        || !PEM_write_bio_X509(certificatePem.get(), certificate)
        || !PEM_write_bio_PrivateKey(keyPem.get(), key, nullptr, nullptr, 0, nullptr, nullptr)) {
        qFatal("Cannot make a certificate");
    }
    return {QSslCertificate(contentOf(certificatePem)), QSslKey(contentOf(keyPem), QSsl::Ec)};
}

// Elliptic curves, because making an RSA key takes seconds under emulation.
Key newKey()
{
    return Key(EVP_EC_gen("P-256"), EVP_PKEY_free);
}

Identity newAuthority()
{
    const QByteArray name =
        "Simulated authority " + QByteArray::number(QRandomGenerator::system()->generate());
    const Key key = newKey();
    const Certificate certificate = draft(name, key.get(), -1);
    addExtension(certificate.get(), NID_basic_constraints, "critical,CA:TRUE");
    return sign(certificate.get(), key.get(), certificate.get(), key.get());
}

} // namespace

CertificateAuthority::CertificateAuthority()
    : m_identity(newAuthority())
{
}

Identity CertificateAuthority::issue(const QByteArray &hostName, Validity validity) const
{
    const int firstDay = validity == Expired ? -40 : validity == NotYetValid ? 10 : -1;
    const Key key = newKey();
    const Certificate certificate = draft(hostName, key.get(), firstDay);
    addExtension(certificate.get(), NID_subject_alt_name, "DNS:" + hostName);

    const Bio ownPem = bioWith(m_identity.key.toPem());
    const Key ownKey(PEM_read_bio_PrivateKey(ownPem.get(), nullptr, nullptr, nullptr),
                     EVP_PKEY_free);
    auto *ownCertificate = static_cast<X509 *>(m_identity.certificate.handle());
    return sign(certificate.get(), key.get(), ownCertificate, ownKey.get());
}

void CertificateAuthority::install() const
{
    writeFile("/mnt/share/conn/TeleApp/q2c_dax_cert.xml",
              "<Certificates><X509Certificate>" + certificate().toPem()
                  + "</X509Certificate></Certificates>");
}

} // namespace sim
