/*
 * Keeps a personal word list as a sorted vector of lower-case words and moves it to and from a
 * file of two-byte codes, one word to a line. Load lowers, sorts and deduplicates what it reads;
 * Contains, Add and Remove lower their argument and search by halving, so they depend on that
 * order and on the same comparison, SortsBefore. Add and Remove set the modified flag, which Load
 * and a successful Save clear. CheckFile needs no list and samples only the start of a file.
 */
#include "language/spelling/personal_word_list.h"

#include <algorithm>
#include <tav/charcode.hpp>
#include <tav/kernel.h>

#include "language/spelling/punctuation.h"
#include "platform/file.h"
#include "platform/file_draft.h"
#include "platform/text_lines.h"

namespace tav {
namespace {

// In bytes, without the line end:
constexpr size_t kLongestLine = 198;
// At two bytes per code, CheckFile looks at no more than the first 59 codes of a line, although a
// line of 99 can be loaded.
constexpr size_t kLongestCheckedLine = 118;
constexpr int kCheckedLines = 2;

/// By base character, then by accent.
bool SortsBefore(std::u16string_view first, std::u16string_view second) {
    // Words are compared position by position, so an accent on the first letter outweighs a
    // different base in the second. A word that begins another comes before it.
    const auto key = [](WCHAR code) { return std::pair(BaseOf(code), AccentOf(code)); };
    return std::ranges::lexicographical_compare(first, second, {}, key, key);
}

std::u16string InLowerCase(std::u16string_view word) {
    std::u16string lowered(word);
    for (WCHAR& code : lowered) ChrConv2Lower(&code);
    return lowered;
}

/// No byte of a code is a carriage return, so all of those belong to line ends.
tagTAVERR ReadText(const char* path, std::string& text) {
    if (const tagTAVERR refusal = RefuseWhatIsNoFile(path, TAV_ERR_SPELL_OPEN)) return refusal;
    File file;
    std::vector<uint8_t> bytes;
    if (file.Open(path, TAV_OPEN_READ) != TAV_OK) return TAV_ERR_SPELL_OPEN;
    if (file.ReadRest(bytes) != TAV_OK) return TAV_ERR_SPELL_READ;
    text.assign(bytes.begin(), bytes.end());
    std::erase(text, '\r');
    return TAV_OK;
}

/// An odd byte drops out.
std::u16string CodesOfLine(std::string_view line) {
    std::u16string codes;
    // Base first, accent second, the order in which Save writes them. Four bytes make two codes,
    // and so do five.
    for (size_t i = 0; i + 1 < line.size(); i += 2) codes += MakeCode(line[i], line[i + 1]);
    return codes;
}

bool IsOffered(WCHAR code) {
    BOOL available = false;
    return ChrIsChravailable(code, &available) == TAV_OK && available;
}

/// As ReadText, but only until the text holds `enough` bytes, so that a file of any size costs no more.
tagTAVERR ReadTextStart(const char* path, size_t enough, std::string& text) {
    if (const tagTAVERR refusal = RefuseWhatIsNoFile(path, TAV_ERR_SPELL_OPEN)) return refusal;
    File file;
    if (file.Open(path, TAV_OPEN_READ) != TAV_OK) return TAV_ERR_SPELL_OPEN;
    std::string chunk;
    while (text.size() < enough) {
        // Asks only for what is still lacking. With 398 bytes wanted, a first read of 398 that
        // holds two carriage returns leaves 396, and the next turn asks for 2 more.
        chunk.resize(enough - text.size());
        UINT count = 0;
        if (TavRead(file.Handle(), chunk.data(), chunk.size(), &count) != TAV_OK) return TAV_ERR_SPELL_READ;
        if (count == 0) break;
        chunk.resize(count);
        std::erase(chunk, '\r');
        text += chunk;
    }
    return TAV_OK;
}

}  // namespace

tagTAVERR PDWordList::CheckFile(const char* path) {
    if (!path || !*path) return TAV_OK;
    if (const tagTAVERR refusal = RefuseWhatIsNoFile(path, TAV_ERR_SPELL_OPEN)) return refusal;
    std::string text;
    // Two lines that a load can use fit into this many bytes, once the carriage returns are gone.
    if (const tagTAVERR error = ReadTextStart(path, kCheckedLines * (kLongestLine + 1), text)) {
        return TavSetError(error, 0, path);
    }
    LineReader lines(text, kLongestLine);
    // The number is tested first, so that no third line is fetched, which the bytes read might
    // hold only in part.
    while (lines.Number() < kCheckedLines && lines.Next()) {
        if (lines.IsTooLong()) {
            return TavSetError(TAV_ERR_SPELL_CONTENT, 0, LongLineText(path, lines.Number(), kLongestLine).c_str());
        }
        const std::u16string word = CodesOfLine(lines.Line().substr(0, kLongestCheckedLine));
        if (!std::ranges::all_of(word, IsOffered)) return TavSetError(TAV_ERR_SPELL_CONTENT, 0, path);
    }
    return TAV_OK;
}

tagTAVERR PDWordList::Load(const char* path) {
    // Emptied before anything can fail. The new words are gathered apart and moved in only at the
    // end, so an error halfway leaves no partial list.
    words_.clear();
    modified_ = false;
    if (!path || !*path) return TAV_OK;
    std::string text;
    if (const tagTAVERR error = ReadText(path, text)) return error;

    std::vector<std::u16string> words;
    for (LineReader lines(text, kLongestLine); lines.Next();) {
        if (lines.IsTooLong()) {
            return TavSetError(TAV_ERR_SPELL_CONTENT, 0, LongLineText(path, lines.Number(), kLongestLine).c_str());
        }
        std::u16string word = CodesOfLine(lines.Line());
        for (WCHAR& code : word) {
            if (ChrConv2Lower(&code) != TAV_OK) return TAV_ERR_SPELL_CONTENT;
        }
        if (!word.empty()) words.push_back(std::move(word));
    }
    // Lowering has to come before this, since it can make two lines equal. Sorting then puts equal
    // words side by side, as std::unique needs them.
    std::ranges::sort(words, SortsBefore);
    words.erase(std::unique(words.begin(), words.end()), words.end());
    words_ = std::move(words);
    return TAV_OK;
}

tagTAVERR PDWordList::Save(const char* path) {
    std::string text;
    for (const std::u16string& word : words_) {
        for (const WCHAR code : word) text += {static_cast<char>(BaseOf(code)), static_cast<char>(AccentOf(code))};
        text += "\r\n";
    }
    if (!path) return TAV_ERR_SPELL_OPEN;
    DraftFile file(path);
    if (const tagTAVERR result = file.Open()) return result == TAV_ERR_DISK_FULL ? result : TAV_ERR_SPELL_OPEN;
    file.Write(text);
    if (const tagTAVERR result = file.Finish()) return result == TAV_ERR_DISK_FULL ? result : TAV_ERR_SPELL_WRITE;
    // Reached only once Finish has succeeded, so after a failed save the list still counts as
    // modified.
    modified_ = false;
    return TAV_OK;
}

// Outer punctuation is not taken off here, so a word followed by a comma does not match the bare
// word that Add stored.
bool PDWordList::Contains(std::u16string_view word) const {
    return !words_.empty() && std::ranges::binary_search(words_, InLowerCase(word), SortsBefore);
}

tagTAVERR PDWordList::Add(std::u16string_view word) {
    std::u16string core = InLowerCase(SplitPunctuation(word).core);
    if (core.empty()) return TAV_ERR_SPELL_WORD;
    // The first word that does not sort before `core`: either the duplicate itself or the place
    // where an insertion keeps the order.
    const auto place = std::ranges::lower_bound(words_, core, SortsBefore);
    if (place != words_.end() && *place == core) return TAV_ERR_SPELL_DUPLICATE;
    words_.insert(place, std::move(core));
    modified_ = true;
    return TAV_OK;
}

tagTAVERR PDWordList::Remove(std::u16string_view word) {
    const auto found = std::ranges::equal_range(words_, InLowerCase(word), SortsBefore);
    if (found.empty()) return TAV_ERR_SPELL_WORD;
    words_.erase(found.begin());
    modified_ = true;
    return TAV_OK;
}

tagTAVERR PDWordList::Next(WCHAR* buffer, UINT* length, UINT size) {
    if (cursor_ >= words_.size()) return TAV_ERR_SPELL_NO_MORE;
    const std::u16string& word = words_[cursor_++];
    if (length) *length = static_cast<UINT>(word.size());
    // Copies whole codes and no terminator: with a `size` of 10, a word of 8 codes yields 5, while
    // `length` still says 8. The cursor has already moved on, so a retry with a larger buffer gets
    // the following word.
    if (buffer) word.copy(buffer, size / sizeof(WCHAR));
    return TAV_OK;
}

}  // namespace tav
