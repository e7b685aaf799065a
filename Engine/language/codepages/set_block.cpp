#include "language/codepages/set_block.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "language/codepages/code_pages.h"
#include "language/codepages/target.h"
#include "platform/text.h"
#include "platform/text_lines.h"

namespace tav {
namespace {

/// Of a line without its end. What a longer one holds beyond is text after its entry, or more of a comment, and is
/// ignored as such: it is no line of its own.
constexpr size_t kMaxLineLength = 127;
constexpr size_t kFieldWidth = CHR_PAGE_TEXT_SIZE - 1;
constexpr unsigned kMaxByte = 255;
constexpr std::string_view kHeaderWord = "set ";
constexpr std::string_view kWindowsNumberPrefix = "Code Page";
constexpr std::string_view kMultilingualDescription = "Special CodePage";

/// Reads a line from left to right.
class LineScanner {
public:
    explicit LineScanner(std::string_view line) : rest_(line) {}

    /// Blanks and tabs; false when there were none.
    bool SkipBlanks() { return !Take(rest_.find_first_not_of(" \t")).empty(); }

    std::string_view Take(size_t count) {
        const std::string_view taken = rest_.substr(0, count);
        rest_.remove_prefix(taken.size());
        return taken;
    }

    /// 0 at the end of the line.
    char Next() { return rest_.empty() ? '\0' : Take(1).front(); }

    bool TakeColon() {
        SkipBlanks();
        const bool found = Next() == ':';
        SkipBlanks();
        return found;
    }

    /// 0 without digits; the largest value when there are too many.
    unsigned TakeNumber(int base = 10) {
        SkipBlanks();
        unsigned value = 0;
        const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), value, base);
        Take(end - rest_.data());
        return error == std::errc::result_out_of_range ? std::numeric_limits<unsigned>::max() : value;
    }

    /// One character, counted on from '1' for the first page.
    std::optional<int> TakePageNumber() {
        SkipBlanks();
        const int page = Next() - '1';
        return IsPredefinedBit8Page(page) ? std::optional(page) : std::nullopt;
    }

private:
    std::string_view rest_;
};

bool StartsWithHeader(std::string_view text) {
    return EqualsIgnoringCase(text.substr(0, kHeaderWord.size()), kHeaderWord);
}

int WindowsNumberIn(std::string_view text) {
    const size_t at = text.find(kWindowsNumberPrefix);
    return at == text.npos ? 0 : LineScanner(text.substr(at + kWindowsNumberPrefix.size())).TakeNumber();
}

std::optional<SetBlock> ParseHeader(std::string_view text) {
    if (!StartsWithHeader(text)) return std::nullopt;
    LineScanner line(text.substr(kHeaderWord.size()));
    const std::optional<int> basePage = line.TakePageNumber();
    if (!basePage || !line.TakeColon()) return std::nullopt;
    const std::string_view name = line.Take(kFieldWidth);
    line.SkipBlanks();
    const std::string_view description = line.Take(kFieldWidth);

    SetBlock block{};
    // A name always fills its field: one that the line cuts short is padded with blanks, which comparisons ignore.
    name.copy(block.page.name, kFieldWidth);
    std::fill(block.page.name + name.size(), block.page.name + kFieldWidth, ' ');
    description.copy(block.page.description, kFieldWidth);
    block.page.kind = description == kMultilingualDescription ? CHR_KIND_MULTILINGUAL : CodePage(*basePage).kind;
    block.page.windowsCodePage = WindowsNumberIn(name) != 0 ? WindowsNumberIn(name) : WindowsNumberIn(description);
    block.page.enumerationSlot = CHR_PAGE_NONE;
    for (CharIndex index = 0; index < CHR_COUNT; ++index) block.codes[index] = Character(index).pageBytes[*basePage];
    return block;
}

/// "S1 164": what a predefined page has at a byte.
CharIndex ParsePageByte(LineScanner& line) {
    const std::optional<int> page = line.TakePageNumber();
    return page ? FindCharacter(line.TakeNumber(), Bit8PageTarget{*page}) : kNoCharacter;
}

/// "U20AC"
CharIndex ParseUnicode(LineScanner& line) {
    const unsigned value = line.TakeNumber(16);
    const char next = ToAsciiUpper(line.Next());
    const bool runsIntoLetter = next >= 'A' && next <= 'Z';
    return runsIntoLetter || value > std::numeric_limits<char16_t>::max() ? kNoCharacter : LookupUnicode(value);
}

/// "[A:]": the two bytes of an internal code.
CharIndex ParseInternalCode(LineScanner& line) {
    const BYTE base = line.Next();
    const BYTE accent = line.Next();
    return line.Next() == ']' ? ChrLookup(MakeCode(base, accent)) : kNoCharacter;
}

/// False for a faulty line. One that is not indented or names no byte is a comment.
bool ApplyCharacterLine(std::string_view text, SetBlock& block) {
    LineScanner line(text);
    if (!line.SkipBlanks()) return true;
    const unsigned byte = line.TakeNumber();
    if (byte == 0) return true;
    if (byte > kMaxByte || !line.TakeColon()) return false;

    std::ranges::replace(block.codes, static_cast<WCHAR>(byte), WCHAR{0});
    CharIndex index = kNoCharacter;
    switch (ToAsciiUpper(line.Next())) {
        case '-':
            return true;
        case 'S':
            index = ParsePageByte(line);
            break;
        case 'U':
            index = ParseUnicode(line);
            break;
        case '[':
            index = ParseInternalCode(line);
            break;
    }
    if (index == kNoCharacter) return false;
    block.codes[index] = byte;
    return true;
}

}  // namespace

std::optional<SetBlock> ChrParseSetBlock(std::string_view& text) {
    LineReader lines(text, kMaxLineLength);
    std::optional<SetBlock> block;
    if (lines.Next()) block = ParseHeader(lines.Line());
    size_t taken = lines.Offset();
    while (block && lines.Next() && !StartsWithHeader(lines.Line())) {
        taken = lines.Offset();
        if (!ApplyCharacterLine(lines.Line(), *block)) block.reset();
    }
    text.remove_prefix(taken);
    return block;
}

}  // namespace tav
