// A dictionary file that is open, and the rules by which text is a word of it. All text is in the engine's code page,
// as it stands on a page: with punctuation around it, in capitals, or divided by a soft hyphen.
#pragma once

#include <tav/dmd.h>

#include <string>
#include <vector>

#include "alphabet.h"

namespace spell {

class Dictionary {
public:
    Dictionary() { DMD_InitMDMD(&container_); }
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;
    ~Dictionary() { DMD_ReleaseMDMD(&container_); }

    /// False unless the file is a container with words of a known language, or of none.
    bool Load(const char* path);

    tagLANGUAGES Language() const { return language_; }
    /// That of its first word graph.
    const std::string& Name() const { return name_; }
    _tagMDMD_Index* Container() { return &container_; }

    /// Listed words, numbers, initials, and all of those joined by dashes or slashes.
    bool IsGood(std::string_view text) const;
    /// The nearest listed words, without the text's punctuation.
    std::vector<std::string> Suggestions(std::string_view text) const;
    /// They have the pattern's length and case; those that bring in no capital come first.
    std::vector<std::string> Matches(std::string_view pattern) const;

private:
    std::string_view Trimmed(std::string_view text) const;
    bool IsListed(std::string_view word) const;
    bool IsNumber(std::string_view word) const;
    bool IsInitials(std::string_view word) const;
    bool IsElided(std::string_view word) const;
    bool IsGoodPart(std::string_view part) const;

    const Alphabet alphabet_;
    _tagMDMD_Index container_;
    std::vector<const DAWG_NODE*> graphs_;
    tagLANGUAGES language_ = LANG_ANY;
    std::string name_;
};

}  // namespace spell
