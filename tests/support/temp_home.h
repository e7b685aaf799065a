// A home folder that a test may change, in a process of its own:
//
//     TEST(Scanner, StartsItsDriver) {
//         if (!EnterTempHome()) return;
//         InstallDouble("QVKEV.DLL");
//         const StartedLibrary library;
//         ...
//
// The home folder is wherever the library was loaded from, so the test is run again in a child process that loads it
// from a folder of links to all that the build has made. The child also has a temporary folder (TEMP and TMPDIR) and user
// configuration and data folders of its own, and may leave the library in any state.
#pragma once

#include <string>
#include <string_view>

namespace tav::test {

/// True in the child. In the parent, runs the child, fails the test if it fails there, and returns false.
[[nodiscard]] bool EnterTempHome();

/// The path of a file in the home folder; without a name, the folder with a trailing "/".
std::string HomePath(std::string_view name = {});

/// Puts a module of tests/doubles into the temporary home, by default under its own file name.
void InstallDouble(std::string_view fileName, std::string_view installedName = {});

void RemoveFromHome(std::string_view name);

}  // namespace tav::test
