/*
 * Runs a watchdog thread that ends the program through qFatal() when the time is up, unless the
 * destructor sets the flag under the mutex and wakes it first.
 */
#include "support/deadline.h"

#include <chrono>

namespace test {

Deadline::Deadline(const char *what, int seconds)
{
    m_watchdog = std::thread([this, what, seconds] {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_wake.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_done; }))
            qFatal("%s did not return within %d s", what, seconds);
    });
}

Deadline::~Deadline()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
    }
    m_wake.notify_one();
    m_watchdog.join();
}

} // namespace test
