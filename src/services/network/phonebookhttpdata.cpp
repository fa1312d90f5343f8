/*
 * Turns the stored fields into one multipart request body, framed for chunked transfer coding.
 * Three parts go out in a fixed order: a JSON object made from a template on disk, the raw
 * phonebook, and a JSON object with the checksums. Each builder checks its own input and returns
 * false if something it needs is empty, so the setters have to run before
 * buildPhonebookMultiPart().
 */
#include "services/network/phonebookhttpdata.h"

#include "platform/io/fileroot.h"
#include "platform/io/log.h"
#include "platform/io/regularfile.h"
#include "services/network/private/httpsyntax_p.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr char TemplatePath[] = "/opt/speech/data/template.json";
constexpr char UserIdKey[] = "uId";
constexpr char LanguageKey[] = "language";
constexpr char DictionaryPart[] = "DictParameter";

// Two lower-case digits for each byte: the bytes 0x0A 0xFF become "0aff".
QString hexText(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

} // namespace

void PhonebookHttpData::setPhonebookData(const QByteArray &data)
{
    m_phonebookData = data;
}

void PhonebookHttpData::setUserId(const QByteArray &id)
{
    m_userId = id;
    kivDebug() << hexText(id);
}

bool PhonebookHttpData::isUserIdValid() const
{
    return !m_userId.isEmpty();
}

void PhonebookHttpData::setLanguage(const QByteArray &language)
{
    m_language = language;
}

void PhonebookHttpData::setBluetoothAddress(const QByteArray &address)
{
    m_bluetoothAddress = address;
}

void PhonebookHttpData::setChecksums(const QString &current, const QString &next)
{
    m_currentChecksum = current;
    m_newChecksum = next;
}

bool PhonebookHttpData::buildPhonebookMultiPart(QByteArray &out)
{
    // Parts and headers are kept in the object, so a second build has to start without those of
    // the first.
    clear();
    headers.values.insert("Transfer-Encoding", "chunked");
    headers.values.insert("Content-Type", "multipart/form-data; " + contentBoundary());
    out += headerToRawData();

    // The first part that fails ends the build. By then the header lines are already in out, which
    // is why it is of no use after false.
    if (!addRequestDataBlock() || !addPhoneDataBlock() || !addChecksumBlock())
        return false;
    out += partsToRawData();
    out += lastChunk();
    return true;
}

bool PhonebookHttpData::addRequestDataBlock()
{
    QByteArray data;
    if (!buildRequestDataBody(data))
        return false;
    parts.append({contentPartHeader("RequestData", {}), data});
    return true;
}

bool PhonebookHttpData::addPhoneDataBlock()
{
    // An empty phonebook counts as missing; it is not sent as an empty part.
    if (m_phonebookData.isEmpty())
        return false;
    parts.append({contentPartHeader(DictionaryPart, "DATA_BLOCK"), m_phonebookData});
    return true;
}

bool PhonebookHttpData::addChecksumBlock()
{
    QByteArray data;
    if (!buildChecksumBody(data))
        return false;
    parts.append({contentPartHeader(DictionaryPart, "UPLOAD_DONE"), data});
    return true;
}

bool PhonebookHttpData::buildRequestDataBody(QByteArray &out) const
{
    const QString path = kiv::rootedPath(TemplatePath);
    const auto content = kiv::readRegularFile(path);
    if (!content) {
        kivWarning() << "Failed to open the rawData:" << path;
        return false;
    }
    out = *content;
    if (out.isEmpty())
        return false;

    // Malformed JSON gives an empty object, which then fails the test for the keys below.
    QJsonObject request = QJsonDocument::fromJson(out).object();
    if (!request.contains(UserIdKey) || !isUserIdValid() || !request.contains(LanguageKey)
        || m_language.isEmpty()) {
        kivWarning() << "Failed to set valid user id or language";
        return false;
    }
    // Only values that the template already has are replaced. Its other members are sent on
    // unchanged.
    request[UserIdKey] = hexText(m_userId);
    request[LanguageKey] = QString::fromUtf8(m_language);
    out = QJsonDocument(request).toJson(QJsonDocument::Indented);
    return true;
}

bool PhonebookHttpData::buildChecksumBody(QByteArray &out) const
{
    if (m_currentChecksum.isEmpty() || m_newChecksum.isEmpty()) {
        kivWarning() << "Invalid checksum: " << m_currentChecksum << m_newChecksum;
        return false;
    }
    // The Bluetooth address is not checked: without one the id is an empty string.
    const QJsonObject checksums = {
        {"id", hexText(m_bluetoothAddress)}, {"structured_content_category", "contacts"},
        {"type", "structured_content"},      {"current_checksum", m_currentChecksum},
        {"new_checksum", m_newChecksum},     {"algorithm_id", "MD5"},
    };
    // The count of 1 matches the single DATA_BLOCK part that addPhoneDataBlock() appends.
    const QJsonObject body = {{"num_data_blocks", 1}, {"checksums", QJsonArray{checksums}}};
    out = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return true;
}

// One line end more than chunked coding needs; the backend may rely on it.
QByteArray PhonebookHttpData::lastChunk() const
{
    return sizeBlock(0) + kiv::HttpLineEnd;
}
