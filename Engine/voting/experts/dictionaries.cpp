#include <cstdlib>
#include <memory>
#include <tav/vote_chr_expert.hpp>
#include <tav/vote_dictionaries.hpp>

#include "platform/file.h"
#include "platform/text_lines.h"
#include "platform/trace.h"

using namespace tav;

namespace {

constexpr char kWordFilePage[] = "Windows ANSI";
/// Of a line without its end: the 127 characters of a buffer of 128 bytes, whose line feed then comes alone.
constexpr size_t kLongestLine = 127;
constexpr size_t kLongestWord = 124;

/// The further forms that a line may ask for.
enum FormFlag {
    kCapitals = 1,
    kSmallLetters = 2,
    kPossessive = 4,
    kPlural = 8,
    kWithoutLast = 16,
};

bool IsEntryLine(std::string_view line) { return !line.empty() && !line.starts_with("//"); }

/// The word with the letters of one ASCII alphabet replaced by those of the other.
std::string Recased(std::string word, char fromA, char toA) {
    for (char& letter : word) {
        if (letter >= fromA && letter <= fromA + ('z' - 'a')) letter += toA - fromA;
    }
    return word;
}

std::u16string InternalCodes(const std::string& word, const EXPORTSET* set) {
    std::u16string codes;
    for (char byte : word) codes += CChrExpert::convert2Internal(set, byte);
    return codes;
}

}  // namespace

const VoteDictEntry* CVDictArray::Lookup(std::u16string_view word) const {
    UINT position = 0;
    return Find(word, position) ? ElementAt(position) : nullptr;
}

VoteDictEntry& CVDictArray::InsertUnlessPresent(VoteDictEntry entry) {
    UINT position = 0;
    if (!Find(entry.word, position)) InsertAt(position, std::move(entry));
    return (*this)[position];
}

// ---- Word files ----

bool CVOurDictArray::BuildOurDict(const char* path) {
    File file;
    if (!FileExists(path) || file.Open(path, TAV_OPEN_READ) != TAV_OK) return false;
    const std::unique_ptr<EXPORTSET, decltype(&ChrFreeTmpSet)> set(CChrExpert::createExpertSet(kWordFilePage),
                                                                   ChrFreeTmpSet);
    UINT ordinal = 0;
    for (LineReader lines = ReadLinesOf(file.Handle(), kLongestLine); lines.Next();) {
        if (!IsEntryLine(lines.Line())) continue;
        // A line too long to be an entry, or one that holds a NUL and so is no text, keeps its ordinal, so that those
        // after it keep theirs.
        if (lines.IsTooLong() || lines.HoldsNul()) {
            const std::string why = lines.IsTooLong() ? LongLineText(path, lines.Number(), kLongestLine)
                                                      : NulLineText(path, lines.Number());
            TraceDetail("%s\n", why.c_str());
            ++ordinal;
            continue;
        }
        AddLine(ordinal++, std::string(lines.Line()), set.get());
    }
    return true;
}

void CVOurDictArray::AddLine(UINT ordinal, const std::string& line, const EXPORTSET* set) {
    const size_t lastBlank = line.rfind(' ');
    const int flags = lastBlank == line.npos ? 0 : static_cast<int>(std::strtol(line.c_str(), nullptr, 10));
    const std::string word = line.substr(lastBlank + 1);
    if (!word.empty() && word.size() <= kLongestWord) AddForms(ordinal, flags, word, set);
}

void CVOurDictArray::AddForms(UINT ordinal, int flags, const std::string& word, const EXPORTSET* set) {
    // What is left of a single letter without its last makes no entry, or bare punctuation would be a good word; its
    // other forms, such as "s", do.
    if (!word.empty()) ConvAndIns(ordinal, word, set);
    addIfRemoveLast(ordinal, flags, word, set);
    addIfAPS(ordinal, flags, word, set);
    addIfS(ordinal, flags, word, set);
    addIfUpper(ordinal, flags, word, set);
    addIfLower(ordinal, flags, word, set);
}

void CVOurDictArray::addIfUpper(UINT ordinal, int flags, const std::string& word, const EXPORTSET* set) {
    if (flags & kCapitals) ConvAndIns(ordinal, Recased(word, 'a', 'A'), set);
}

void CVOurDictArray::addIfLower(UINT ordinal, int flags, const std::string& word, const EXPORTSET* set) {
    if (flags & kSmallLetters) ConvAndIns(ordinal, Recased(word, 'A', 'a'), set);
}

void CVOurDictArray::addIfAPS(UINT ordinal, int flags, const std::string& word, const EXPORTSET* set) {
    if (flags & kPossessive) AddForms(ordinal, flags & (kCapitals | kSmallLetters), word + "'s", set);
}

void CVOurDictArray::addIfS(UINT ordinal, int flags, const std::string& word, const EXPORTSET* set) {
    if (flags & kPlural) AddForms(ordinal, flags & (kCapitals | kSmallLetters), word + "s", set);
}

void CVOurDictArray::addIfRemoveLast(UINT ordinal, int flags, const std::string& word, const EXPORTSET* set) {
    if (!(flags & kWithoutLast)) return;
    AddForms(ordinal, flags & ~kWithoutLast, word.substr(0, word.size() - 1), set);
}

void CVOurDictArray::ConvAndIns(UINT, const std::string& word, const EXPORTSET* set) {
    InsertUnlessPresent({.word = InternalCodes(word, set)});
}

void CVCurtDictArray::ConvAndIns(UINT ordinal, const std::string& word, const EXPORTSET* set) {
    InsertUnlessPresent({.word = InternalCodes(word, set), .rank = static_cast<WORD>(ordinal)});
}

// ---- The page dictionary ----

UINT CVAdaptiveDictArray::add(UINT length, const WCHAR* word, UINT grade) {
    VoteDictEntry& entry = InsertUnlessPresent({.word = {word, length}});
    entry.grade = std::max(entry.grade, static_cast<WORD>(grade));
    return ++entry.count;
}
