// CChkUserDict: the word checker's user dictionary. It answers word checks from its default section.
//
// A load excludes the loads and word checks of all user dictionaries in all processes of the user. Nothing else is
// locked.
#pragma once

#include <string>

#include "language/userdict/file_forms.h"
#include "language/wordcheck/dictionary.h"

namespace tav {

class CChkUserDict final : public CChkDict {
public:
    CChkUserDict();

    /// TAV_ERR_SPELL_HANDLE when the lock cannot be had.
    tagTAVERR LoadFileWithPage(const char* path, const char* pageName) override;
    /// Deletes the sections. The dictionary stays usable, but cannot be loaded again.
    tagTAVERR Release() override;
    tagTAVERR CheckWord(const WCHAR* word, tagCHECKWORDRETURNCODE& verdict) override;
    tagTAVERR SuggestFirst(const WCHAR* word, WCHAR* output, int size) override;
    tagTAVERR SuggestNext(WCHAR* output, int size) override;

    /// `type` is a CHK_SAVE_ value.
    tagTAVERR Save(const char* path, int type, const char* pageName);

    SectionList& Sections() { return sections_; }
    const std::string& FileName() const { return fileName_; }

private:
    tagTAVERR ReadFile(const char* path, const char* pageName);
    tagTAVERR ReadForm(CChkFileReader& reader, const char* path, const char* pageName);
    tagTAVERR WriteFile(const std::string& path, int type, const char* pageName) const;

    const std::string lockFile_;
    SectionList sections_;
    std::string fileName_;
    FileForm form_ = FileForm::kBinary;
    ListLanguage listLanguage_;
};

}  // namespace tav
