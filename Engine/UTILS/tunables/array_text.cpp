/*
 * Converts the contents of array parameters to text and back. For reading, an ArrayReader takes
 * one item at a time, tells its form by its first characters and packs its bytes behind those
 * already written; flags are set by index instead. A malformed item, or one without room, fails
 * the whole text, but a string is cut to fit. Printing picks its notation from the kind of
 * element. Both directions share the escape tables and element names, so a change of notation on
 * one side needs its match on the other.
 */
#include "UTILS/tunables/array_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "UTILS/tunables/text_scanner.h"
#include "UTILS/tunables/value_text.h"
#include "platform/text.h"

namespace tav {
namespace {

constexpr size_t kPadding = 7;
constexpr std::string_view kItemSeparators = ",()";
constexpr std::string_view kListSeparator = ", ";
// Paired by position with kEscapedCharacters: index 3 is the letter n here and the line feed
// there.
constexpr std::string_view kEscapeLetters = "abfnrtv\"\\";
constexpr std::string_view kEscapedCharacters = "\a\b\f\n\r\t\v\"\\";
constexpr size_t kNarrowHexDigits = 2;
constexpr size_t kWideHexDigits = 4;
constexpr unsigned kLargestNarrowCode = 0xFF;

/// Writes the items of a value text into an array, one after the other.
class ArrayReader {
public:
    ArrayReader(std::string_view text, std::span<char> array, const ArrayFormat& format)
        : text_(text), array_(array), format_(format) {}

    // Stops at the first bad item. Text without items is valid and writes nothing.
    bool ReadAll() {
        while (text_.SkipBlanks(kItemSeparators)) {
            if (!ReadItem()) return false;
        }
        return true;
    }

private:
    bool ReadItem() {
        if (text_.Accept("[")) return ReadFlags();
        const bool wide = text_.Accept("L");
        // Must be tried before ReadNumber, which would take the dashes as part of a word.
        if (text_.Accept("--")) return ReadRestAsString(wide);
        if (text_.Accept("\"")) return ReadQuotedString(wide);
        // Outside a string, an escape is a lone character and gets no terminator.
        if (text_.Accept("\\")) return WriteCharacter(TakeEscape(kWideHexDigits), wide);
        // The prefix L belongs to characters and strings; before a number it is an error.
        return !wide && ReadNumber();
    }

    bool ReadFlags() {
        if (format_.kind != ElementKind::Int) return false;
        while (text_.SkipBlanks(",")) {
            if (text_.Accept("]")) return true;
            std::optional<int> index = text_.TakeInteger();
            if (!index) index = FindElement(format_, text_.TakeWord(",]"));
            // A negative index becomes a huge unsigned one, so the same comparison refuses it
            // along with those past the end.
            if (!index || static_cast<size_t>(*index) >= array_.size() / sizeof(int)) return false;
            constexpr int kSet = 1;
            // Writes by index and leaves used_ alone, so [2, 5] sets two elements and keeps the
            // others as they are.
            std::memcpy(&array_[*index * sizeof(int)], &kSet, sizeof kSet);
        }
        return false;
    }

    bool ReadRestAsString(bool wide) {
        // From here on quotes and backslashes are ordinary characters, and the string ends with
        // the text.
        text_.SkipBlanks();
        while (!text_.AtEnd()) WriteIntoString(static_cast<unsigned char>(text_.Take()), wide);
        return WriteCharacter(0, wide);
    }

    bool ReadQuotedString(bool wide) {
        while (!text_.Accept("\"")) {
            if (text_.AtEnd()) return false;
            const unsigned char character = text_.Take();
            // A narrow string takes two digits, so \x41B is the character 0x41 followed by B; a
            // wide one takes up to four.
            WriteIntoString(character == '\\' ? TakeEscape(wide ? kWideHexDigits : kNarrowHexDigits) : character, wide);
        }
        return WriteCharacter(0, wide);
    }

