#include "simulator/coding/vehiclecoding.h"

#include "platform/io/fileroot.h"
#include "simulator/filetree.h"

namespace sim {

namespace {

constexpr char LibraryPath[] = "/opt/speech/lib/libKivCoding.so";

} // namespace

VehicleCoding::VehicleCoding()
{
    // A link, because the temporary folder may be on a file system that runs no code.
    QFile::link(KIV_CODING_LIBRARY, kiv::rootedPath(LibraryPath));
}

void VehicleCoding::set(Item item, unsigned int value)
{
    writeFile(QString("%1.%2").arg(LibraryPath).arg(item), QByteArray::number(value));
}

void VehicleCoding::setLongVin(const QByteArray &vin)
{
    writeFile(QString("%1.vin").arg(LibraryPath), vin);
}

} // namespace sim
