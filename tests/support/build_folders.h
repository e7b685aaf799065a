// Where the tests find what the build has made.
#pragma once

#include <string>

namespace tav::test {

std::string BuiltHomeFolder();     ///< The library, its shipped modules and their data.
std::string BuiltDoublesFolder();  ///< The modules that exist for tests only.
std::string BuiltProgramsFolder();
std::string SourceFolder();

}  // namespace tav::test
