/*
 * Formats 16-bit text by letting the 8-bit C library lay out one field at a time and widening the
 * result. FormatWide copies the plain text and cuts out each conversion; FieldFormatter reads the
 * matching argument from its own copy of the list. Arguments can only be taken in order and by
 * their right type, so an unknown conversion has to end the output: nothing after it could be read
 * reliably.
 */
#include "UTILS/display/wide_format.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/ansi.h"
#include "platform/classic_locale.h"

namespace tav {
namespace {

// The first character after "%" that is not in this set is the conversion: in "%-8.3hs" the
// modifiers are "-8.3h" and the letter is "s".
constexpr std::u16string_view kModifiers = u"-+ #0123456789.*hlzjt";
// Includes the terminator, so a single field is cut at 1023 bytes.
constexpr int kLongestField = 1024;

class FieldFormatter {
public:
    // Reading from a copy leaves the caller's list where it was; the destructor ends the copy.
    explicit FieldFormatter(va_list arguments) { va_copy(arguments_, arguments); }
    ~FieldFormatter() { va_end(arguments_); }

    /// `modifiers` is what stands between the "%" and the conversion letter.
    std::optional<std::u16string> Format(std::u16string_view modifiers, char16_t conversion) {
        const bool isLong = modifiers.find_first_of(u"lzjt") != modifiers.npos;
        const bool isShort = modifiers.find(u'h') != modifiers.npos;
        // Has to come before any value is read, because the numbers for "*" precede the value in
        // the argument list.
        const std::string layout = TakeLayout(modifiers);
        const char letter = static_cast<char>(conversion);
        if (conversion == u'%') return u"%";
        if (conversion == u'p') return Print(layout + letter, va_arg(arguments_, void*));
        // A character passed through "..." arrives as an int, so it must be read as one.
        if (conversion == u'c') return LayOut(layout, {static_cast<char16_t>(va_arg(arguments_, int))});
        if (conversion == u'S' || (conversion == u's' && isShort))
            return Print(layout + 's', va_arg(arguments_, char*));
        if (conversion == u's') {
            const char16_t* text = va_arg(arguments_, char16_t*);
            return LayOut(layout, text ? text : u"(null)");
        }
        if (IsOneOf(conversion, u"aAeEfFgG")) return Print(layout + letter, va_arg(arguments_, double));
        if (!IsOneOf(conversion, u"diouxX")) return std::nullopt;
        // Where long has 64 bits, as on 64-bit Linux, this one type serves l, ll, z, j and t
        // alike.
        if (isLong) return Print(layout + 'l' + letter, va_arg(arguments_, long));
        return Print(layout + (isShort ? "h" : "") + letter, va_arg(arguments_, int));
    }

private:
    static bool IsOneOf(char16_t character, std::u16string_view set) { return set.find(character) != set.npos; }

    /// The flags, the width and the precision, as the start of an 8-bit format.
    std::string TakeLayout(std::u16string_view modifiers) {
        std::string layout = "%";
        for (const char16_t modifier : modifiers) {
            if (modifier == u'*') {
                // Writes the number into the format: "-*.3" with the argument 8 becomes "%-8.3". A
                // negative width brings its minus sign along, which C also reads as left
                // alignment.
                layout += std::to_string(va_arg(arguments_, int));
            } else if (!IsOneOf(modifier, u"hlzjt")) {
                layout += static_cast<char>(modifier);
            }
        }
        return layout;
    }

    template <class Value>
    static std::u16string Print(const std::string& format, Value value) {
        const ClassicLocale classic;
        char field[kLongestField] = {};
        std::snprintf(field, sizeof field, format.c_str(), value);
        return AnsiToWide(field);
    }

    /// Lets the C library pad and cut a row of placeholders, then puts the characters in their place.
    static std::u16string LayOut(const std::string& layout, const std::u16string& text) {
        // For "%5.2" and "abc" the row "xxx" is printed as three blanks and "xx", which become
        // three blanks and "ab". Padding holds no "x", and precision can only shorten the row, so
        // the iterator cannot pass the end of the text.
        std::u16string field = Print(layout + 's', std::string(text.size(), 'x').c_str());
        auto character = text.begin();
        for (char16_t& place : field) {
            if (place == u'x') place = *character++;
        }
        return field;
    }

    va_list arguments_;
};

}  // namespace

std::u16string FormatWide(std::u16string_view format, va_list arguments) {
    FieldFormatter formatter(arguments);
    std::u16string text;
    while (true) {
        const size_t percent = format.find(u'%');
        text += format.substr(0, percent);
        // Without a further "%", or with one that no conversion letter follows, the result is the
        // text up to that point.
        const size_t letter = percent == format.npos ? percent : format.find_first_not_of(kModifiers, percent + 1);
        if (letter == format.npos) return text;
        const auto field = formatter.Format(format.substr(percent + 1, letter - percent - 1), format[letter]);
        if (!field) return text;
        text += *field;
        format.remove_prefix(letter + 1);
    }
}

}  // namespace tav
