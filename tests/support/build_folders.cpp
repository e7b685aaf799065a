/*
 * Joins root paths, which the build must define as string literals, with fixed subfolders at
 * compile time.
 */
#include "support/build_folders.h"

namespace tav::test {

std::string BuiltHomeFolder() { return TAV_BUILD_FOLDER "/lib"; }
std::string BuiltDoublesFolder() { return TAV_BUILD_FOLDER "/doubles"; }
std::string BuiltProgramsFolder() { return TAV_BUILD_FOLDER "/bin"; }
std::string SourceFolder() { return TAV_SOURCE_FOLDER; }

}  // namespace tav::test
