// What the tests of the character model share.
#pragma once

#include <gtest/gtest.h>
#include <tav/charset.h>

#include <array>
#include <memory>
#include <string>
#include <tav/charcode.hpp>

namespace tav::test {

/// Gives each test a character model of its own.
class CharacterModel : public testing::Test {
protected:
    // A failed assertion here skips the test body, but TearDown still runs, so ChrQuit is also
    // called after a failed ChrInit.
    void SetUp() override { ASSERT_EQ(ChrInit(), TAV_OK); }
    void TearDown() override { ChrQuit(); }
};

using Handle = std::unique_ptr<HCHR, decltype([](HCHR* handle) { HChrFree(handle); })>;
using LanguageFlags = std::array<int32_t, LANG_COUNT>;

inline LanguageFlags FlagsOf(std::initializer_list<int> languages) {
    LanguageFlags flags{};
    // The index is not checked: each language must lie from 0 to LANG_COUNT - 1. Naming one twice
    // changes nothing.
    for (const int language : languages) flags[language] = 1;
    return flags;
}

inline void EnableLanguages(std::initializer_list<int> languages) { ChrSetLanguages(FlagsOf(languages).data()); }

inline std::u16string Codes(std::u16string text) {
    // Units convert one by one, so the length stays the same.
    for (char16_t& value : text) value = U2I(value);
    return text;
}

inline std::u16string Text(std::u16string codes) {
    for (char16_t& value : codes) value = I2U(value);
    return codes;
}

}  // namespace tav::test
