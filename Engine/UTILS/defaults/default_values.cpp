// Reading, writing and deleting in a location of default settings.
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "UTILS/defaults/location.h"
#include "platform/ansi.h"
#include "platform/text.h"

using namespace tav;

namespace {

constexpr size_t kLongestWideText = 256;
constexpr std::string_view kValueEnds = "\t #;";

struct BooleanWord {
    std::string_view word;
    bool value;
};
constexpr BooleanWord kBooleanWords[] = {{"TRUE", true},   {"YES", true}, {"ON", true},
                                         {"FALSE", false}, {"NO", false}, {"OFF", false}};

template <class Character>
const Character* HandBack(std::basic_string<Character> text) {
    thread_local std::basic_string<Character> result;
    result = std::move(text);
    return result.c_str();
}

bool IsGiven(const char* name) { return name && *name; }
bool HasLineEnd(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// ---- Names ----

std::vector<std::string> SectionsOf(DEFAULT_LOCATION_ID* id) {
    const LocationTurn turn(id);
    return turn ? turn->store->Sections() : std::vector<std::string>();
}

std::vector<std::string> KeysOf(const char* section, DEFAULT_LOCATION_ID* id) {
    const LocationTurn turn(id);
    return turn && IsGiven(section) ? turn->store->Keys(section) : std::vector<std::string>();
}

const char* NameAt(const std::vector<std::string>& names, size_t index) {
    return index < names.size() ? HandBack(names[index]) : nullptr;
}

// ---- Values ----

std::optional<Setting> Read(const char* section, const char* key, DEFAULT_LOCATION_ID* id) {
    const LocationTurn turn(id);
    return turn && IsGiven(section) && IsGiven(key) ? turn->store->Read(section, key) : std::nullopt;
}

std::optional<Setting> Read(const char* section, int index, DEFAULT_LOCATION_ID* id) {
    const LocationTurn turn(id);
    return turn && IsGiven(section) ? turn->store->ReadAt(section, index) : std::nullopt;
}

std::optional<std::string> AsText(const std::optional<Setting>& setting) {
    if (!setting) return std::nullopt;
    return setting->type == Setting::Type::Number ? std::to_string(setting->number) : setting->text;
}

/// Nothing when the caller's own default pointer is the answer.
std::optional<std::string> ReadText(const char* section, const char* key, const char* fallback,
                                    DEFAULT_LOCATION_ID* id) {
    const LocationTurn turn(id);
    if (!turn || !IsGiven(section) || !IsGiven(key)) return std::nullopt;
    const std::optional<std::string> text = AsText(turn->store->Read(section, key));
    return text || !fallback ? text : turn->store->CopyOfDefault(fallback);
}

const char* TextOr(const std::optional<std::string>& text, const char* fallback) {
    return text ? HandBack(*text) : fallback;
}

const char16_t* TextOr(const std::optional<std::string>& text, const char16_t* fallback) {
    return text ? HandBack(AnsiToWide(text->substr(0, kLongestWideText))) : fallback;
}

/// A number too large for 32 bits gives the nearest that fits; a negative one wraps when read as unsigned.
template <class Integer>
std::optional<Integer> ParseInteger(const std::string& text) {
    char* end = nullptr;
    const long long number = std::strtoll(text.c_str(), &end, 0);
    if (end == text.c_str() || (*end && kValueEnds.find(*end) == std::string_view::npos)) return std::nullopt;
    return static_cast<Integer>(std::clamp<long long>(number, INT32_MIN, std::numeric_limits<Integer>::max()));
}

template <class Integer>
std::optional<Integer> AsInteger(const std::optional<Setting>& setting) {
    if (!setting || setting->type == Setting::Type::ExpandableString) return std::nullopt;
    if (setting->type == Setting::Type::Number) return static_cast<Integer>(setting->number);
    return ParseInteger<Integer>(setting->text);
}

bool BooleanOr(const std::optional<Setting>& setting, bool fallback) {
    if (setting && setting->type == Setting::Type::String) {
        const std::string word = setting->text.substr(0, setting->text.find_first_of(kValueEnds));
        for (const BooleanWord& known : kBooleanWords) {
            if (EqualsIgnoringCase(word, known.word)) return known.value;
        }
    }
    return AsInteger<int>(setting).value_or(fallback) != 0;
}

bool Write(const char* section, const char* key, Setting::Type type, std::string_view text, uint32_t number,
           DEFAULT_LOCATION_ID* id) {
    if (!IsGiven(section) || !IsGiven(key) || HasLineEnd(section) || HasLineEnd(key) || HasLineEnd(text)) return false;
    const LocationTurn turn(id);
    return turn && turn->store->Write(section, {key, type, std::string(text), number});
}

}  // namespace

const char* GetDefaultLocation(ELocation* kind, DEFAULT_LOCATION_ID* id) {
    const LocationTurn turn(id);
    if (kind) *kind = turn ? turn->kind : LOCATION_NONE;
    return turn ? HandBack(turn->store->Location()) : nullptr;
}

const char* GetDefaultSection(const char* name, DEFAULT_LOCATION_ID* id) {
    const std::vector<std::string> sections = SectionsOf(id);
    return NameAt(sections, std::ranges::find(sections, TextOrEmpty(name)) - sections.begin());
}

const char* GetDefaultSection(int index, DEFAULT_LOCATION_ID* id) { return NameAt(SectionsOf(id), index); }

const char* GetDefaultKey(const char* section, const char* key, DEFAULT_LOCATION_ID* id) {
    if (!IsGiven(key)) return nullptr;
    const std::vector<std::string> keys = KeysOf(section, id);
    const auto found =
        std::ranges::find_if(keys, [&](const std::string& each) { return EqualsIgnoringCase(each, key); });
    return NameAt(keys, found - keys.begin());
}

const char* GetDefaultKey(const char* section, int index, DEFAULT_LOCATION_ID* id) {
    return NameAt(KeysOf(section, id), index);
}

const char* GetDefaultValue(const char* section, const char* key, const char* fallback, DEFAULT_LOCATION_ID* id) {
    return TextOr(ReadText(section, key, fallback, id), fallback);
}

const char16_t* GetDefaultValue(const char* section, const char* key, const char16_t* fallback,
                                DEFAULT_LOCATION_ID* id) {
    const std::string narrow = WideToAnsi(fallback ? fallback : u"");
    return TextOr(ReadText(section, key, fallback ? narrow.c_str() : nullptr, id), fallback);
}

int GetDefaultValue(const char* section, const char* key, int fallback, DEFAULT_LOCATION_ID* id) {
    return AsInteger<int>(Read(section, key, id)).value_or(fallback);
}

unsigned GetDefaultValue(const char* section, const char* key, unsigned fallback, DEFAULT_LOCATION_ID* id) {
    return AsInteger<unsigned>(Read(section, key, id)).value_or(fallback);
}

bool GetDefaultValue(const char* section, const char* key, bool fallback, DEFAULT_LOCATION_ID* id) {
    return BooleanOr(Read(section, key, id), fallback);
}

const char* GetDefaultValue(const char* section, int index, const char* fallback, DEFAULT_LOCATION_ID* id) {
    return TextOr(AsText(Read(section, index, id)), fallback);
}

const char16_t* GetDefaultValue(const char* section, int index, const char16_t* fallback, DEFAULT_LOCATION_ID* id) {
    return TextOr(AsText(Read(section, index, id)), fallback);
}

int GetDefaultValue(const char* section, int index, int fallback, DEFAULT_LOCATION_ID* id) {
    return AsInteger<int>(Read(section, index, id)).value_or(fallback);
}

unsigned GetDefaultValue(const char* section, int index, unsigned fallback, DEFAULT_LOCATION_ID* id) {
    return AsInteger<unsigned>(Read(section, index, id)).value_or(fallback);
}

bool GetDefaultValue(const char* section, int index, bool fallback, DEFAULT_LOCATION_ID* id) {
    return BooleanOr(Read(section, index, id), fallback);
}

bool SetDefaultValue(const char* section, const char* key, const char* value, DEFAULT_LOCATION_ID* id) {
    return Write(section, key, Setting::Type::String, TextOrEmpty(value), 0, id);
}

bool SetDefaultValue(const char* section, const char* key, const char16_t* value, DEFAULT_LOCATION_ID* id) {
    return SetDefaultValue(section, key, WideToAnsi(value ? value : u"").c_str(), id);
}

bool SetDefaultValue(const char* section, const char* key, int value, DEFAULT_LOCATION_ID* id) {
    return Write(section, key, Setting::Type::Number, std::to_string(value), value, id);
}

bool SetDefaultValue(const char* section, const char* key, unsigned value, DEFAULT_LOCATION_ID* id) {
    return Write(section, key, Setting::Type::Number, std::to_string(value), value, id);
}

bool SetDefaultValue(const char* section, const char* key, bool value, DEFAULT_LOCATION_ID* id) {
    return SetDefaultValue(section, key, value ? 1 : 0, id);
}

bool DeleteDefaultLocation(DEFAULT_LOCATION_ID* id) {
    const LocationTurn turn(id);
    return turn && turn->store->DeleteLocation();
}

bool DeleteDefaultSection(const char* section, DEFAULT_LOCATION_ID* id) {
    const LocationTurn turn(id);
    return turn && IsGiven(section) && turn->store->DeleteSection(section);
}

bool DeleteDefaultKey(const char* section, const char* key, DEFAULT_LOCATION_ID* id) {
    const LocationTurn turn(id);
    return turn && IsGiven(section) && IsGiven(key) && turn->store->DeleteKey(section, key);
}
