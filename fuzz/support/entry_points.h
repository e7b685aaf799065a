// The functions that libFuzzer, or the replay program in its place, calls.
#pragma once

#include <cstddef>
#include <cstdint>

/// Starts the library. With "--seeds=FOLDER" as the only argument, writes the target's seeds there and exits.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
