// The regular expressions of user dictionaries, served by the module of <tav/regexp_module.h>.
#pragma once

#include <tav/regexp_module.h>

#include <memory>
#include <string>

namespace tav {

/// Loads the module and tells it about the characters, so the character model must be built.
tagTAVERR StartPatternModule();
/// No pattern may be left.
void StopPatternModule();

class Pattern {
public:
    /// TAV_ERR_SPELL_NOT_READY while the module is not started.
    tagTAVERR Compile(const WCHAR* text);

    /// Whether the whole word matches.
    bool Matches(const WCHAR* word, bool caseSensitive);

    /// Fills the template from the last match.
    tagTAVERR Replace(const WCHAR* replacement, std::u16string& result);

private:
    struct Deleter {
        void operator()(RE_PATTERN* pattern) const;
    };

    std::unique_ptr<RE_PATTERN, Deleter> compiled_;
};

}  // namespace tav
