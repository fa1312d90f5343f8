// The part of a host that links the library, as a plug-in: it creates, registers and starts every
// service, and leaves their end to the unloading of the library, as a host does that just exits.

#include "examples/host/host.h"

#include <memory>

namespace {

std::unique_ptr<Host> host;

} // namespace

extern "C" Q_DECL_EXPORT void startHost(quint16 recogniserPort)
{
    host = std::make_unique<Host>(recogniserPort);
    host->start();
}
