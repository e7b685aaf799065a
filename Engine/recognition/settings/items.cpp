/*
 * Turns settings into lines of text and text back into settings, both through the settext codec.
 * The codec keeps its position between calls, so order matters: a line has to be begun before
 * anything is put, and the key of an item must have been read before its value is asked for.
 * SettingsWriter collects the finished lines, while SettingReader picks the one visited setting
 * whose key matches.
 */
#include "recognition/settings/items.h"

#include <tav/kernel.h>

#include "platform/file.h"
#include "platform/text.h"

namespace tav {
namespace {

constexpr int kLineSize = 1024;

bool PutKey(SettingKey key) { return settext_put_key(key, RecognitionKeys()); }

/// What a value of the form may be, for the answer to one that it cannot be.
std::string ValuesOf(ValueForm form) {
    if (form.isFlag) return "Yes or No";
    std::vector<std::string> values = {"a number"};
    for (const SettingName& name : form.names) values.emplace_back(name.name);
    return ListedWithOr(values);
}

}  // namespace

void SettingsWriter::Compose(const auto& put) {
    char line[kLineSize];
    // The line is kept only if each put succeeds; a half-written one is dropped. The codec is then
    // detached, because its buffer ends with this function.
    if (settext_begin_write(line, sizeof line) && put()) Line(line);
    settext_begin_write(nullptr, 0);
}

void SettingsWriter::Line(std::string_view text) {
    // The strict comparison holds the text to 20479 characters, which leaves one for a terminating
    // null in a buffer of kTextSize. A shorter line may still fit after a longer one was left out.
    if (text_.size() + text.size() + kSettingsLineEnd.size() < kTextSize) text_.append(text).append(kSettingsLineEnd);
}

void SettingsWriter::Value(SettingKey key, int value, ValueForm form) {
    Compose(
        [&] { return PutKey(key) && (form.isFlag ? settext_put_bool(value) : settext_put_enum(value, form.names)); });
}

void SettingsWriter::Raw(SettingKey key, std::string_view value) {
    Compose([&] { return PutKey(key) && settext_put(value); });
}

void SettingsWriter::Quoted(SettingKey key, std::string_view value) {
    Compose([&] { return PutKey(key) && settext_put_quoted(value); });
}

void SettingsWriter::Parameters(SettingKey key, std::string_view value) {
    Compose([&] { return settext_put_enum(key, RecognitionKeys()) && settext_put("=") && settext_put_quoted(value); });
}

void SettingReader::Visit(SettingKey key, int& value, ValueForm form) {
    if (key != key_) return;
    const std::optional<int> read = ReadSettingValue(form);
    // A value that cannot be read leaves the setting as it was.
    value = read.value_or(value);
    result_ = read ? TAV_OK : kBadValue;
}

std::optional<int> ReadSettingValue(ValueForm form) {
    int value = 0;
    const bool read = form.isFlag ? settext_get_stated_bool(value) : settext_get_stated_enum(value, form.names);
    // The value must end the item: a number followed by another word is refused, not cut short.
    if (read && settext_expect('\0')) return value;
    TavSetError(kBadValue, 0, ("the value is not " + ValuesOf(form)).c_str());
    return std::nullopt;
}

std::optional<std::string> ReadSettingPath() {
    std::string path = settext_get_rest();
    if (IsAddressPath(path)) return std::nullopt;
    return path;
}

}  // namespace tav
