// The parser for one block of a "*.set" file: a header line, and lines that change the bytes of a predefined page.
#pragma once

#include <tav/codepages.h>

#include <array>
#include <optional>
#include <string_view>

namespace tav {

struct SetBlock {
    CODEPAGEINFO page;  ///< Without its file name and offset.
    std::array<WCHAR, CHR_COUNT> codes;
};

/// Takes a block off the front of `text`, up to the next header. A failure takes the lines up to the faulty one.
std::optional<SetBlock> ChrParseSetBlock(std::string_view& text);

}  // namespace tav
