#pragma once

#include "platform/dsi/dsiclient.h"

namespace DSYSPersistencyTypes {

enum EScope : quint32 { SCOPE_NONE = 0, SCOPE_VEHICLE = 4 };

/// What the component wants of its clients. Each is answered with requestStoreData().
enum ESignal : quint32 {
    SIGNAL_STORE = 1, ///< All their packs.
    SIGNAL_CLEAR = 2, ///< An empty list.
};

} // namespace DSYSPersistencyTypes

namespace DSYSPersistency {

enum UpdateIdEnum : quint32 {
    UPD_ID_informationReceiveData = DSI::FirstResponseId,
    UPD_ID_informationReceiveSignal = DSI::FirstResponseId + 1,
};

/// One stored record. The component does not look into its data.
struct Pack
{
    quint32 number = 0;
    quint32 scope = DSYSPersistencyTypes::SCOPE_NONE;
    quint16 version = 0;
    quint16 flags = 0;
    CQZString name;
    quint32 timestamp = 0;
    quint32 checksum = 0;
    CQZBuffer data;
};

} // namespace DSYSPersistency

/// The client end of the head unit's persistency component. A request returns its handle, or
/// DSI::NoHandle when the client is not connected.
class KIV_PLATFORM_EXPORT CDSYSPersistencyDSIProxy : public CDSIClient
{
protected:
    explicit CDSYSPersistencyDSIProxy(const char *interfaceName);

    /// Logs in for the informations \a ids. The component then delivers what it has stored.
    int registerLogin(const TQZVector<DSYSPersistency::UpdateIdEnum> &ids, const CQZString &domain,
                      const CQZString &application);
    virtual void registerLoginFailed(DSI::ResultType) {}

    int unregisterLogin(int loginHandle);

    /// Answers the signal that came with \a handle; \a packs replace all that is stored.
    int requestStoreData(unsigned int handle, DSYSPersistencyTypes::EScope scope,
                         const TQZVector<DSYSPersistency::Pack> &packs);
    virtual void requestStoreDataFailed(DSI::ResultType) {}

    /// A message was marked as invalid, is of an unknown kind, or ends early.
    virtual void responseInvalid(DSYSPersistency::UpdateIdEnum) {}
    virtual void informationReceiveData(unsigned int /*handle*/, DSYSPersistencyTypes::EScope,
                                        const TQZVector<DSYSPersistency::Pack> &)
    {
    }
    virtual void informationReceiveSignal(unsigned int /*handle*/, DSYSPersistencyTypes::EScope,
                                          DSYSPersistencyTypes::ESignal)
    {
    }

private:
    void processResponse(CDSIIStream &stream) final;
    bool processInformation(CDSIIStream &stream);
};
