// A hash that is the same in every build of every process, for what is stored in files or shared between processes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tav {

/// FNV-1a of 64 bits.
constexpr uint64_t StableHash(std::span<const unsigned char> bytes) {
    uint64_t hash = 0xcbf29ce484222325;
    for (const unsigned char byte : bytes) hash = (hash ^ byte) * 0x100000001b3;
    return hash;
}

inline uint64_t StableHash(std::string_view text) {
    return StableHash({reinterpret_cast<const unsigned char*>(text.data()), text.size()});
}

}  // namespace tav
