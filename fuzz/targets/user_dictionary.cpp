// User dictionaries of every form. What has been read is listed, searched and saved again.
#include <tav/userdict.h>

#include "support/target.h"

namespace tav::fuzz {
namespace {

// Consume loads the input as a dictionary, lets UseSection list and search each section, and saves
// the whole in every form of kSaveTypes before releasing it. A refused input ends the run at once.
// MakeSeeds fills an empty dictionary, saves it in the same forms, and adds a text list written by
// hand.
constexpr int kSaveTypes[] = {CHK_SAVE_BINARY, CHK_SAVE_8BIT_LIST, CHK_SAVE_UNICODE_LIST};
constexpr int kTextSize = 64;

void UseSection(HCHKDICT dictionary, int index) {
    WCHAR word[kTextSize], replacement[kTextSize];
    int count = 0;
    Succeeds(ChkGetSectWordNum(dictionary, index, &count));
    // The count stays 0 if asking for it failed, and then no entry is read.
    for (int entry = 0; entry < count; ++entry)
        Succeeds(ChkGetSectWord(dictionary, index, entry, word, sizeof word, nullptr, replacement, sizeof replacement));

    // One char more than the size passed on, and zeroed, so the name is terminated even if all 64
    // are filled.
    char section[kTextSize + 1] = {};
    Succeeds(ChkGetSect(dictionary, index, section, kTextSize));
    tagCHECKWORDRETURNCODE verdict;
    BOOL isReplaced;
    for (const WCHAR* sought : {u"apple", u"AB1234"})
        Succeeds(ChkReplaceWord(dictionary, section, sought, replacement, kTextSize, &verdict, &isReplaced));
}

}  // namespace

void Consume(std::string_view input) {
    HCHKDICT dictionary{};
    if (!Succeeds(ChkLoadUserDict(InputFile(input).c_str(), &dictionary, nullptr))) return;
    int sections = 0;
    Succeeds(ChkGetSectNum(dictionary, &sections));
    for (int index = 0; index < sections; ++index) UseSection(dictionary, index);
    for (const int type : kSaveTypes) Succeeds(ChkSaveUD(dictionary, ScratchPath("saved").c_str(), type, nullptr));
    ChkReleaseDict(dictionary);
}

std::vector<std::string> MakeSeeds() {
    HCHKDICT dictionary{};
    Require(Succeeds(ChkLoadUserDict(nullptr, &dictionary, nullptr)), "an empty dictionary can be made");
    for (const WCHAR* word : {u"apple", u"Bj\u00F6rk"}) ChkAddUDWord(dictionary, "Words", word, 0);
    // The AB1234 that UseSection looks for fits this pattern: two capitals, then four digits.
    ChkAddUDWord(dictionary, "Words", u"([A-Z]{2})\\d{4}", CHK_UD_PATTERN);

    std::vector<std::string> seeds = {"#LID 1049\r\n\xE4\xE0\r\napple\r\n"};
    for (const int type : kSaveTypes) {
        const std::string path = ScratchPath("seed");
        seeds.push_back(WrittenFile(ChkSaveUD(dictionary, path.c_str(), type, nullptr), path));
    }
    ChkReleaseDict(dictionary);
    return seeds;
}

}  // namespace tav::fuzz
