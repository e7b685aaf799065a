// The six forms of a user-dictionary file: telling them apart, reading them into sections and writing them.
// docs/dictionaries.md describes them. Readers start at the beginning of the file and append to the list.
#pragma once

#include <string>
#include <string_view>

#include "language/userdict/file_reader.h"
#include "language/userdict/section_list.h"

namespace tav {

class File;

enum class FileForm {
    kOldBinary,
    kBinary,
    kInternalCodeList,
    kByteList,      ///< in a code page that the caller names
    kLanguageList,  ///< a byte list whose first line names its language, and so its code page
    kUnicodeList,
    kUnknown,
};

/// Of a binary file's header, and of what DetectFileForm looks at.
inline constexpr size_t kFileHeaderSize = 36;
inline constexpr char kDefaultListPage[] = "Windows Ansi";

/// `start` is the first kFileHeaderSize bytes of a file, or all of a shorter one. A language list is a kByteList here.
FileForm DetectFileForm(std::string_view start);

/// Opens a file, tells its form and sets the reader at its start. An empty file has no form, and is closed again.
tagTAVERR OpenDictionaryFile(const char* path, File& file, FileForm& form, CChkFileReader& reader);

/// What the first line of a language list says.
struct ListLanguage {
    int identifier = 0;    ///< as Windows numbers the languages
    std::string pageName;  ///< empty when the list has no such line
};

/// A damaged tail is no failure: what precedes the damage is kept.
tagTAVERR ReadBinary(CChkFileReader& reader, FileForm form, SectionList& sections);

/// These three make one section, kDefaultSectionName, unless there are no words. A line of more than 63 characters
/// is no word: the list is refused with TAV_ERR_SPELL_CONTENT, and a text that names `path` and the line.
tagTAVERR ReadInternalCodeList(CChkFileReader& reader, const char* path, SectionList& sections);
tagTAVERR ReadUnicodeList(CChkFileReader& reader, const char* path, SectionList& sections);
tagTAVERR ReadByteList(CChkFileReader& reader, const char* path, const char* pageName, SectionList& sections,
                       ListLanguage& language);

/// The writers replace the whole file.
tagTAVERR WriteBinary(const std::string& path, FileForm form, const SectionList& sections);

/// The page "Unicode" makes a UTF-16 list, and a `language` a language list. TAV_ERR_SPELL_CONTENT, and no file, when
/// there are several sections or the page cannot be used.
tagTAVERR WriteList(const std::string& path, const char* pageName, const SectionList& sections,
                    const ListLanguage* language = nullptr);

}  // namespace tav
