/*
 * Asks iconv for the character of one byte, after turning the Windows number of the page into an
 * encoding name.
 */
#include "platform/system_code_page.h"

#include <iconv.h>

#include <string>

namespace tav {
namespace {

constexpr int kIso8859Base = 28590;  // Windows numbers ISO 8859-n as this plus n.
constexpr int kIso8859Parts = 16;

std::string EncodingName(int windowsCodePage) {
    switch (windowsCodePage) {
        case 10000:
            return "MACINTOSH";
        case 10029:
            return "MAC-CENTRALEUROPE";
        case 20866:
            return "KOI8-R";
        case 21866:
            return "KOI8-U";
    }
    // 28592 gives 28592 - 28590 = 2 and so "ISO-8859-2"; a number outside the range, such as 1252,
    // falls through to "CP1252".
    if (windowsCodePage > kIso8859Base && windowsCodePage <= kIso8859Base + kIso8859Parts) {
        return "ISO-8859-" + std::to_string(windowsCodePage - kIso8859Base);
    }
    return "CP" + std::to_string(windowsCodePage);
}

}  // namespace

char16_t DecodeByteWithSystem(uint8_t byte, int windowsCodePage) {
    // Naming the byte order keeps iconv from writing a byte order mark, which would take up the
    // room for the character.
    const iconv_t converter = iconv_open("UTF-16LE", EncodingName(windowsCodePage).c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) return 0;

    char16_t character = 0;
    char* input = reinterpret_cast<char*>(&byte);
    char* output = reinterpret_cast<char*>(&character);
    size_t inputLeft = sizeof byte;
    // Room for two bytes makes a second character fail, and a lead byte without its trail byte
    // fails as well. A result above 0 counts inexact conversions, so those are refused too.
    size_t outputLeft = sizeof character;
    // Some converters hold a letter back, in case an accent follows, until they are flushed.
    const bool converted = iconv(converter, &input, &inputLeft, &output, &outputLeft) == 0 &&
                           iconv(converter, nullptr, nullptr, &output, &outputLeft) == 0;
    iconv_close(converter);
    return converted ? character : 0;
}

}  // namespace tav
