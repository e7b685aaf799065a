// What a fuzz target defines, and what it can use. The library has been started when its functions are called.
#pragma once

#include <tav/errors.h>

#include <string>
#include <string_view>
#include <vector>

namespace tav::fuzz {

/// Hands one input to the reader, and uses what has been read as a client would.
void Consume(std::string_view input);

/// Sound inputs, from which a fuzzer starts.
std::vector<std::string> MakeSeeds();

/// A path in this process's temporary folder, at which there is no file.
std::string ScratchPath(std::string_view name);

/// The path of a file in that folder which holds the input.
std::string InputFile(std::string_view input, std::string_view name = "input");

/// Ends the process, which is how a fuzzer learns of a fault.
void Require(bool condition, const char* expectation);

/// Whether a call has succeeded. Bad input may be refused, but it must never get as far as the fault guard.
bool Succeeds(tagTAVERR result);

/// The content of the file at `path`, which a call has written with this result.
std::string WrittenFile(tagTAVERR result, const std::string& path);

}  // namespace tav::fuzz
