/*
 * Loads a user dictionary from a file into sections, answers word checks from them and writes them
 * back. The form detected while loading selects the reader and is kept in form_, together with the
 * language details of a list, so that a later save can use the form the file came in. A load
 * happens at most once per object and holds an exclusive lock, while word checks take the same
 * lock as shared. Suggestions are not offered: both calls for them return an empty text and report
 * that there are no more.
 */
#include "language/wordcheck/user_dictionary.h"

#include "language/userdict/wide_copy.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/transient_lock.h"

namespace tav {
namespace {

constexpr char kLockFileName[] = "ChkUdSemaphore";
constexpr std::string_view kDescriptionPrefix = "User dict: ";
// The room left after the terminating zero and the 11 characters of the prefix.
constexpr size_t kRoomForFileName = sizeof(ChkDictDesc::text) - 1 - kDescriptionPrefix.size();
constexpr size_t kUsualExtension = 4;  ///< with its dot

/// A file name that is too long loses the end of a long extension first, then the end of its stem.
std::string Describe(std::string_view path) {
    if (path.empty()) return std::string(kDescriptionPrefix) + "Noname";
    const std::string_view name = NameOf(path);
    std::string_view stem = name.substr(0, name.rfind('.'));
    std::string_view extension = name.substr(stem.size());
    if (name.size() > kRoomForFileName) {
        // Were the room 20, a stem of 18 with ".dict" would become 16 characters and ".dic", while
        // a stem of 12 would stay whole and an extension of 11 would be cut to 8.
        const bool longStem = stem.size() > kRoomForFileName - kUsualExtension;
        extension = extension.substr(0, longStem ? kUsualExtension : kRoomForFileName - stem.size());
        stem = stem.substr(0, kRoomForFileName - extension.size());
    }
    return std::string(kDescriptionPrefix).append(stem).append(extension);
}

}  // namespace

CChkUserDict::CChkUserDict() : CChkDict(CHK_DICT_USER, LANG_INDEPENDENT), lockFile_(TempFolder() + kLockFileName) {}

tagTAVERR CChkUserDict::LoadFileWithPage(const char* path, const char* pageName) {
    const TransientLock lock(lockFile_, TransientLock::kExclusive);
    if (!lock.IsHeld()) return TAV_ERR_SPELL_HANDLE;
    // loaded_ is set only at the end of a successful load, so a failed one can be tried again. The
    // Clear below then removes what the failed attempt had already read.
    if (loaded_) return TAV_OK;

    sections_.Clear();
    CopyTerminated(description_.text, Describe(TextOrEmpty(path)));
    // Without a path the load succeeds with no sections read, and the description says "Noname".
    if (path && *path) {
        if (const tagTAVERR error = ReadFile(path, pageName ? pageName : kDefaultListPage)) return error;
    }
    sections_.SetChanged(false);
    fileName_ = TextOrEmpty(path);
    loaded_ = true;
    return TAV_OK;
}

tagTAVERR CChkUserDict::ReadFile(const char* path, const char* pageName) {
    File file;
    CChkFileReader reader;
    if (const tagTAVERR error = OpenDictionaryFile(path, file, form_, reader)) return error;
    // No error and no open file means there is nothing to read; the load still succeeds.
    if (!file.IsOpen()) return TAV_OK;
    const tagTAVERR result = ReadForm(reader, path, pageName);
    // A page name found in the list itself marks it as a language list, so that a save in the
    // loaded form writes those details again.
    if (!listLanguage_.pageName.empty()) form_ = FileForm::kLanguageList;
    return result;
}

tagTAVERR CChkUserDict::ReadForm(CChkFileReader& reader, const char* path, const char* pageName) {
    switch (form_) {
        case FileForm::kOldBinary:
        case FileForm::kBinary:
            return ReadBinary(reader, form_, sections_);
        case FileForm::kInternalCodeList:
            return ReadInternalCodeList(reader, path, sections_);
        case FileForm::kByteList:
        case FileForm::kLanguageList:
            return ReadByteList(reader, path, pageName, sections_, listLanguage_);
        case FileForm::kUnicodeList:
            return ReadUnicodeList(reader, path, sections_);
        default:
            return TAV_ERR_SPELL_CONTENT;
    }
}

tagTAVERR CChkUserDict::Save(const char* path, int type, const char* pageName) {
    fileName_ = TextOrEmpty(path);
    // WriteFile uses the type as an index into its table without a check, so values outside the
    // range must stop here.
    if (type < CHK_SAVE_BINARY || type > CHK_SAVE_AS_LOADED) return TAV_ERR_ARGUMENT;
    const std::string& target = fileName_.empty() ? UserDictionaryDefaults().fileName : fileName_;
    if (target.empty()) return TAV_ERR_SPELL_OPEN;
    if (const tagTAVERR error = WriteFile(target, type, pageName ? pageName : kDefaultListPage)) return error;
    sections_.SetChanged(false);
    return TAV_OK;
}

tagTAVERR CChkUserDict::WriteFile(const std::string& path, int type, const char* pageName) const {
    // The order of the entries must match the CHK_SAVE_ values, counted from 0. The last entry
    // stands for the form the dictionary was loaded in.
    const FileForm formOfType[] = {FileForm::kBinary, FileForm::kByteList, FileForm::kUnicodeList, form_};
    switch (formOfType[type]) {
        case FileForm::kByteList:
            return WriteList(path, pageName, sections_);
        case FileForm::kLanguageList:
            return WriteList(path, listLanguage_.pageName.c_str(), sections_, &listLanguage_);
        case FileForm::kUnicodeList:
            return WriteList(path, "Unicode", sections_);
        // A dictionary loaded as an old binary or an internal code list has no writer of its own
        // and is saved in the current binary form.
        default:
            return WriteBinary(path, FileForm::kBinary, sections_);
    }
}

tagTAVERR CChkUserDict::Release() {
    sections_.Clear();
    return TAV_OK;
}

tagTAVERR CChkUserDict::CheckWord(const WCHAR* word, tagCHECKWORDRETURNCODE& verdict) {
    // Without the lock the check goes on all the same: a dictionary is loaded only before it is handed out, so no load
    // can be filling the sections that a check reads.
    const TransientLock lock(lockFile_, TransientLock::kShared);
    return sections_.Lookup(nullptr, word, &verdict);
}

tagTAVERR CChkUserDict::SuggestFirst(const WCHAR* /*word*/, WCHAR* output, int size) {
    return SuggestNext(output, size);
}

tagTAVERR CChkUserDict::SuggestNext(WCHAR* output, int size) {
    CopyTerminated(output, size, u"");
    return TAV_ERR_SPELL_NO_MORE;
}

}  // namespace tav
