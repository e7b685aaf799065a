// The corrections that the rules propose. All rules read the page as it came, and the corrections are made at the end.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "recognition/postcheck/post_letters.h"

namespace tav::postcheck {

struct CPostChange {
    int position;  ///< of the first letter to be replaced, in the page as it came
    int length;
    std::vector<tagLETTER> letters;
};

class CPostChangeList {
public:
    explicit CPostChangeList(const CPostLetters& page) : page_(page) {}

    void Replace(int position, WCHAR code) { Replace(position, 1, {&code, 1}); }
    /// The new letters are copies of the first old one, and only the last of them ends a word or a line.
    void Replace(int position, int length, std::u16string_view codes);
    void Replace(int position, int length, const tagLETTER& letter) {
        changes_.push_back({position, length, {letter}});
    }

    /// A corrected copy of the page; nothing when a change spans two filling methods or has lost its place.
    std::optional<std::vector<tagLETTER>> Apply() const;

private:
    const CPostLetters& page_;
    std::vector<CPostChange> changes_;
};

}  // namespace tav::postcheck
