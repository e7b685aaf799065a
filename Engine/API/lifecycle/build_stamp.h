// The date and time of the build, such as "Mar  5 2026 14:03:09".
#pragma once

namespace tav {

const char* BuildStamp();

}  // namespace tav
