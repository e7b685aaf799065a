#include "language/userdict/file_forms.h"

#include <tav/charset.h>
#include <tav/kernel.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "language/codepages/owned_set.h"
#include "platform/byte_order.h"
#include "platform/file.h"
#include "platform/file_draft.h"
#include "platform/text.h"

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
    return bytes.end() - control <= 1 || control[1] == '\0';
}

// ---- Word lists ----

/// Adds the words that `readWord` gives until it answers TAV_ERR_SPELL_NO_MORE, which comes with the last one.
template <class ReadWord>
tagTAVERR ReadWords(SectionList& sections, ReadWord readWord) {
    auto section = std::make_unique<CUDSection>(kDefaultSectionName);
    std::u16string word;
    for (tagTAVERR read = TAV_OK; read != TAV_ERR_SPELL_NO_MORE; word.clear()) {
        read = readWord(word);
        if (read != TAV_OK && read != TAV_ERR_SPELL_NO_MORE) return read;
        const tagTAVERR added = word[0] != 0 ? section->Add(word.c_str()) : TAV_OK;
        if (added != TAV_OK && added != TAV_ERR_SPELL_DUPLICATE) return added;
    }
    if (section->EntryCount() > 0) sections.Append(std::move(section));
    return TAV_OK;
}

/// What is left of a longer line is the next word.
tagTAVERR ReadInternalCodeWord(CChkFileReader& reader, std::u16string& word) {
    while (word.size() < kLongestListWord) {
        WCHAR code;
        if (const tagTAVERR error = reader.Read(code)) return error;
        if (EndsInternalCodeLine(code)) break;
        WCHAR unicode;
        if (const tagTAVERR error = ChrConv2Unicode(code, &unicode)) {
            return error == TAV_ERR_CHR_UNKNOWN ? TAV_ERR_SPELL_CONTENT : error;
        }
        word += unicode;
    }
    return TAV_OK;
}

/// Likewise.
tagTAVERR ReadUnicodeWord(CChkFileReader& reader, std::u16string& word) {
    while (word.size() < kLongestListWord) {
        WCHAR unit;
        if (const tagTAVERR error = reader.Read(unit)) return error;
        if (unit == u'\n') break;
        if (unit == u'\r') return reader.Read(unit);
        if (!IsByteOrderMark(unit)) word += unit;
    }
    return TAV_OK;
}

/// What is left of a longer line is passed over.
tagTAVERR ReadByteLine(CChkFileReader& reader, std::string& line) {
    for (line.clear();;) {
        char byte;
        if (const tagTAVERR error = reader.Read(byte)) return error;
        if (byte == '\n') return TAV_OK;
        if (byte == '\r') return reader.Read(byte);
        if (line.size() < kLongestListWord) line += byte;
    }
}

/// The Windows page that suits the language best.
tagTAVERR ChoosePage(ListLanguage& language) {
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
    return EqualsIgnoringCase(pageName, "unicode") || ChrConvUnicode_2_8String(u"", pageName, nothing) == TAV_OK;
}

tagTAVERR WriteFile(const std::string& path, const ByteWriter& content) {
    DraftFile file(path);
    if (const tagTAVERR error = file.Open()) return error;
    file.Write(content.Bytes());
    const tagTAVERR result = file.Finish();
    return result == TAV_OK || result == TAV_ERR_DISK_FULL ? result : TAV_ERR_FILE_WRITE;
}

}  // namespace

FileForm DetectFileForm(std::string_view start) {
    start = start.substr(0, std::min(start.size(), kFileHeaderSize) & ~size_t{1});
    if (start == kOldHeader) return FileForm::kOldBinary;
    if (start.starts_with(kHeader.substr(0, kFileHeaderSize - 1))) return FileForm::kBinary;

    std::u16string units(start.size() / sizeof(WCHAR), 0);
    start.copy(reinterpret_cast<char*>(units.data()), start.size());
    if (!units.empty() && LooksLikeInternalCodes(units)) return FileForm::kInternalCodeList;
    if (!units.empty() && LooksLikeUnicode(units)) return FileForm::kUnicodeList;
    return LooksLikeBytes(start) ? FileForm::kByteList : FileForm::kUnknown;
}

tagTAVERR OpenDictionaryFile(const char* path, File& file, FileForm& form, CChkFileReader& reader) {
    if (const tagTAVERR refusal = RefuseWhatIsNoFile(path, TAV_ERR_FILE_OPEN)) return refusal;
    if (const tagTAVERR error = file.Open(path, TAV_OPEN_READ)) return error;
    DWORD size = 0;
    if (TavGetFileSize(file.Handle(), &size) != TAV_OK) return TAV_ERR_FILE_READ;
    if (size == 0) return file.Close();

    std::string start(std::min<size_t>(size, kFileHeaderSize), '\0');
    if (file.Read(start.data(), start.size()) != TAV_OK) return TAV_ERR_FILE_READ;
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
        intact = section->Read(reader) == TAV_OK;
        if (intact || section->Name() != kUnreadSectionName) sections.Append(std::move(section));
    }
    return TAV_OK;
}

tagTAVERR ReadInternalCodeList(CChkFileReader& reader, SectionList& sections) {
    return ReadWords(sections, [&](std::u16string& word) { return ReadInternalCodeWord(reader, word); });
}

tagTAVERR ReadUnicodeList(CChkFileReader& reader, SectionList& sections) {
    return ReadWords(sections, [&](std::u16string& word) { return ReadUnicodeWord(reader, word); });
}

tagTAVERR ReadByteList(CChkFileReader& reader, const char* pageName, SectionList& sections, ListLanguage& language) {
    ConversionSet set = MakeConversionSet(pageName);
    if (!set) return TAV_ERR_SPELL_CONTENT;

    std::string line;
    bool isFirstLine = true;
    return ReadWords(sections, [&](std::u16string& word) {
        const tagTAVERR read = ReadByteLine(reader, line);
        if (std::exchange(isFirstLine, false) && line.starts_with(kLanguageTag)) {
            language.identifier = static_cast<int>(std::strtol(line.c_str() + kLanguageTag.size(), nullptr, 10));
            if (const tagTAVERR error = ChoosePage(language)) return error;
            set = MakeConversionSet(language.pageName.c_str());
            return set ? read : TAV_ERR_SPELL_CONTENT;
        }
        word.resize(line.size());
        const tagTAVERR converted = ChrConvTmpSetFromBit82UnicodeString(line.c_str(), set.get(), word.data());
        return converted != TAV_OK ? converted : read;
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
    if (sections.Count() > 1 || !IsListPage(pageName)) return TAV_ERR_SPELL_CONTENT;
    ByteWriter content;
    if (language) {
        const std::string line = std::string(kLanguageTag) + ' ' + std::to_string(language->identifier) + "\r\n";
        content.Append(line.data(), line.size());
    }
    if (const CUDSection* section = sections.At(0)) section->WriteAsText(content, pageName);
    return WriteFile(path, content);
}

}  // namespace tav
