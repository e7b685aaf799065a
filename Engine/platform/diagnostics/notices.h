// Debugger output and message boxes. The library has no windows of its own, so both go to a replaceable sink.
#pragma once

#include <tav/diagnostics.h>

namespace tav {

void ShowNotice(TAV_NOTICE_KIND kind, const char* caption, const char* text);

}  // namespace tav
