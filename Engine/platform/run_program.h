// Runs a helper program to its end: by its full path, without a shell, and for a limited time.
#pragma once

#include <string>
#include <vector>

namespace tav {

enum class ProgramEnd { NotStarted, Succeeded, Failed };

/// A program that is still running at the time-out is killed, and has failed. A negative time-out is for ever.
/// `exitStatus`, where given, receives the status with which the program ended by itself; it stays as it was otherwise.
ProgramEnd RunProgram(const std::string& path, std::vector<std::string> arguments, int timeOutMs,
                      int* exitStatus = nullptr);

}  // namespace tav
