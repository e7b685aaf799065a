/*
 * Gives the platform code its home paths, fault reset and thread settings from test state; the
 * settings are copied on the calling thread and set on whichever thread runs the returned
 * function.
 */
#include "platform/kernel_seams.h"

#include "platform/engine_call.h"
#include "platform/paths.h"
#include "platform/worker.h"
#include "support/temp_home.h"

namespace tav {

const std::string& HomeFolder() {
    static const std::string folder = test::HomePath();
    return folder;
}

std::string HomeFile(std::string_view name) { return test::HomePath(name); }

void api_reset_after_fault() { ++test::resetsAfterFault; }

std::function<void()> CaptureThreadSettings() {
    return [setting = test::threadSetting] { test::threadSetting = setting; };
}

}  // namespace tav
