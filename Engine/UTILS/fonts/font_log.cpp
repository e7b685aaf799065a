#include "UTILS/fonts/font_log.h"

#include <tav/diagnostics.h>

#include <tav/truetype.hpp>

void (*ttf_logline)(const char* format, ...) = nullptr;

namespace tav::truetype {

void Log(const std::string& text, std::source_location where) {
    constexpr int kLogModule = 17;
    constexpr const char* kName = "TT_Font";
    static const bool created = TavDiagCreateLogModule(kLogModule, kName);
    if (created) TavDiagLog(kLogModule, kName, static_cast<int>(where.line()), "%s", text.c_str());
}

}  // namespace tav::truetype
