#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace test {

/// Ends the test program with \a what unless this object is gone within \a seconds: for a call
/// that, when it fails, would not return at all.
class Deadline
{
    Q_DISABLE_COPY(Deadline)

public:
    Deadline(const char *what, int seconds = 5);
    ~Deadline();

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_watchdog;
};

} // namespace test
