// Flags are set right after a fault, when neither a lock nor the heap can be trusted: hence a fixed set of bits.
#include <tav/diagnostics.h>

#include <atomic>

namespace {

constexpr int kFlagCount = 65536;
constexpr int kFlagsPerWord = 64;

std::atomic<uint64_t> flagWords[kFlagCount / kFlagsPerWord];

bool IsFlag(int number) { return number >= 0 && number < kFlagCount; }
uint64_t BitOf(int number) { return uint64_t{1} << number % kFlagsPerWord; }

}  // namespace

void Tav2SetGPFFlag(int number) {
    if (IsFlag(number)) flagWords[number / kFlagsPerWord] |= BitOf(number);
}

int TavDiagIsFaultFlagSet(int number) { return IsFlag(number) && (flagWords[number / kFlagsPerWord] & BitOf(number)); }
