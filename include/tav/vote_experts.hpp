// The process's one experts object, behind the handles CVChrExpert, CVSpellExpert and CVLinkExpert.
#pragma once

#include <tav/vote_chr_expert.hpp>
#include <tav/vote_link_expert.hpp>
#include <tav/vote_spell_expert.hpp>

class TAV_API CVExperts : public CLinkExpArray {
public:
    CSpellExp spell;
    CChrExpert characters;
};

class TAV_API CVExpertsHolder {
public:
    /// Makes the object on first use, and then reads its word files.
    static CVExperts& GetExperts();
};

extern "C" {

// Neither may be called while a vote runs.

/// Drops the link experts. Dictionaries and accents stay.
TAV_API void FreeExperts();
/// Drops the whole object, so that the next use reads the word files again.
TAV_API void FreeExpertsAll();
}
