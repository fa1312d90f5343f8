/*
 * Turns the JSON list of hotlines into contacts and keeps them in a map by id, which the look-ups
 * read. generateContactList() first builds a new map and puts it in place of the old one only if
 * the two differ, so hotlinesAvailable() is emitted for real changes and not for each reading of
 * the file.
 */
#include "services/hotlineservice.h"

#include "platform/io/fileroot.h"
#include "platform/io/jsonfile.h"
#include "platform/io/log.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

constexpr char HotlineFile[] = "/mnt/share/speech/hotlines.json";
constexpr int FirstId = 60000;
// The last id is 60000 + 5534 = 65534, which still fits a quint16; entries beyond the limit are
// ignored.
constexpr int MaxHotlines = 5535;
constexpr int HotlineType = 0;

/// A contact's id comes from its place in the list; the "id" of the file only has to be there.
QMap<quint16, PimContact> contactsOf(const QJsonArray &hotlines, const char *signature)
{
    QMap<quint16, PimContact> contacts;
    for (int index = 0; index < qMin(hotlines.size(), MaxHotlines); ++index) {
        const QJsonObject hotline = hotlines.at(index).toObject();
        const QJsonValue name = hotline.value("name");
        const QJsonValue number = hotline.value("phoneNumber");
        if (!name.isString() || !number.isString() || !hotline.value("id").isDouble()) {
            kivWarningIn(signature) << "Invalid format:" << hotline;
            continue;
        }
        // Skipped entries use up their number too: if the second of three is invalid, the others
        // get 60000 and 60002.
        const auto id = quint16(FirstId + index);
        contacts.insert(id, {id, name.toString(), {}, {{number.toString(), HotlineType}}, {}});
    }
    return contacts;
}

} // namespace

HotlineService::HotlineService()
{
    kivDebug();
}

HotlineService::~HotlineService()
{
    kivDebug();
}

QList<PimContact> HotlineService::contactList() const
{
    return m_contacts.values();
}

PimContact HotlineService::contactById(quint16 id) const
{
    return m_contacts.value(id);
}

bool HotlineService::isValidContactId(quint16 id) const
{
    return m_contacts.contains(id);
}

void HotlineService::generateContactList()
{
    kivDebug();
    const QJsonDocument document = JsonFile::loadDocument(kiv::rootedPath(HotlineFile));
    if (!document.isArray()) {
        kivWarning() << "Invalid format.";
        return;
    }

    QMap<quint16, PimContact> contacts = contactsOf(document.array(), Q_FUNC_INFO);
    // An empty array is a valid list: it clears the contacts, and this is signalled if there were
    // any.
    if (contacts == m_contacts)
        return;

    m_contacts = std::move(contacts);
    kivDebug() << m_contacts.size() << "hotlines have been cached.";
    emit hotlinesAvailable(true);
}
