#pragma once

#include <QtGlobal>

#include <sys/resource.h>

namespace test {

/// While this object lives, no file of the process can grow beyond \a bytesPerFile. That goes for
/// a file that takes the test's output too, so keep the scope to the call under test.
class FullDisk
{
    Q_DISABLE_COPY(FullDisk)

public:
    explicit FullDisk(int bytesPerFile);
    ~FullDisk();

private:
    rlimit m_previousLimit = {};
    void (*m_previousHandler)(int);
};

} // namespace test
