#include "platform/settings_text.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "platform/text.h"

namespace tav {
namespace {

constexpr int kMaxDecimals = 4;
constexpr size_t kItemSize = 256;
constexpr char kQuote = '"';
constexpr std::string_view kWordDelimiters = ",;:&!@#$%-=()[]{}'\"\n\r";
constexpr SettingName kFlagNames[] = {{0, "No"}, {1, "Yes"}};

thread_local std::span<char> room;  // of the output, with the place of its terminator
thread_local char itemBuffer[kItemSize];
thread_local std::string_view unread;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool AreValidDecimals(int decimals) { return decimals >= 0 && decimals <= kMaxDecimals; }

bool settext_normalise(std::span<char> output, std::string_view text) {
    size_t length = 0;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == kQuote) {
            if (!quoted || !text.substr(i + 1).starts_with(kQuote)) {
                quoted = !quoted;
                continue;
            }
            ++i;
        } else if (!quoted) {
            if (c == ';') break;
            if (IsBlank(c) || c == '\r' || c == '\n') continue;
            c = ToAsciiUpper(c);
        }
        if (length + 1 >= output.size()) return false;
        output[length++] = c;
    }
    output[length] = '\0';
    return !quoted;
}

bool settext_names_match(std::string_view name, std::string_view text) {
    const auto withoutBlanks = [](std::string_view words) {
        std::string joined(words);
        std::erase_if(joined, IsBlank);
        return joined;
    };
    return EqualsIgnoringCase(withoutBlanks(name), withoutBlanks(text));
}

const SettingName* FindName(SettingNames names, std::string_view text) {
    const auto row =
        std::ranges::find_if(names, [&](const SettingName& r) { return settext_names_match(r.name, text); });
    return row == names.end() ? nullptr : &*row;
}

/// The word at the cursor, up to the first delimiter.
std::string_view NextWord() { return unread.substr(0, unread.find_first_of(kWordDelimiters)); }

/// A value that is no name and holds no digit, such as "-" or nothing, reads as the number 0.
bool IsStated(SettingNames names) {
    return FindName(names, NextWord()) || std::ranges::any_of(unread, IsAsciiDigit);
}

}  // namespace

bool settext_begin_write(char* buffer, int size) {
    room = {buffer, buffer ? static_cast<size_t>(std::max(size, 0)) : 0};
    return settext_put("");
}

bool settext_put(std::string_view text) {
    if (text.size() >= room.size()) return false;
    room = room.subspan(CopyTerminated(room.data(), room.size(), text));
    return true;
}

bool settext_put_quoted(std::string_view text) {
    const auto putCharacter = [](const char& c) { return settext_put(c == kQuote ? "\"\"" : std::string_view(&c, 1)); };
    return settext_put("\"") && std::ranges::all_of(text, putCharacter) && settext_put("\"");
}

bool settext_put_fixed(int value, int decimals) {
    if (!AreValidDecimals(decimals)) return false;
    std::string digits = std::to_string(std::abs(static_cast<int64_t>(value)));
    if (decimals > 0) {
        digits.insert(0, std::max<ptrdiff_t>(decimals + 1 - std::ssize(digits), 0), '0');
        digits.insert(digits.end() - decimals, '.');
    }
    return settext_put(value < 0 ? '-' + digits : digits);
}

bool settext_put_enum(int value, SettingNames names) {
    const auto row = std::ranges::find(names, value, &SettingName::value);
    return row == names.end() ? settext_put_number(value) : settext_put(row->name);
}

bool settext_put_key(int key, SettingNames names) { return settext_put_enum(key, names) && settext_put(" = "); }

bool settext_put_bool(int value) { return settext_put_enum(value, kFlagNames); }

bool settext_begin_read(std::string_view item) {
    const bool normalised = settext_normalise(itemBuffer, item);
    unread = normalised ? itemBuffer : "";
    return normalised;
}

bool settext_get_key(int& key, SettingNames names) {
    if (unread.empty()) {
        key = kEmptySettingItem;
        return true;
    }
    const size_t equals = unread.find('=');
    if (equals == 0 || equals == std::string_view::npos) return false;
    const SettingName* row = FindName(names, unread.substr(0, equals));
    if (!row) return false;
    key = row->value;
    unread.remove_prefix(equals + 1);
    return true;
}

bool settext_get_enum(int& value, SettingNames names) {
    const std::string_view word = NextWord();
    const SettingName* row = FindName(names, word);
    if (!row) return settext_get_number(value);
    value = row->value;
    unread.remove_prefix(word.size());
    return true;
}

bool settext_get_bool(int& value) {
    if (!settext_get_enum(value, kFlagNames)) return false;
    value = value != 0;
    return true;
}

bool settext_get_stated_enum(int& value, SettingNames names) { return IsStated(names) && settext_get_enum(value, names); }

bool settext_get_stated_bool(int& value) { return IsStated(kFlagNames) && settext_get_bool(value); }

bool settext_get_fixed(int& value, int decimals) {
    if (!AreValidDecimals(decimals)) return false;
    int64_t magnitude = 0;
    int missingDecimals = decimals;
    bool negative = false, started = false, afterPoint = false;
    for (; !unread.empty(); unread.remove_prefix(1)) {
        const char c = unread.front();
        if (IsBlank(c)) continue;
        if ((c == '+' || c == '-') && !started) {
            negative = c == '-';
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else if (!IsAsciiDigit(c)) {
            break;
        } else if (!afterPoint || missingDecimals > 0) {
            magnitude = magnitude * 10 + (c - '0');
            if (afterPoint) --missingDecimals;
            if (magnitude > INT_MAX) return false;
        }
        started = true;
    }
    for (; missingDecimals > 0; --missingDecimals) magnitude *= 10;
    if (magnitude > INT_MAX) return false;
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

std::string settext_get_rest() {
    std::string rest(unread);
    unread = {};
    return rest;
}

bool settext_expect(char expected) {
    if (expected == '\0') return unread.empty();
    if (!unread.starts_with(expected)) return false;
    unread.remove_prefix(1);
    return true;
}

}  // namespace tav
