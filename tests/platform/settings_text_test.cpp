/*
 * Checks how single setting items are read and written by functions that share one current text
 * instead of taking a handle. A read starts with settext_begin_read, which normalises the item,
 * and the calls after it consume it from left to right. A write starts with settext_begin_write on
 * the caller's buffer, to which the put functions append.
 */
#include "platform/settings_text.h"

#include <gtest/gtest.h>

#include <optional>

namespace tav {
namespace {

// The value 6 has two names; writing it takes the first.
constexpr SettingName kNames[] = {{6, "Paper Size"}, {-1, "Default"}, {6, "Alias"}};

// Blanks and lower case survive inside quotes, where a doubled quote gives one and a semicolon
// starts no remark. The limit of 255 characters applies after trailing blanks are dropped.
TEST(SettingsText, ItemsAreNormalised) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"paper size =\t1, 2 ; remark \"\r\n", "PAPERSIZE=1,2"},
        {R"(n = "a ""b"";c" d)", R"(N=a "b";cD)"},
        {R"(n="")", "N="},
        {R"(n="open)", std::nullopt},
        {std::string(255, 'X') + "  ", std::string(255, 'X')},
        {std::string(256, 'X'), std::nullopt},
    };
    for (const auto& [item, expected] : cases) {
        EXPECT_EQ(settext_begin_read(item) ? std::optional(settext_get_rest()) : std::nullopt, expected) << item;
    }
}

// Digits beyond the decimals are dropped, not rounded: 12.345 with two gives 1234. Missing ones
// count as zeros, so 214749 with four would be 2147490000, which is more than an int holds.
TEST(SettingsText, NumbersAreReadWithImpliedDecimals) {
    const struct {
        const char* text;
        int decimals;
        std::optional<int> value;
        const char* rest;
    } cases[] = {
        {"12.345", 2, 1234, ""},   {"7", 2, 700, ""},     {"-.5", 1, -5, ""},       {"ABC", 0, 0, "ABC"},
        {"1.2.3", 1, 12, ".3"},    {"5-3", 0, 5, "-3"},   {"\"+ 1 2\"", 0, 12, ""}, {"2147483647", 0, INT32_MAX, ""},
        {"2147483648", 0, {}, ""}, {"214749", 4, {}, ""}, {"1", 5, {}, ""},
    };
    for (const auto& [text, decimals, expected, rest] : cases) {
        ASSERT_TRUE(settext_begin_read(text));
        int value = 99;
        EXPECT_EQ(settext_get_fixed(value, decimals) ? std::optional(value) : std::nullopt, expected) << text;
        EXPECT_TRUE(!expected || settext_get_rest() == rest) << text;
    }
}

TEST(SettingsText, KeysAndWordsAreLookedUp) {
    int key = 0, word = 0, number = 0, flag = 0;
    ASSERT_TRUE(settext_begin_read("papersize = default, -3, 7"));
    // The calls depend on their order, as each match consumes its part. A refused settext_expect
    // consumes nothing, so the comma after -3 is still there for the next call.
    EXPECT_TRUE(settext_get_key(key, kNames) && settext_get_enum(word, kNames) && settext_expect(',') &&
                settext_get_enum(number, kNames) && !settext_expect('\0') && settext_expect(',') &&
                settext_get_bool(flag) && settext_expect('\0'));
    EXPECT_EQ(std::tie(key, word, number, flag), std::tuple(6, -1, -3, 1));

    for (const char* item : {"Paper Size", "=1", "Paper=1"}) {
        EXPECT_FALSE(settext_begin_read(item) && settext_get_key(key, kNames)) << item;
    }
    EXPECT_TRUE(settext_begin_read(" ; remark") && settext_get_key(key, kNames));
    EXPECT_EQ(key, kEmptySettingItem);
}

TEST(SettingsText, WritesWhatFits) {
    char text[64];
    settext_begin_write(text, sizeof text);
    EXPECT_TRUE(settext_put_key(6, kNames) && settext_put_enum(8, kNames) && settext_put_bool(1) &&
                settext_put_fixed(5, 2) && settext_put_quoted("a\"b") && settext_put_number(INT32_MIN));
    EXPECT_FALSE(settext_put_fixed(5, 5));
    EXPECT_STREQ(text, R"(Paper Size = 8Yes0.05"a""b"-2147483648)");

    // Four bytes hold three characters and the terminator. A plain text that does not fit is left
    // out whole, while a quoted one leaves its beginning behind.
    settext_begin_write(text, 4);
    EXPECT_FALSE(settext_put("abcd"));
    EXPECT_STREQ(text, "");
    EXPECT_FALSE(settext_put_quoted("abc"));
    EXPECT_STREQ(text, "\"ab");
}

}  // namespace
}  // namespace tav
