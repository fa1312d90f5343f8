/*
 * Lowers the soft limit on file size and ignores SIGXFSZ, which would otherwise kill the process,
 * so that a write beyond the limit fails with an error instead.
 */
#include "support/fulldisk.h"

#include <csignal>

namespace test {

FullDisk::FullDisk(int bytesPerFile)
    : m_previousHandler(std::signal(SIGXFSZ, SIG_IGN))
{
    getrlimit(RLIMIT_FSIZE, &m_previousLimit);
    const rlimit limit = {rlim_t(bytesPerFile), m_previousLimit.rlim_max};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        qFatal("Cannot limit the size of files");
}

FullDisk::~FullDisk()
{
    setrlimit(RLIMIT_FSIZE, &m_previousLimit);
    std::signal(SIGXFSZ, m_previousHandler);
}

} // namespace test
