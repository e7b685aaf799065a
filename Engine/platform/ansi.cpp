#include "platform/ansi.h"

#include <algorithm>

namespace tav {
namespace {

/// The code page differs from Latin-1 only in this block. Its five unused codes stand for themselves.
constexpr unsigned kBlockStart = 0x80;
constexpr std::u16string_view kBlock = u"€\x81‚ƒ„…†‡ˆ‰Š‹Œ\x8DŽ\x8F\x90‘’“”•–—˜™š›œ\x9DžŸ";
static_assert(kBlock.size() == 32);

char16_t ToWide(unsigned char code) { return code - kBlockStart < kBlock.size() ? kBlock[code - kBlockStart] : code; }

char ToAnsi(char16_t character) {
    const auto lowByte = static_cast<unsigned char>(character);
    if (ToWide(lowByte) == character) return static_cast<char>(lowByte);
    const size_t place = kBlock.find(character);
    return place == std::u16string_view::npos ? '?' : static_cast<char>(kBlockStart + place);
}

}  // namespace

std::u16string AnsiToWide(std::string_view text) {
    std::u16string wide(text.size(), 0);
    std::ranges::transform(text, wide.begin(), ToWide);
    return wide;
}

std::string WideToAnsi(std::u16string_view text) {
    std::string ansi(text.size(), 0);
    std::ranges::transform(text, ansi.begin(), ToAnsi);
    return ansi;
}

}  // namespace tav
