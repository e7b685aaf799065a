// What the bytes of the predefined 8-bit code pages stand for. Below 0x80 every page starts out as ASCII.
#pragma once

#include <tav/charcode.h>

#include <span>
#include <string_view>

namespace tav {

constexpr BYTE kUpperHalfStart = 0x80;

/// The characters of the bytes 0x80 to 0xFF, with kUnusedByte where the character table has none.
using UpperHalf = char16_t[128 + 1];
constexpr char16_t kUnusedByte = u' ';

/// Characters that are written with the byte of another, mostly a look-alike. kNoByte takes them out of the page.
struct StandIn {
    BYTE byte;
    std::u16string_view characters;
};
constexpr BYTE kNoByte = 0;

struct PageLayout {
    std::u16string_view upperHalf;
    std::span<const StandIn> standIns;
};

extern const PageLayout kPageLayouts[CHR_BIT8_PAGE_COUNT];

}  // namespace tav
