// What `global_log` reports during a test.
#pragma once

#include <tav/log.hpp>

#include <string>
#include <vector>

namespace tav::test {

class LogCapture {
public:
    struct Entry {
        int code;
        std::string message;
        bool operator==(const Entry&) const = default;
    };

    LogCapture() {
        entries.clear();
        global_log.set_callback([](int code, LOG_ACTION, const char* message) { entries.push_back({code, message}); });
    }
    ~LogCapture() { global_log.set_callback(nullptr); }

    static inline std::vector<Entry> entries;
};

/// The message that `work` throws; empty when it returns.
template <class Work>
std::string ThrownMessage(Work work) try {
    work();
    return {};
} catch (const char* message) {
    return message;
}

}  // namespace tav::test
