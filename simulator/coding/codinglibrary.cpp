// The vehicle coding library. It is unloaded after every request, so its values are kept in files
// beside it, which sim::VehicleCoding writes.

#include <dlfcn.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

std::ifstream openItem(const std::string &name)
{
    Dl_info library{};
    dladdr(reinterpret_cast<void *>(&openItem), &library);
    return std::ifstream(std::string(library.dli_fname) + '.' + name, std::ios::binary);
}

} // namespace

extern "C" int get_coding(int flag, unsigned int *value)
{
    // Not std::to_string(): it brings a unique symbol, which would keep the library loaded.
    char name[16];
    std::snprintf(name, sizeof name, "%d", flag);
    return !(openItem(name) >> *value).fail();
}

extern "C" int get_long_vin(char *vin)
{
    constexpr int VinSize = 17;
    return openItem("vin").read(vin, VinSize).gcount() > 0;
}
