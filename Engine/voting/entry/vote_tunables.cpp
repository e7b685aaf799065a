#include "voting/entry/vote_tunables.h"

namespace tav {

INT_THRESHOLD PD_Checker_CP("PD_Checker_CP", 3);

namespace {

constexpr unsigned kPathBytes = 260;

// Nothing reads these two, but saved settings may name them.
ARRAY_THRESHOLD letterDumpPath("_save_lcsSPD", "", kPathBytes);
ARRAY_THRESHOLD textDumpPath("_save_txtSPD", "", kPathBytes);

}  // namespace
}  // namespace tav
