// An input is the file in which the phonebook component hands a phone's contacts over.

#include "fuzz/dsiremote.h"
#include "fuzz/fuzzer.h"
#include "services/dsi/dsidynvocabpimclient.h"
#include "services/pimservice.h"
#include "simulator/dsi/phonebookcomponent.h"

namespace {

// The number in FilePath is that of Phone, so the two have to change together.
constexpr quint64 Phone = 1;
constexpr char FilePath[] = "/dev/shmem/pim_1.data";

struct Rig
{
    // The client has settled before the component tells it about the phone, and the phone is known
    // before load() asks for its data.
    Rig()
    {
        DsiServiceManager::instance()->add(&client);
        test::settle();
        constexpr quint32 Table = DSI::FirstAttributeId;
        component.notify(Table, sim::dsiPayload(qint32(1), Phone, quint64(1), true));
        test::settle();
    }

    // The order matters: the request goes out first, then the file is written, and only then does
    // the answer announce it. The answer so meets an open request, and the file is there when it
    // is read.
    void load(const QByteArray &file)
    {
        service.loadDeviceData(Phone);
        test::settle();
        sim::writeFile(FilePath, file);
        constexpr quint32 FileCreated = DSI::FirstResponseId;
        component.answer(FileCreated, sim::dsiPayload(CQZString("0x1 10 0x0")));
        test::settle();
    }

    sim::DsiNetwork network;
    fuzz::DsiRemote component{network, "DSpeechOrvPimDynVocab"};
    test::Registered<DsiDynVocabPimClient> client;
    PimService service;
};

void checkFindable(const PimService &service, const PimContact &contact)
{
    test::printed(contact);
    KIV_REQUIRE(service.contactsByName(contact.firstName, contact.lastName).contains(contact));
    if (contact.phoneNumbers.isEmpty())
        return;

    // A number of the type NotFound is never found.
    const PimPhoneNumber &first = contact.phoneNumbers.first();
    // With a number listed twice, as type 1 and then as type 2, phoneType() has to give 1.
    KIV_REQUIRE(contact.phoneType(first.number) == first.type);
    KIV_REQUIRE(service.contactsByPhoneNumber(first.number).contains(contact)
                == (first.type != PimPhoneNumber::NotFound));
}

} // namespace

void fuzz::feed(const QByteArray &input)
{
    Rig rig;
    const QSignalSpy loaded(&rig.service, &PimService::deviceDataLoaded);
    rig.load(input);
    // Even an empty or broken file has to end in exactly one signal, and the file must be gone.
    KIV_REQUIRE(loaded.size() == 1 && !sim::fileExists(FilePath));

    const QList<PimContact> contacts = rig.service.contactsByDeviceId(Phone);
    int previousId = -1;
    for (const PimContact &contact : contacts) {
        // exchange() stores the new id and returns the one before. Ids must rise strictly, from 0
        // or more, so a duplicate fails; the seed's 2, 1, 3 have to come out as 1, 2, 3.
        KIV_REQUIRE(std::exchange(previousId, contact.id) < contact.id);
        KIV_REQUIRE(rig.service.contactById(contact.id) == contact);
    }
    if (!contacts.isEmpty())
        checkFindable(rig.service, contacts.constLast());
}

QByteArrayList fuzz::seeds()
{
    // The ids are out of order, two contacts share a first name, one has no number, and one line
    // is spelled both as +49 30 1234 and as 030 1234.
    return {sim::PhonebookComponent::fileOf({
        {2, "Jörg", "Beck", {{"+49 30 1234", 1}, {"0170/55", 2}}, {"Ulm", "Köln"}},
        {1, "Ada", "", {{"030 1234", 3}}},
        {3, "Ada", ""},
    })};
}
