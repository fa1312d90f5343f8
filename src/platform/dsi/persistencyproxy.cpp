#include "platform/dsi/persistencyproxy.h"

using namespace DSYSPersistencyTypes;

namespace {

/// A request that fails comes back under its own id.
enum RequestId : quint32 { RegisterLogin = 0, UnregisterLogin = 1, StoreData = 2 };

} // namespace

namespace DSYSPersistency {

static CDSIOStream &operator<<(CDSIOStream &stream, UpdateIdEnum id)
{
    return stream << quint32(id);
}

static CDSIOStream &operator<<(CDSIOStream &stream, const Pack &pack)
{
    return stream << pack.number << pack.scope << pack.version << pack.flags << pack.name
                  << pack.timestamp << pack.checksum << pack.data;
}

/// The count is taken as unsigned, so that a negative one is an error and not an empty list.
static CDSIIStream &operator>>(CDSIIStream &stream, TQZVector<Pack> &packs)
{
    quint32 count = 0;
    for (stream >> count; count > 0 && !stream.hasError(); --count) {
        Pack pack;
        stream >> pack.number >> pack.scope >> pack.version >> pack.flags >> pack.name
            >> pack.timestamp >> pack.checksum >> pack.data;
        packs.append(pack);
    }
    return stream;
}

} // namespace DSYSPersistency

using namespace DSYSPersistency;

CDSYSPersistencyDSIProxy::CDSYSPersistencyDSIProxy(const char *interfaceName)
    : CDSIClient(interfaceName, "DSYSPersistency", 1, 0)
{
}

int CDSYSPersistencyDSIProxy::registerLogin(const TQZVector<UpdateIdEnum> &ids,
                                            const CQZString &domain, const CQZString &application)
{
    return sendRequest(DSI::REQUEST, RegisterLogin, ids, domain, application);
}

int CDSYSPersistencyDSIProxy::unregisterLogin(int loginHandle)
{
    return sendRequest(DSI::REQUEST, UnregisterLogin, qint32(loginHandle));
}

int CDSYSPersistencyDSIProxy::requestStoreData(unsigned int handle, EScope scope,
                                               const TQZVector<Pack> &packs)
{
    return sendRequest(DSI::REQUEST, StoreData, quint32(handle), quint32(scope), packs);
}

void CDSYSPersistencyDSIProxy::processResponse(CDSIIStream &stream)
{
    const bool failed = stream.result() != DSI::RESULT_OK;
    if (failed && stream.id() == RegisterLogin)
        registerLoginFailed(stream.result());
    else if (failed && stream.id() == StoreData)
        requestStoreDataFailed(stream.result());
    else if (failed || !processInformation(stream))
        responseInvalid(UpdateIdEnum(stream.id()));
}

/// Passes an information on only if it is whole: half a delivery would pass for all that is stored.
bool CDSYSPersistencyDSIProxy::processInformation(CDSIIStream &stream)
{
    quint32 handle = 0;
    quint32 scope = 0;
    stream >> handle >> scope;

    TQZVector<Pack> packs;
    quint32 signal = 0;
    if (stream.id() == UPD_ID_informationReceiveData && !(stream >> packs).hasError())
        informationReceiveData(handle, EScope(scope), packs);
    else if (stream.id() == UPD_ID_informationReceiveSignal && !(stream >> signal).hasError())
        informationReceiveSignal(handle, EScope(scope), ESignal(signal));
    else
        return false;
    return true;
}
