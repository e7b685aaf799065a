// CSpellUserDict: the user dictionary of a spelling instance. It has the sections of the word checker's, but no lock
// and no place in the registry, and knows fewer forms of file.
#pragma once

#include "language/userdict/section_list.h"

namespace tav {

class CSpellUserDict : public SectionList {
public:
    /// Takes both binary forms, and lists of internal codes. A null or empty path gives an empty dictionary.
    tagTAVERR Load(const char* path);
    /// In the old binary form; without a path, to the default user-dictionary file.
    tagTAVERR Save(const char* path);

private:
    tagTAVERR ReadFile(const char* path);
};

}  // namespace tav