    bool ReadNumber() {
        if (const auto character = text_.TakeQuotedCharacter()) return Write(*character);
        TextScanner word(text_.TakeWord(kItemSeparators));
        // The point alone, not the kind of element, decides what is written: 2 is stored as an
        // integer and 2.0 as a float, with different bits.
        if (word.Rest().find('.') != std::string_view::npos) {
            const auto real = word.TakeReal();
            return real && word.AtEnd() && Write(static_cast<float>(*real));
        }
        const auto integer = word.TakeInteger();
        // A word with anything left over after the number is refused as a whole.
        return integer && word.AtEnd() && Write(*integer);
    }

    /// The code of what follows a backslash. Within a string the digits are limited, since text may follow them.
    unsigned TakeEscape(size_t mostHexDigits) {
        if (IsAsciiDigit(text_.Peek())) return text_.TakeInteger().value_or(0);
        const unsigned char letter = text_.Take();
        // Without hex digits behind it the letter stands for itself, as does an unknown escape
        // letter below.
        if (letter == 'x') return text_.TakeHexDigits(mostHexDigits).value_or(letter);
        if (letter == 'u') return text_.TakeHexDigits(kWideHexDigits).value_or(letter);
        const size_t escape = kEscapeLetters.find(letter);
        return escape == std::string_view::npos ? letter : kEscapedCharacters[escape];
    }

    // A code above 0xFF takes two bytes even in a narrow string.
    static size_t CharacterSize(unsigned code, bool wide) { return wide || code > kLargestNarrowCode ? 2 : 1; }

    /// Drops what would leave no room for the terminator.
    void WriteIntoString(unsigned code, bool wide) {
        // In an array of 4 bytes a narrow string keeps 3 characters: for the fourth, 1 + 1 exceeds
        // the one byte of room.
        if (CharacterSize(code, wide) + CharacterSize(0, wide) <= Room()) WriteCharacter(code, wide);
    }

    bool WriteCharacter(unsigned code, bool wide) {
        return CharacterSize(code, wide) == 2 ? Write(static_cast<char16_t>(code)) : Write(static_cast<char>(code));
    }

    template <class Value>
    bool Write(Value value) {
        // Checked before copying, so no item is written in part. Items are packed without gaps and
        // may be unaligned, hence memcpy.
        if (sizeof value > Room()) return false;
        std::memcpy(&array_[used_], &value, sizeof value);
        used_ += sizeof value;
        return true;
    }

    size_t Room() const { return array_.size() - used_; }

