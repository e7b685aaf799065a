#include "language/characters/similar_accents.h"

namespace tav {
namespace {

// The marks as they stand in a code; the blank is "no accent".
// clang-format off
constexpr std::string_view kAccentLists[] = {
    R"( '`"*o^v~-:)",  // none
    R"(:~-*o^v'`" )",  // diaeresis
    R"('`"*o^v~-: )",  // acute
    R"(^*ov'`"~-: )",  // circumflex
    R"(`'"*o^v~-: )",  // grave
    R"(~-:*o^v'`" )",  // tilde
    R"(v*o^~-:'`" )",  // caron
    R"(*ov^~-:'`" )",  // dot
    R"("'`*o^v~-: )",  // double acute
    R"(o*^v~-:'`" )",  // ring
    R"(-~:*o^v'`" )",  // macron
    // These can only be left off.
    "/ ", "e ", "_ ", ", ", ") ", ". ", "E ", "C ", "R ", "H ", "M ", "S ", "[ ", "] ",
};
// clang-format on

}  // namespace

std::string_view ChrAccentList(BYTE accent) {
    for (const std::string_view list : kAccentLists) {
        if (static_cast<BYTE>(list.front()) == accent) return list;
    }
    return {};
}

}  // namespace tav
