// A started library with a check handle, whose user dictionary a test fills, and a page of one zone.
#pragma once

#include <tav/spell.h>
#include <tav/userdict.h>
#include <tav/wordcheck.h>

#include <tav/vote_experts.hpp>

#include "language/characters/character_fixture.h"
#include "support/page_image.h"
#include "support/started_library.h"
#include "voting/vote_letters.h"

namespace tav::test {

class ExpertsPage {
public:
    ExpertsPage() {
        EXPECT_EQ(SpellInit(), TAV_OK);
        EXPECT_EQ(ChkLoadUserDict(nullptr, &words_, nullptr), TAV_OK);
        EXPECT_EQ(ChkAttachDicts(&words_, 1, &check), TAV_OK);
        AppendZone(*image, {0, 0, 1000, 1000});
    }
    ~ExpertsPage() {
        FreeExpertsAll();
        ChkFreeCheckHandle(check);
        SpellQuit();
    }

    void Know(std::initializer_list<const WCHAR*> words) {
        for (const WCHAR* word : words) EXPECT_EQ(ChkAddUDWord(words_, nullptr, word, 0), TAV_OK);
    }

    CVoteRes Result(const Letters& letters) const {
        CVoteRes result = ResultOf(letters);
        result.SetImage(image->Handle());
        result.SetCheck(check);
        return result;
    }

    /// One line of Unicode text without blanks, in a language.
    CVoteRes Word(const std::u16string& text, tagLANGUAGES language = LANG_NONE) const {
        Letters letters = GridLetters(std::string(text.size(), 'x'));
        for (size_t i = 0; i < text.size(); ++i) {
            letters[i].code = U2I(text[i]);
            letters[i].language = language;
        }
        return Result(letters);
    }

    const StartedLibrary library;
    const ImagePtr image = BlankImage({1000, 1000});
    HCHK check = nullptr;

private:
    HCHKDICT words_ = nullptr;
};

}  // namespace tav::test
