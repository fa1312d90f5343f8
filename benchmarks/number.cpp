/*
 * Measures how fast PimService finds the contact who belongs to a phone number, against a search
 * through all contacts with a regular expression. A simulated phonebook is loaded into the service
 * first, and the reference searches the contacts that the service returns. Both sides look for the
 * last contact's first number in another spelling, and must find that contact alone.
 */
#include "benchmarks/subjects.h"
#include "platform/dsi/dsiservicemanager.h"
#include "services/dsi/dsidynvocabpimclient.h"
#include "services/pimservice.h"
#include "simulator/dsi/phonebookcomponent.h"
#include "support/kivtest.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace bench {
namespace {

constexpr int Rounds = 201;
constexpr int Contacts = 5000;
constexpr quint64 Phone = 1;

/// Each contact has one to three numbers, written in the usual ways.
QVector<sim::PhonebookComponent::Contact> phonebook()
{
    const QString spellings[] = {"+49 (0)89 %1-%2", "0171 %1%2", "030/%1 %2"};
    // The fixed default seed gives the same phonebook in each run, so whether a number is unique
    // does not change from run to run.
    QRandomGenerator random;
    QVector<sim::PhonebookComponent::Contact> contacts;
    for (int id = 1; id <= Contacts; ++id) {
        contacts.append({id, "First", "Last " + QString::number(id)});
        // Contact 3 gets one number, contact 4 two and contact 5 three. The first is always in the
        // international spelling, on which number() relies.
        for (int type = 0; type <= id % 3; ++type) {
            // The first arg() fills %1 and leaves %2 to the second. The upper bound is exclusive,
            // so both parts have four digits.
            const QString start = spellings[type].arg(random.bounded(1000, 10'000));
            contacts.last().numbers.append({start.arg(random.bounded(1000, 10'000)), type});
        }
    }
    return contacts;
}

// Reduces numbers to their digits from 1 to 9 and compares the ends. "+49 (0)89 1203-4567" becomes
// 49891234567 and "089 1203-4567" becomes 891234567, with which the first ends. Either may be the
// longer one, as the country code can be missing on both sides.
QList<PimContact> findByExpression(const QList<PimContact> &contacts, QString wanted)
{
    // Static, so that the expression is built once, during the warm-up.
    static const QRegularExpression insignificant("[^1-9]+");
    wanted.remove(insignificant);
    const auto matches = [&wanted](const PimPhoneNumber &entry) {
        // remove() changes the string in place, so it works on a copy.
        const QString digits = QString(entry.number).remove(insignificant);
        return digits.endsWith(wanted) || wanted.endsWith(digits);
    };

    QList<PimContact> found;
    for (const PimContact &contact : contacts) {
        if (std::any_of(contact.phoneNumbers.begin(), contact.phoneNumbers.end(), matches))
            found.append(contact);
    }
    return found;
}

} // namespace

Result number()
{
    sim::DsiNetwork network;
    sim::PhonebookComponent component(network);
    PimService service;
    test::Registered<DsiDynVocabPimClient> client;
    // Connected before the phonebook is set, because its change is what makes the service load the
    // contacts.
    QObject::connect(&service, &PimService::deviceDataChanged, &service,
                     &PimService::loadDeviceData);
    DsiServiceManager::instance()->add(&client);
    component.setPhonebook(Phone, phonebook());
    test::settle();

    const QList<PimContact> contacts = service.contactsByDeviceId(Phone);
    require(contacts.size() == Contacts, "the phonebook is loaded");
    const PimContact caller = contacts.last();
    // Turns "+49 (0)89 1234-5678" into "089 1234-5678", so that comparing the text as it stands
    // would find nothing.
    const QString wanted = QString(caller.phoneNumbers.first().number).replace("+49 (0)", "0");

    // The result is kept outside the timed work, so that comparing contacts does not count.
    const auto find = [&](auto finder) {
        QList<PimContact> found;
        const Cost cost = timed([&] { found = finder(); });
        require(found == QList{caller}, "the caller is found, and nobody else");
        return cost;
    };
    return compare(
        Rounds, [&] { return find([&] { return service.contactsByPhoneNumber(wanted); }); },
        [&] { return find([&] { return findByExpression(contacts, wanted); }); });
}

} // namespace bench
