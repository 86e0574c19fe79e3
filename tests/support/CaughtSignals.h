#pragma once
// The termination signals caught as the program catches them, for one scope: whatever the test
// was started with (a background job ignores SIGINT), they first get their default actions,
// and those the test had come back afterwards, with the first signal and the ending forgotten.

#include <csignal>
#include <functional>
#include <iterator>

#include "platform/Termination.h"

namespace support {

class CaughtSignals {
public:
    explicit CaughtSignals(std::function<void(int signal)> onSignal)
    {
        for (size_t i = 0; i < std::size(kSignals); ++i) {
            struct sigaction fallback {};
            fallback.sa_handler = SIG_DFL;
            ::sigaction(kSignals[i], &fallback, &m_before[i]);
        }
        platform::CatchTerminationSignals(std::move(onSignal));
    }
    ~CaughtSignals()
    {
        platform::ReleaseTerminationSignals();
        for (size_t i = 0; i < std::size(kSignals); ++i)
            ::sigaction(kSignals[i], &m_before[i], nullptr);
    }
    CaughtSignals(const CaughtSignals&) = delete;
    CaughtSignals& operator=(const CaughtSignals&) = delete;

private:
    static constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
    struct sigaction m_before[std::size(kSignals)] = {};
};

}  // namespace support
