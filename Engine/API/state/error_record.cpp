// The last error of the process. It needs no construction, so it serves before start-up and while the process ends.
#include <tav/kernel.h>

#include <mutex>

#include "platform/text.h"

namespace {

constexpr int kMaxTextLength = 509;

struct ErrorRecord {
    std::mutex mutex;
    tagTAVERR code = TAV_OK;
    int value = 0;
    char text[kMaxTextLength + 1] = {};
};

constinit ErrorRecord lastError;

}  // namespace

tagTAVERR TavSetError(tagTAVERR code, int value, const char* text) {
    const std::lock_guard lock(lastError.mutex);
    lastError.code = code;
    lastError.value = value;
    if (text) tav::CopyTerminated(lastError.text, text);
    return code;
}

tagTAVERR TavGetLastError(int* value, char* text, int size) {
    const std::lock_guard lock(lastError.mutex);
    if (value) *value = lastError.value;
    tav::CopyAtMost(text, size, lastError.text);
    return lastError.code;
}
