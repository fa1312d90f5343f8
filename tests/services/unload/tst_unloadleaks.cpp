// A process that has Qt, but neither the platform nor the library, loads the host ten times,
// starts it and unloads it, and the platform and the library with it. It runs under valgrind,
// which counts what the rounds have lost: an unloaded library leaves no block behind.

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

#include <dlfcn.h>

namespace {

constexpr int Rounds = 10;

bool isLoaded(const char *library)
{
    void *handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    const QCoreApplication application(argc, argv);
    const QTemporaryDir files;
    for (int round = 1; round <= Rounds; ++round) {
        void *plugin = dlopen(KIV_UNLOAD_HOST, RTLD_NOW | RTLD_LOCAL);
        // The host knows no other root; the platform, loaded with it, does.
        const auto setFileRoot = reinterpret_cast<void (*)(const QString &)>(
            plugin ? dlsym(plugin, "_ZN3kiv11setFileRootERK7QString") : nullptr);
        const auto start =
            reinterpret_cast<void (*)(quint16)>(plugin ? dlsym(plugin, "startHost") : nullptr);
        if (!setFileRoot || !start) {
            std::fprintf(stderr, "The host cannot be started: %s\n", dlerror());
            return EXIT_FAILURE;
        }
        setFileRoot(files.path());
        start(0);
        dlclose(plugin);

        for (const char *library : {KIV_SERVICES_SONAME, KIV_PLATFORM_SONAME}) {
            if (isLoaded(library)) {
                std::fprintf(stderr, "%s stays loaded after round %d\n", library, round);
                return EXIT_FAILURE;
            }
        }
    }
    return EXIT_SUCCESS;
}
