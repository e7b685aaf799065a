// The items of the recognition settings text. An owner of settings lists its plain values once, to a visitor, and the
// same list serves for writing them all and for reading one:
//
//     void OOmr::VisitSettings(SettingsVisitor& visitor) {
//         visitor.Flag(kKeyOmrFill, fill);
//         visitor.Named(kKeyOmrFrame, frame, kFrameNames);
//     }
#pragma once

#include <tav/errors.h>

#include <optional>
#include <string>
#include <string_view>

#include "recognition/settings/keys.h"

namespace tav {

/// The answer to a value that cannot be read, or that has more text after it.
constexpr tagTAVERR kBadValue = TAV_ERR_SETTING_NAME;

/// How a value is spelt: as "No" or "Yes", by a name of a table, or else as a number.
struct ValueForm {
    bool isFlag = false;
    SettingNames names = {};
};
constexpr ValueForm kAsNumber;
constexpr ValueForm kAsFlag{.isFlag = true};

class SettingsVisitor {
public:
    template <class Value>
    void Item(SettingKey key, Value& value, ValueForm form) {
        int number = value;
        Visit(key, number, form);
        value = static_cast<Value>(number);
    }
    void Flag(SettingKey key, auto& value) { Item(key, value, kAsFlag); }
    void Number(SettingKey key, auto& value) { Item(key, value, kAsNumber); }
    void Named(SettingKey key, auto& value, SettingNames names) { Item(key, value, {.names = names}); }

    /// A value that is the bits of `word` under `mask`, which has no gaps.
    template <class Word>
    void Bits(SettingKey key, Word& word, unsigned mask, ValueForm form) {
        const unsigned unit = mask & -mask;
        unsigned field = (word & mask) / unit;
        Item(key, field, form);
        word = static_cast<Word>((word & ~mask) | (field * unit & mask));
    }

protected:
    ~SettingsVisitor() = default;
    virtual void Visit(SettingKey key, int& value, ValueForm form) = 0;
};

/// Builds the text line by line. A line that does not fit is left out whole.
class SettingsWriter final : public SettingsVisitor {
public:
    static constexpr size_t kTextSize = 20480;

    void Line(std::string_view text);
    void Value(SettingKey key, int value, ValueForm form);
    /// The value is written as it stands.
    void Raw(SettingKey key, std::string_view value);
    void Quoted(SettingKey key, std::string_view value);
    /// The same without blanks around the "=", as the parameter strings have it.
    void Parameters(SettingKey key, std::string_view value);

    const std::string& Text() const { return text_; }

private:
    void Visit(SettingKey key, int& value, ValueForm form) override { Value(key, value, form); }
    /// Adds the line that `put` writes through the settings codec.
    void Compose(const auto& put);

    std::string text_;
};

/// Stores the value of the item being read into the one setting that has its key.
class SettingReader final : public SettingsVisitor {
public:
    explicit SettingReader(SettingKey key) : key_(key) {}

    /// TAV_OK, kBadValue or kForeignKey.
    tagTAVERR Result() const { return result_; }

private:
    void Visit(SettingKey key, int& value, ValueForm form) override;

    SettingKey key_;
    tagTAVERR result_ = kForeignKey;
};

/// Applies one item of the recognition settings, as OcrChangeSetting does, but answers kForeignKey for a name that none
/// of them has.
tagTAVERR ChangeRecognitionItem(const char* item);

/// The rest of the item being read, if it is one value.
std::optional<int> ReadSettingValue(ValueForm form);

/// The rest of the item as a file name; nothing for one that names memory by its address, which no file may do.
std::optional<std::string> ReadSettingPath();

}  // namespace tav
