/*
 * Fills a spelling instance's sections from a file and writes them back. Loading empties the list,
 * then OpenDictionaryFile tells the form and the matching reader appends sections. A failed save
 * leaves the changed mark standing.
 */
#include "language/spelling/spell_user_dict.h"

#include "language/userdict/file_forms.h"
#include "platform/file.h"

namespace tav {

tagTAVERR CSpellUserDict::Load(const char* path) {
    Clear();
    const tagTAVERR result = path && *path ? ReadFile(path) : TAV_OK;
    SetChanged(false);
    return result;
}

tagTAVERR CSpellUserDict::ReadFile(const char* path) {
    File file;
    FileForm form;
    CChkFileReader reader;
    if (const tagTAVERR error = OpenDictionaryFile(path, file, form, reader)) return error;
    if (!file.IsOpen()) return TAV_OK;
    if (form == FileForm::kOldBinary || form == FileForm::kBinary) return ReadBinary(reader, form, *this);
    // Whatever is not binary is tried as internal codes, and a failure there, even a read error,
    // comes out as TAV_ERR_SPELL_CONTENT.
    return ReadInternalCodeList(reader, path, *this) == TAV_OK ? TAV_OK : TAV_ERR_SPELL_CONTENT;
}

tagTAVERR CSpellUserDict::Save(const char* path) {
    const std::string target = path && *path ? path : UserDictionaryDefaults().fileName;
    if (target.empty()) return TAV_ERR_SPELL_OPEN;
    if (const tagTAVERR error = WriteBinary(target, FileForm::kOldBinary, *this)) return error;
    SetChanged(false);
    return TAV_OK;
}

}  // namespace tav
