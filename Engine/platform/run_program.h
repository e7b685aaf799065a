// Runs a helper program to its end: by its full path, without a shell, and for a limited time.
#pragma once

#include <string>
#include <vector>

namespace tav {

enum class ProgramEnd { NotStarted, Succeeded, Failed };

/// A program that is still running at the time-out is killed, and has failed. A negative time-out is for ever.
/// `exitStatus`, where given, receives the status with which the program ended by itself; it stays as it was otherwise.
/// `errorOutput`, where given, receives what the program wrote to its standard error, up to kMostErrorOutput bytes;
/// otherwise the program writes to the caller's.
ProgramEnd RunProgram(const std::string& path, std::vector<std::string> arguments, int timeOutMs,
                      int* exitStatus = nullptr, std::string* errorOutput = nullptr);

constexpr size_t kMostErrorOutput = 64 * 1024;

}  // namespace tav
