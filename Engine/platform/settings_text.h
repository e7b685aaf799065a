// The text in which every family of settings is exchanged: items of a name, " = " and a value.
//
// A family writes its settings between settext_begin_write and the next call of it, and reads one item after
// settext_begin_read. Each thread has a writer and a reader of its own. Names match without regard to case or blanks.
#pragma once

#include <tav/errors.h>

#include <span>
#include <string>
#include <string_view>

namespace tav {

/// A row of a table that names the keys of a family, or the values of one setting.
struct SettingName {
    int value;
    const char* name;
};
using SettingNames = std::span<const SettingName>;

/// The size of the text that a family hands to the client.
constexpr int kSettingsTextSize = 3072;
constexpr std::string_view kSettingsLineEnd = "\r\n";

/// The key of an item that holds nothing but blanks or a comment.
constexpr int kEmptySettingItem = -1;

/// What a change of one item answers inside the library when the name is none of its own, so that a caller can tell
/// an unknown name from a value that is refused. No result code has this value, so every code that a change may answer
/// for a name of its own reaches the caller; the exported change functions answer their own code for it instead.
constexpr tagTAVERR kForeignKey = static_cast<tagTAVERR>(-1);

// ---- Writing. What does not fit the buffer fails, and the text stays terminated. ----

bool settext_begin_write(char* buffer, int size);
bool settext_put(std::string_view text);
/// In double quotes, with inner ones doubled.
bool settext_put_quoted(std::string_view text);
/// With 0 to 4 implied decimals: 1234 with two is "12.34".
bool settext_put_fixed(int value, int decimals);
inline bool settext_put_number(int value, int decimals = 0) { return settext_put_fixed(value, decimals); }
/// The first name of the value, or its number when it has none.
bool settext_put_enum(int value, SettingNames names);
/// The name of the key, and " = ".
bool settext_put_key(int key, SettingNames names);
/// "No" for 0, "Yes" for 1, else the number.
bool settext_put_bool(int value);

// ---- Reading ----

/// Takes an item up to its ";". Outside double quotes blanks are dropped and letters become capitals. Fails for an
/// unclosed quote, and for more than 255 characters.
bool settext_begin_read(std::string_view item);
/// Reads the name and its "=". An empty item succeeds with kEmptySettingItem.
bool settext_get_key(int& key, SettingNames names);
/// Reads a name of the table, or else a number.
bool settext_get_enum(int& value, SettingNames names);
/// Reads "No", "Yes" or a number, as 0 or 1.
bool settext_get_bool(int& value);
/// Read as settext_get_enum and settext_get_bool do, but fail for a value that is no name and holds no digit,
/// such as "-" or nothing, which those read as 0.
bool settext_get_stated_enum(int& value, SettingNames names);
bool settext_get_stated_bool(int& value);
/// Reads a signed number with 0 to 4 implied decimals. Text without digits is 0; only an overflow fails.
bool settext_get_fixed(int& value, int decimals);
inline bool settext_get_number(int& value, int decimals = 0) { return settext_get_fixed(value, decimals); }
/// Takes all that is left of the item.
std::string settext_get_rest();
/// Takes the character if it is the next one. '\0' tests for the end of the item.
bool settext_expect(char expected);

}  // namespace tav
