/*
 * Recognises, reads and writes user-dictionary files. OpenDictionaryFile tests the first bytes
 * with DetectFileForm and hands over a reader set to the start; the caller then picks the reading
 * function for that form. The three list readers share ReadWords, which pulls lines through
 * LinesOf and leaves it to a small function how a line becomes a word. The writers gather the
 * whole content in memory before WriteFile opens its draft.
 */
#include "language/userdict/file_forms.h"

#include <tav/charset.h>
#include <tav/kernel.h>

#include <algorithm>
#include <cstdlib>
#include <type_traits>
#include <utility>

#include "language/codepages/owned_set.h"
#include "platform/byte_order.h"
#include "platform/file.h"
#include "platform/file_draft.h"
#include "platform/text.h"
#include "platform/text_lines.h"

namespace tav {
namespace {

// The line break of the headers is LF CR.
constexpr std::string_view kOldHeader = "Tulvarine internal user dictionary\n\r";
constexpr std::string_view kHeader = "Quillmar internal user dictionary \n\r";
static_assert(kOldHeader.size() == kFileHeaderSize && kHeader.size() == kFileHeaderSize);

constexpr std::string_view kLanguageTag = "#LID";
/// The name of a section until its own has been read.
constexpr char kUnreadSectionName[] = "tmptmp";
constexpr size_t kLongestListWord = 63;

constexpr WCHAR kCrLfBytes = 0x0A0D;  ///< The bytes CR LF, read as one unit.
constexpr WCHAR kByteOrderMark = 0xFEFF;
constexpr WCHAR kSwappedByteOrderMark = 0xFFFE;

constexpr std::string_view HeaderOf(FileForm form) { return form == FileForm::kOldBinary ? kOldHeader : kHeader; }
constexpr bool IsByteOrderMark(WCHAR unit) { return unit == kByteOrderMark || unit == kSwappedByteOrderMark; }
constexpr bool EndsInternalCodeLine(WCHAR unit) { return unit == kCrLfBytes || unit == u'\n' || unit == CHR_LINE_FEED; }

// ---- Detection ----

bool LooksLikeInternalCodes(std::u16string_view units) {
    return std::ranges::all_of(units, [](WCHAR unit) { return EndsInternalCodeLine(unit) || ChrIsAvailable(unit); });
}

bool LooksLikeUnicode(std::u16string_view units) {
    if (IsByteOrderMark(units.front())) units.remove_prefix(1);
    return std::ranges::all_of(units.substr(0, units.find(u'\0')),
                               [](WCHAR unit) { return unit == kCrLfBytes || U2I(unit) != 0; });
}

/// A control character is taken only as the last of the text, where old editors put one.
bool LooksLikeBytes(std::string_view bytes) {
    const auto control =
        std::ranges::find_if(bytes, [](BYTE byte) { return byte < ' ' && byte != '\n' && byte != '\r'; });
    // Without a control character the distance is 0, and with one as the last byte it is 1. This
    // must be tested first, as control[1] would then lie beyond the text. An earlier control
    // character passes only in front of a NUL.
    return bytes.end() - control <= 1 || control[1] == '\0';
}

// ---- Word lists ----

/// How the lines of a list end, and which units it holds that belong to no word.
struct ListLines {
    /// A unit that ends a line as a line feed does.
    bool (*endsLine)(WCHAR) = [](WCHAR) { return false; };
    LineEnds ends = LineEnds::kAnyBreak;
    bool (*isPassedOver)(WCHAR) = [](WCHAR) { return false; };
};

/// The lines of the reader, from its position to the end of the file. An 8-bit list may begin with the UTF-8 mark that
/// Notepad writes, which is no character of its first line.
template <class Character>
BasicLineReader<Character> LinesOf(CChkFileReader& reader, tagTAVERR& readError, ListLines form) {
    // Keeps its state from call to call and gives the number of units, 0 at the end and -1 on
    // failure. It holds references to reader and readError, so both must outlive the line reader.
    const auto read = [&reader, &readError, form, ended = false, atStart = true](std::span<Character> buffer) mutable {
        for (;;) {
            if (ended) return ptrdiff_t{0};
            size_t delivered = 0;
            const tagTAVERR result = reader.Read(buffer.data(), buffer.size_bytes(), &delivered);
            // The end can be reported along with the last units, so these are delivered first and
            // the 0 follows afterwards.
            if (result == TAV_ERR_SPELL_NO_MORE) ended = true;
            if (result != TAV_OK && result != TAV_ERR_SPELL_NO_MORE) readError = result;
            if (readError) return ptrdiff_t{-1};
            // An odd last byte of a 16-bit list is dropped: 7 bytes give 3 units.
            auto units = buffer.first(delivered / sizeof(Character));
            if constexpr (std::is_same_v<Character, char>) {
                // Passed over before the line is measured, as byte-order marks of UTF-16 are.
                if (std::exchange(atStart, false) && !Utf8MarkOf({units.data(), units.size()}).empty()) {
                    const auto end = std::copy(units.begin() + kUtf8Mark.size(), units.end(), units.begin());
                    units = units.first(end - units.begin());
                }
            }
            std::replace_if(units.begin(), units.end(), form.endsLine, Character('\n'));
            // Passed over before the line is measured, so that they make no line too long.
            const auto kept = std::remove_if(units.begin(), units.end(), form.isPassedOver);
            // A block of nothing but skipped units must not return 0, which would mean the end of
            // the file, so the next one is read.
            if (kept != units.begin()) return static_cast<ptrdiff_t>(kept - units.begin());
        }
    };
    return BasicLineReader<Character>(read, kLongestListWord, form.ends);
}

/// Adds a word for each line, which `toWord` makes; an empty word adds nothing. A word is kept up to a NUL, so that a
/// line that begins with one adds nothing either. A line too long for a word is refused.
template <class Character, class ToWord>
tagTAVERR ReadWords(CChkFileReader& reader, const char* path, SectionList& sections, ToWord toWord,
                    ListLines form = {}) {
    // Built apart and appended only after the last line, so a refused list leaves no half-read
    // section behind.
    auto section = std::make_unique<CUDSection>(kDefaultSectionName);
    tagTAVERR readError = TAV_OK;
    BasicLineReader<Character> lines = LinesOf<Character>(reader, readError, form);
    while (lines.Next()) {
        if (lines.IsTooLong()) {
            return TavSetError(TAV_ERR_SPELL_CONTENT, 0,
                               LongLineText(TextOrEmpty(path), lines.Number(), kLongestListWord).c_str());
        }
        std::u16string word;
        if (const tagTAVERR error = toWord(lines.Line(), word)) return error;
        const bool isWord = !word.empty() && word.front() != u'\0';
        const tagTAVERR added = isWord ? section->Add(word.c_str()) : TAV_OK;
        if (added != TAV_OK && added != TAV_ERR_SPELL_DUPLICATE) return added;
    }
    // The loop ends at a failed read as it does at the end of the file; only this tells them
    // apart.
    if (readError) return readError;
    if (section->EntryCount() > 0) sections.Append(std::move(section));
    return TAV_OK;
}

/// The Windows page that suits the language best.
tagTAVERR ChoosePage(ListLanguage& language) {
    // A 1 marks a language that matches the identifier. The first such language is kept, and the
    // page is recommended for that language alone.
    int32_t flags[LANG_COUNT];
    if (ChrSelectLanguages(nullptr, nullptr, 0, LANG_REGION_ALL, language.identifier, nullptr, 0, nullptr, flags)) {
        return TAV_ERR_SPELL_CONTENT;
    }
    int32_t* const first = std::ranges::find(flags, 1);
    if (first == std::end(flags)) return TAV_ERR_SPELL_LANGUAGE;
    // All languages without an identifier of their own carry that of English, whatever their script.
    std::fill(first + 1, std::end(flags), 0);

    const std::unique_ptr<HCHR, decltype(&HChrFree)> characters(HChrCloneDefault(), HChrFree);
    char pageName[CHR_PAGE_TEXT_SIZE] = "";
    BOOL currentIsBest;
    if (!characters || HChrSetLanguages(characters.get(), flags) != TAV_OK ||
        HChrRecommend8bitCodePage(characters.get(), CHR_KIND_WINDOWS, sizeof pageName, pageName, &currentIsBest)) {
        return TAV_ERR_SPELL_CONTENT;
    }
    language.pageName = pageName;
    return TAV_OK;
}

bool IsListPage(const char* pageName) {
    char nothing[1];
    // Converting an empty string only shows whether the page can be used; one character has room
    // for the NUL.
    return EqualsIgnoringCase(pageName, "unicode") || ChrConvUnicode_2_8String(u"", pageName, nothing) == TAV_OK;
}

tagTAVERR WriteFile(const std::string& path, const ByteWriter& content) {
    DraftFile file(path);
    if (const tagTAVERR error = file.Open()) return error;
    file.Write(content.Bytes());
    // Finish gives the result of the writing as a whole. A full disk keeps its own code, and other
    // failures here become TAV_ERR_FILE_WRITE.
    const tagTAVERR result = file.Finish();
    return result == TAV_OK || result == TAV_ERR_DISK_FULL ? result : TAV_ERR_FILE_WRITE;
}

}  // namespace

FileForm DetectFileForm(std::string_view start) {
    // Whole units of two bytes are needed: 35 bytes are cut to 34, which make 17 units.
    start = start.substr(0, std::min(start.size(), kFileHeaderSize) & ~size_t{1});
    if (start == kOldHeader) return FileForm::kOldBinary;
    // The last byte is left out of the comparison; ReadBinary still insists on all 36.
    if (start.starts_with(kHeader.substr(0, kFileHeaderSize - 1))) return FileForm::kBinary;

    std::u16string units(start.size() / sizeof(WCHAR), 0);
    start.copy(reinterpret_cast<char*>(units.data()), start.size());
    // The order decides when a start suits several forms. With fewer than two bytes there is no
    // unit to test, and the byte test alone decides.
    if (!units.empty() && LooksLikeInternalCodes(units)) return FileForm::kInternalCodeList;
    if (!units.empty() && LooksLikeUnicode(units)) return FileForm::kUnicodeList;
    return LooksLikeBytes(start) ? FileForm::kByteList : FileForm::kUnknown;
}

tagTAVERR OpenDictionaryFile(const char* path, File& file, FileForm& form, CChkFileReader& reader) {
    if (const tagTAVERR refusal = RefuseWhatIsNoFile(path, TAV_ERR_FILE_OPEN)) return refusal;
    if (const tagTAVERR error = file.Open(path, TAV_OPEN_READ)) return error;
    DWORD size = 0;
    if (TavGetFileSize(file.Handle(), &size) != TAV_OK) return TAV_ERR_FILE_READ;
    // Callers tell an empty file by TAV_OK with the file not open; form is then not set.
    if (size == 0) return file.Close();

    std::string start(std::min<size_t>(size, kFileHeaderSize), '\0');
    if (file.Read(start.data(), start.size()) != TAV_OK) return TAV_ERR_FILE_READ;
    // CChkFileReader::Open counts from the current position, so the bytes just looked at must be
    // given back.
    if (const tagTAVERR error = file.Seek(0)) return error;
    form = DetectFileForm(start);
    return reader.Open(file.Handle());
}

tagTAVERR ReadBinary(CChkFileReader& reader, FileForm form, SectionList& sections) {
    char header[kFileHeaderSize];
    if (reader.Read(header, sizeof header) != TAV_OK) return TAV_ERR_FILE_READ;
    if (std::string_view(header, sizeof header) != HeaderOf(form)) return TAV_ERR_SPELL_CONTENT;
    for (bool intact = true; intact;) {
        auto section = std::make_unique<CUDSection>(kUnreadSectionName);
        // Reaching the end of the file also makes this read fail, so the loop needs no other way
        // to stop.
        intact = section->Read(reader) == TAV_OK;
        // A section that broke off is kept if it got as far as its name; the placeholder shows
        // that it did not.
        if (intact || section->Name() != kUnreadSectionName) sections.Append(std::move(section));
    }
    return TAV_OK;
}

tagTAVERR ReadInternalCodeList(CChkFileReader& reader, const char* path, SectionList& sections) {
    return ReadWords<char16_t>(reader, path, sections, [](std::u16string_view codes, std::u16string& word) {
        for (const WCHAR code : codes) {
            WCHAR unicode;
            if (const tagTAVERR error = ChrConv2Unicode(code, &unicode)) {
                return error == TAV_ERR_CHR_UNKNOWN ? TAV_ERR_SPELL_CONTENT : error;
            }
            word += unicode;
        }
        return TAV_OK;
    }, {.endsLine = EndsInternalCodeLine, .ends = LineEnds::kLineFeed});
}

tagTAVERR ReadUnicodeList(CChkFileReader& reader, const char* path, SectionList& sections) {
    return ReadWords<char16_t>(reader, path, sections, [](std::u16string_view units, std::u16string& word) {
        word = units;
        return TAV_OK;
    }, {.isPassedOver = IsByteOrderMark});
}

tagTAVERR ReadByteList(CChkFileReader& reader, const char* path, const char* pageName, SectionList& sections,
                       ListLanguage& language) {
    // Serves until a language line replaces it; without such a line it serves the whole list, and
    // language stays as it was.
    ConversionSet set = MakeConversionSet(pageName);
    if (!set) return TAV_ERR_SPELL_CONTENT;

    bool isFirstLine = true;
    return ReadWords<char>(reader, path, sections, [&](std::string_view bytes, std::u16string& word) {
        const std::string line(bytes);
        if (std::exchange(isFirstLine, false) && line.starts_with(kLanguageTag)) {
            // For "#LID 1031" strtol skips the blank and gives 1031. Without digits it gives 0.
            language.identifier = static_cast<int>(std::strtol(line.c_str() + kLanguageTag.size(), nullptr, 10));
            if (const tagTAVERR error = ChoosePage(language)) return error;
            set = MakeConversionSet(language.pageName.c_str());
            // The word stays empty, so ReadWords adds nothing for this line.
            return set ? TAV_OK : TAV_ERR_SPELL_CONTENT;
        }
        // One unit for each byte, then cut back at the first NUL: 6 bytes with a NUL as the third
        // leave 2 units.
        word.resize(line.size());
        const tagTAVERR converted = ChrConvTmpSetFromBit82UnicodeString(line.c_str(), set.get(), word.data());
        word.resize(std::char_traits<char16_t>::length(word.c_str()));
        return converted;
    });
}

tagTAVERR WriteBinary(const std::string& path, FileForm form, const SectionList& sections) {
    ByteWriter content;
    content.Append(HeaderOf(form).data(), kFileHeaderSize);
    for (int index = 0; index < sections.Count(); ++index) sections.At(index)->Write(content);
    return WriteFile(path, content);
}

tagTAVERR WriteList(const std::string& path, const char* pageName, const SectionList& sections,
                    const ListLanguage* language) {
    // A list carries no section names, so several sections could not be told apart again.
    if (sections.Count() > 1 || !IsListPage(pageName)) return TAV_ERR_SPELL_CONTENT;
    ByteWriter content;
    if (language) {
        const std::string line = std::string(kLanguageTag) + ' ' + std::to_string(language->identifier) + "\r\n";
        content.Append(line.data(), line.size());
    }
    // Without a section the file is still written, with the language line at most.
    if (const CUDSection* section = sections.At(0)) section->WriteAsText(content, pageName);
    return WriteFile(path, content);
}

}  // namespace tav