    TextScanner text_;
    std::span<char> array_;
    // Kept by reference, so the format must outlive the reader.
    const ArrayFormat& format_;
    size_t used_ = 0;
};

template <class Element>
std::vector<Element> ElementsOf(std::span<const char> bytes) {
    // Bytes that do not fill an element are dropped: 10 bytes give two 4-byte integers.
    std::vector<Element> elements(bytes.size() / sizeof(Element));
    std::copy_n(bytes.data(), elements.size() * sizeof(Element), reinterpret_cast<char*>(elements.data()));
    return elements;
}

std::string PrintCharacter(unsigned code, bool wide) {
    const bool isPlain = code == '\t' || (code >= ' ' && code <= '~' && code != '"' && code != '\\');
    if (isPlain) return {static_cast<char>(code)};
    // Larger codes must not be searched for, since the cast would cut them: 0x010A would be taken
    // for a line feed.
    const size_t escape = code <= '~' ? kEscapedCharacters.find(static_cast<char>(code)) : std::string_view::npos;
    if (escape != std::string_view::npos) return {'\\', kEscapeLetters[escape]};
    char text[12];
    std::snprintf(text, sizeof text, wide ? "\\u%04x" : "\\x%02x", code);
    // The digits match what TakeEscape reads at most within a string, so a digit that follows in
    // the text is not drawn into the code.
    return text;
}

template <class Character>
std::string PrintString(std::span<const char> bytes) {
    constexpr bool kWide = sizeof(Character) > 1;
    // Zeros at the end are left out below; those between characters are printed as escapes.
    std::vector<Character> characters = ElementsOf<Character>(bytes);
    while (!characters.empty() && characters.back() == 0) characters.pop_back();
    std::string text = kWide ? "L\"" : "\"";
    for (const Character character : characters) text += PrintCharacter(character, kWide);
    return text + '"';
}

void AppendItem(std::string& list, const std::string& item) {
    if (!list.empty()) list += kListSeparator;
    list += item;
}

std::string PrintFlags(const std::vector<int>& flags, const ArrayFormat& format) {
    std::string list;
    for (size_t index = 0; index < flags.size(); ++index) {
        if (!flags[index]) continue;
        // Elements beyond the names are shown by index, which ReadFlags accepts as well.
        const bool isNamed = index < format.elementNames.size();
        AppendItem(list, '[' + (isNamed ? std::string(format.elementNames[index]) : std::to_string(index)) + ']');
    }
    // An empty pair of brackets reads back as a set without flags.
    return list.empty() ? "[]" : list;
}

std::string PrintIntegers(const std::vector<int>& values, const ArrayFormat& format) {
    const auto isFlag = [](int value) { return value == 0 || value == 1; };
    // Flags tell only which elements are not zero, so an array holding any other value is listed
    // as numbers to keep it.
    if (format.isSet && std::ranges::all_of(values, isFlag)) return PrintFlags(values, format);
    std::string list;
    for (const int value : values) AppendItem(list, PrintNumber(value, format.isUnsigned));
    return list;
}

std::string PrintFloats(const std::vector<float>& values) {
    std::string list;
    for (const float value : values) AppendItem(list, PrintReal(value));
    return list;
}

template <class Character>
size_t TextBytesThatFit(const void* text, size_t size) {
    // Leaves room for a terminator: 8 bytes hold at most 3 two-byte characters, so the result is
    // at most 6.
    const auto* characters = static_cast<const Character*>(text);
    size_t length = 0;
    while (length + 1 < size / sizeof(Character) && characters[length]) ++length;
    return length * sizeof(Character);
}

}  // namespace

unsigned ElementSize(ElementKind kind) {
    return kind == ElementKind::Char ? sizeof(char) : kind == ElementKind::WideChar ? sizeof(char16_t) : sizeof(int);
}

ArrayBytes ArrayFromContents(const void* contents, unsigned size, ElementKind kind) {
    ArrayBytes bytes(size + kPadding);
    if (!contents) return bytes;
    // Text is read only up to its terminator and may be shorter than the array. Numbers are copied
    // whole, so `contents` must hold all `size` bytes.
    const size_t count = kind == ElementKind::Char       ? TextBytesThatFit<char>(contents, size)
                         : kind == ElementKind::WideChar ? TextBytesThatFit<char16_t>(contents, size)
                                                         : size;
    std::memcpy(bytes.data(), contents, count);
    return bytes;
}

std::optional<ArrayBytes> ArrayFromText(std::string_view text, unsigned size, const ArrayFormat& format) {
    ArrayBytes bytes(size + kPadding);
    // The reader is given only `size` bytes, so it cannot write into the padding.
    if (!ArrayReader(text, {bytes.data(), size}, format).ReadAll()) return std::nullopt;
    return bytes;
}

std::string PrintArray(std::span<const char> bytes, const ArrayFormat& format) {
    switch (format.kind) {
        case ElementKind::WideChar:
            return PrintString<char16_t>(bytes);
        case ElementKind::Int:
            return PrintIntegers(ElementsOf<int>(bytes), format);
        case ElementKind::Float:
            return PrintFloats(ElementsOf<float>(bytes));
        default:
            return PrintString<unsigned char>(bytes);
    }
}

std::optional<int> FindElement(const ArrayFormat& format, std::string_view name) {
    // The first match wins, so among names that differ only in case the lowest index is found.
    for (size_t index = 0; index < format.elementNames.size(); ++index) {
        if (EqualsIgnoringCase(format.elementNames[index], name)) return static_cast<int>(index);
    }
    return std::nullopt;
}

}  // namespace tav
