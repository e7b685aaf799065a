/*
 * Keeps the entries of a section in the very layout of the binary file and finds them through an
 * index of offsets. New records go to the end of `texts_`, while `offsets_` holds the order that
 * callers see: sorted words first, then patterns. The compiled `patterns_` run parallel to the
 * last offsets, so the number of words is the difference of the two sizes, and both must change
 * together. Lookup stores its hit in `matched_` for LastReplacement, and editing keeps that index
 * on the same entry. Reading a file goes through Add, so loaded entries obey the same rules as
 * added ones.
 */
#include "language/userdict/section.h"

#include <tav/codepages.h>

#include <algorithm>

#include "language/characters/letter_case.h"
#include "language/userdict/file_reader.h"
#include "language/userdict/wide_copy.h"
#include "platform/byte_order.h"
#include "platform/text.h"

namespace tav {
namespace {

constexpr size_t kLongestName = 4069;
constexpr size_t kLongestRecord = 4080 / sizeof(WCHAR);  ///< of an entry, in 16-bit units
constexpr size_t kAttributeUnits = sizeof(DWORD) / sizeof(WCHAR);
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::u16string_view kWideLineEnd = u"\r\n";
/// The bytes CR LF TAB TAB, which follow the last entry.
constexpr std::u16string_view kEndMarker = u"\x0A0D\x0909";

constexpr bool IsPattern(DWORD attribute) { return attribute & CHK_UD_PATTERN; }

// In 16-bit units: word, zero, attribute, replacement, zero. "cat" with "dog" takes 3 + 1 + 2 + 3
// + 1 = 10 units, or 20 bytes.
constexpr size_t RecordLength(std::u16string_view word, std::u16string_view replacement) {
    return word.size() + 1 + kAttributeUnits + replacement.size() + 1;
}

// The loop goes on until both texts end, so a shorter text meets the other's next letter with its
// zero and sorts first: "cat" comes before "Cats".
int CompareIgnoringCase(const WCHAR* first, const WCHAR* second) {
    for (; *first || *second; ++first, ++second) {
        if (*first == *second) continue;
        if (const int difference = UnicodeToLower(*first) - UnicodeToLower(*second)) return difference;
    }
    return 0;
}

// Equal but for case, the texts are ordered by their units, "Cat" before "cat". This makes the
// order total, so a binary search can find an exact spelling, and it keeps case variants side by
// side.
bool SortsBefore(const WCHAR* first, const WCHAR* second) {
    const int order = CompareIgnoringCase(first, second);
    return order != 0 ? order < 0 : std::u16string_view(first) < second;
}

void AppendUnits(ByteWriter& writer, std::u16string_view units) {
    writer.Append(units.data(), units.size() * sizeof(WCHAR));
}

void AppendLine(ByteWriter& writer, std::string_view text) {
    writer.Append(text.data(), text.size());
    writer.Append(kLineEnd.data(), kLineEnd.size());
}

// Running out of data inside the name is a read failure, unlike a cut later in the record. `name`
// must come in empty.
tagTAVERR ReadName(CChkFileReader& reader, std::string& name) {
    while (!name.ends_with(kLineEnd)) {
        if (name.size() == kLongestName + kLineEnd.size()) return TAV_ERR_SPELL_CONTENT;
        char byte;
        if (reader.Read(byte) != TAV_OK) return TAV_ERR_FILE_READ;
        name += byte;
    }
    name.resize(name.size() - kLineEnd.size());
    return TAV_OK;
}

/// Reads units up to a zero. The end marker, where it can stand, gives TAV_ERR_SPELL_NO_MORE like the end of the data.
tagTAVERR ReadText(CChkFileReader& reader, bool markerEnds, std::u16string& text) {
    // The limit stops a text without a zero from growing with the rest of the file.
    for (text.clear(); text.size() < kLongestRecord;) {
        WCHAR unit;
        if (const tagTAVERR error = reader.Read(unit)) return error;
        if (unit == 0) return TAV_OK;
        text += unit;
        if (markerEnds && text.ends_with(kEndMarker)) return TAV_ERR_SPELL_NO_MORE;
    }
    return TAV_ERR_SPELL_CONTENT;
}

}  // namespace

// ---- Finding entries ----

CUDSection::Entry CUDSection::EntryAt(int index) const {
    const std::u16string_view word = WordAt(index);
    const WCHAR* attribute = word.data() + word.size() + 1;
    // The views point into `texts_`, so adding or deleting an entry invalidates them. The
    // attribute may lie at an address that is not a multiple of four, hence LoadLittle.
    return {word, LoadLittle<DWORD>(attribute), attribute + kAttributeUnits};
}

// Searches the words only. A word that sorts after all others gets WordCount(), which is still in
// front of the patterns.
CUDSection::Place CUDSection::LocateWord(const WCHAR* word) const {
    const auto words = std::span(offsets_).first(WordCount());
    const auto place =
        std::ranges::partition_point(words, [&](uint32_t offset) { return SortsBefore(texts_.data() + offset, word); });
    const int index = static_cast<int>(place - words.begin());
    return {index, index < WordCount() && std::u16string_view(word) == WordAt(index)};
}

// For a word the rest of the attribute is ignored, so the same word with another attribute is the
// same entry. A pattern must agree in text and in the whole attribute; a new one belongs at the
// end.
CUDSection::Place CUDSection::Locate(const WCHAR* word, DWORD attribute) const {
    if (!IsPattern(attribute)) return LocateWord(word);
    for (int index = WordCount(); index < EntryCount(); ++index) {
        const Entry entry = EntryAt(index);
        if (entry.attribute == attribute && entry.word == word) return {index, true};
    }
    return {EntryCount(), false};
}

int CUDSection::MatchingWord(const WCHAR* word) const {
    const Place place = LocateWord(word);
    if (place.found) return place.index;
    if (caseSensitive_) return kNoEntry;
    // Words that differ only in case lie side by side, so one of them would be next to the place.
    for (const int index : {place.index, place.index - 1}) {
        // With "Cat" and "dog" stored, "cat" belongs at 1: "dog" there does not match, but "Cat"
        // at 0 does. A stored "cat" is found for "Cat" at the place itself.
        if (index >= 0 && index < WordCount() && CompareIgnoringCase(WordAt(index), word) == 0) return index;
    }
    return kNoEntry;
}

tagCHECKWORDRETURNCODE CUDSection::Lookup(const WCHAR* word) {
    if (!word) word = u"";
    matched_ = MatchingWord(word);
    if (matched_ != kNoEntry) return CW_FOUND_EXACTLY;
    // The earliest added pattern that matches wins. The search stops there, so the module's last
    // match is the one that LastReplacement needs.
    const auto pattern =
        std::ranges::find_if(patterns_, [&](Pattern& candidate) { return candidate.Matches(word, caseSensitive_); });
    if (pattern == patterns_.end()) return CW_REJECTED;
    matched_ = WordCount() + static_cast<int>(pattern - patterns_.begin());
    return CW_FOUND;
}

tagTAVERR CUDSection::LastReplacement(WCHAR* output, int size, BOOL* hasReplacement) {
    CopyAtMost(output, size, u"");
    if (matched_ == kNoEntry) return TAV_OK;
    const Entry entry = EntryAt(matched_);
    std::u16string replacement(entry.replacement);
    tagTAVERR result = TAV_OK;
    if (IsPattern(entry.attribute)) {
        result = patterns_[matched_ - WordCount()].Replace(entry.replacement.data(), replacement);
    }
    if (result == TAV_OK) CopyAtMost(output, size, replacement);
    // Judged by the stored template, so a pattern whose template expands to nothing still reports
    // a replacement.
    if (hasReplacement) *hasReplacement = result == TAV_OK && !entry.replacement.empty();
    return result;
}

tagTAVERR CUDSection::GetEntry(int index, const EntryOutput& output) const {
    if (index < 0 || index >= EntryCount()) return TAV_ERR_SPELL_NO_MORE;
    // An int, so that the divisions stay signed. With size_t a size of -2 would turn into a huge
    // positive count, whereas -1 is ignored by CopyAtMost.
    constexpr int kUnitSize = sizeof(WCHAR);
    const Entry entry = EntryAt(index);
    CopyAtMost(output.word, output.wordSize / kUnitSize, entry.word);
    if (output.attribute) *output.attribute = entry.attribute;
    CopyAtMost(output.replacement, output.replacementSize / kUnitSize, entry.replacement);
    return TAV_OK;
}

// ---- Editing ----

tagTAVERR CUDSection::Add(const WCHAR* word, DWORD attribute, const WCHAR* replacement) {
    const std::u16string_view wordText = TextOrEmpty(word);
    const std::u16string_view replacementText = TextOrEmpty(replacement);
    const size_t length = RecordLength(wordText, replacementText);
    // ReadText would take the end marker inside a word for the end of the section, so such a word
    // could be written but not read back.
    if (!word || length > kLongestRecord || wordText.find(kEndMarker) != wordText.npos) return TAV_ERR_SPELL_WORD;

    const Place place = Locate(word, attribute);
    if (place.found) return TAV_ERR_SPELL_DUPLICATE;
    Pattern pattern;
    if (IsPattern(attribute)) {
        if (const tagTAVERR error = pattern.Compile(word)) return error;
        patterns_.reserve(patterns_.size() + 1);  // Nothing may fail between the two insertions below.
    }

    const size_t offset = texts_.size();
    // The new units are zero, which supplies both terminators. For "cat" and "dog" at offset 0,
    // the word fills units 0 to 2, the attribute 4 and 5, the replacement 6 to 8; 3 and 9 stay
    // zero.
    texts_.resize(offset + length);
    WCHAR* attributePlace = std::ranges::copy(wordText, &texts_[offset]).out + 1;
    StoreLittle<DWORD>(attributePlace, attribute);
    std::ranges::copy(replacementText, attributePlace + kAttributeUnits);

    // If this runs out of memory, `texts_` keeps a record that no offset refers to, while the
    // index and the patterns still agree.
    offsets_.insert(offsets_.begin() + place.index, static_cast<uint32_t>(offset));
    if (IsPattern(attribute)) patterns_.push_back(std::move(pattern));
    // The entry that matched last has moved up by one when the new one went in at or before it.
    if (matched_ >= place.index) ++matched_;
    latestInsert_ = place.index;
    return TAV_OK;
}

tagTAVERR CUDSection::Delete(const WCHAR* word, DWORD attribute) {
    if (!word) return TAV_ERR_SPELL_WORD;
    const auto [index, found] = Locate(word, attribute);
    if (!found) return TAV_ERR_SPELL_WORD;

    const Entry entry = EntryAt(index);
    const uint32_t start = offsets_[index];
    // Measured before the erasures below, since the views of `entry` look into `texts_`.
    const auto length = static_cast<uint32_t>(RecordLength(entry.word, entry.replacement));
    // Must come before the offset is erased: WordCount() is derived from both sizes and would be
    // one too small afterwards.
    if (IsPattern(attribute)) patterns_.erase(patterns_.begin() + (index - WordCount()));
    offsets_.erase(offsets_.begin() + index);
    texts_.erase(start, length);
    // Words are sorted but records lie in the order added, so every offset has to be checked.
    // After deleting 10 units at 10, an offset of 20 becomes 10 and one of 0 stays.
    for (uint32_t& offset : offsets_) {
        if (offset > start) offset -= length;
    }
    if (matched_ >= index) matched_ = matched_ == index ? kNoEntry : matched_ - 1;
    // TAV_ERR_SPELL_NO_MORE also means that the entry was deleted; SectionList::DeleteWord then
    // removes the empty section.
    return offsets_.empty() ? TAV_ERR_SPELL_NO_MORE : TAV_OK;
}

// ---- Files ----

void CUDSection::Write(ByteWriter& writer) const {
    AppendLine(writer, name_);
    writer.Write<DWORD>(attributes_);
    for (int index = 0; index < EntryCount(); ++index) {
        const Entry entry = EntryAt(index);
        // `texts_` already has the file's layout, so the record is copied whole, beyond the end of
        // the word's view. Words are written in sorted order.
        AppendUnits(writer, {entry.word.data(), RecordLength(entry.word, entry.replacement)});
    }
    AppendUnits(writer, kEndMarker);
}

tagTAVERR CUDSection::Read(CChkFileReader& reader) {
    std::string name;
    if (const tagTAVERR error = ReadName(reader, name)) return error;
    // Cuts the name at its first zero byte, since callers look names up as C strings.
    name_ = name.c_str();
    // A local, because a short read may deliver some of the bytes, and those must not reach
    // `attributes_`.
    DWORD attributes = 0;
    tagTAVERR result = reader.Read(attributes);
    if (result == TAV_OK) {
        attributes_ = attributes;
        result = ReadEntries(reader);
    }
    return result == TAV_ERR_SPELL_NO_MORE ? TAV_OK : result;
}

// Never returns TAV_OK: the end marker and the end of the data both arrive as
// TAV_ERR_SPELL_NO_MORE, which Read turns into success. An entry cut short is dropped.
tagTAVERR CUDSection::ReadEntries(CChkFileReader& reader) {
    std::u16string word;
    std::u16string replacement;
    while (true) {
        DWORD attribute;
        if (const tagTAVERR error = ReadText(reader, true, word)) return error;
        if (const tagTAVERR error = reader.Read(attribute)) return error;
        if (const tagTAVERR error = ReadText(reader, false, replacement)) return error;
        // Each text may fit alone and the record still be too long: 1500 + 1000 + 4 units exceed
        // the 2040 allowed.
        if (RecordLength(word, replacement) > kLongestRecord) return TAV_ERR_SPELL_CONTENT;
        // Of entries that occur twice the first is kept. Any other refusal, such as a pattern that
        // does not compile, ends the reading.
        const tagTAVERR added = Add(word.c_str(), attribute, replacement.c_str());
        if (added != TAV_OK && added != TAV_ERR_SPELL_DUPLICATE) return added;
    }
}

void CUDSection::WriteAsText(ByteWriter& writer, const char* pageName) const {
    const bool isUnicode = EqualsIgnoringCase(pageName, "unicode");
    char bytes[kLongestRecord];
    for (int index = 0; index < EntryCount(); ++index) {
        if (isUnicode) {
            AppendUnits(writer, WordAt(index));
            AppendUnits(writer, kWideLineEnd);
        } else if (ChrConvUnicode_2_8String(WordAt(index), pageName, bytes) == TAV_OK) {
            AppendLine(writer, bytes);
        }
    }
}

}  // namespace tav
