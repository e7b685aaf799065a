// Two engines' letters, voted. The vote reorders, through the link expert, what one engine has read out of order.
//
// An input has a letter a line, "c left top width height|marks": its character, its box, and in the marks " " for a
// blank before it, "/" for the end of its line and "T" for an initial. An empty line begins the second engine's
// letters. The seeds are pages of random words, some beside an initial, that each engine has damaged in its own way.
#include <tav/charset.h>
#include <tav/spell.h>
#include <tav/userdict.h>
#include <tav/vote.h>
#include <tav/wordcheck.h>

#include <cctype>
#include <cstdio>
#include <tav/diagnostics.hpp>

#include "support/page_image.h"
#include "support/target.h"
#include "voting/vote_letters.h"

namespace tav::fuzz {
namespace {

using test::Letters;

constexpr int kPageSize = 2000;
constexpr size_t kMostLetters = 2000;
constexpr int kSeedPages = 2000;

/// One engine's letters, or none where a line is not a letter.
std::array<Letters, 2> Parse(std::string_view input) {
    std::array<Letters, 2> pages;
    size_t engine = 0;
    while (!input.empty() && engine < pages.size()) {
        const size_t end = std::min(input.find('\n'), input.size());
        const std::string line(input.substr(0, end));
        input.remove_prefix(std::min(end + 1, input.size()));
        if (line.empty()) {
            ++engine;
            continue;
        }
        char character = 0;
        int left = 0, top = 0, width = 0, height = 0, length = 0;
        if (std::sscanf(line.c_str(), "%c %d %d %d %d%n", &character, &left, &top, &width, &height, &length) < 5) continue;
        // On the grid that letters are made on, a blank, "_" and "|" are no letters.
        if (!std::isgraph(static_cast<unsigned char>(character)) || character == '_' || character == '|') continue;
        const auto within = [](int value) { return std::clamp(value, 0, kPageSize); };
        const std::string marks = line[length] == '|' ? line.substr(length + 1) : "";
        if (pages[engine].size() < kMostLetters) {
            pages[engine].push_back(test::LettersOf({{character, within(left), within(top), within(width),
                                                      within(height), marks}})[0]);
        }
    }
    return pages;
}

std::string Written(const std::array<Letters, 2>& pages) {
    std::string text;
    for (const Letters& page : pages) {
        for (const tagLETTER& letter : page) {
            const std::string marks = std::string(letter.spaces ? " " : "") + (EndsLine(letter) ? "/" : "") +
                                      (letter.marks & TAV_MARK_DROP_CAP ? "T" : "");
            text += std::string(1, static_cast<char>(BaseOf(letter.code))) + ' ' + std::to_string(letter.left) + ' ' +
                    std::to_string(letter.top) + ' ' + std::to_string(letter.width) + ' ' +
                    std::to_string(letter.height) + '|' + marks + '\n';
        }
        text += '\n';
    }
    return text;
}

/// Paragraphs of random words on a grid; of those with an initial, the engine may read it, miss it, read a crumb
/// of it or read it after the first line.
Letters RandomPage(std::mt19937& words, std::mt19937& reading) {
    const auto below = [&](size_t limit) { return static_cast<int>(words() % limit); };
    const auto choice = [&](size_t limit) { return static_cast<int>(reading() % limit); };
    Letters letters;
    int row = 0;
    for (int paragraph = 1 + below(3); paragraph > 0; --paragraph) {
        const int lines = 2 + below(4);
        const bool hasInitial = below(3) > 0;
        std::string text;
        for (int line = 0; line < lines; ++line) {
            if (hasInitial && line < 2) text += "____";
            for (int word = 1 + below(5); word > 0; --word) {
                for (int length = 1 + below(6); length > 0; --length) text += "etaoinshrdlu.,"[below(14)];
                if (word > 1) text += ' ';
            }
            text += '\n';
        }
        Letters read = test::GridLetters(text);
        for (tagLETTER& letter : read) letter.top += test::kLinePitch * row;
        const size_t start = letters.size();
        letters.insert(letters.end(), read.begin(), read.end());
        row += lines;
        if (!hasInitial) continue;

        const int top = 10 + test::kLinePitch * (row - lines);
        tagLETTER initial = test::LetterAt('T', {10, top, 80, top + 80});
        if (choice(2)) initial.marks |= TAV_MARK_DROP_CAP;
        const tagLETTER crumb = test::LetterAt(choice(2) ? 'x' : '.', {20 + choice(40), top + choice(60),
                                                                     65 + choice(20), top + 70 + choice(10)});
        size_t secondLine = start;
        while (secondLine < letters.size() && !EndsLine(letters[secondLine])) ++secondLine;
        switch (choice(4)) {
            case 0:
                break;
            case 1:
                letters.insert(letters.begin() + start, initial);
                break;
            case 2:
                letters.insert(letters.begin() + start, crumb);
                break;
            default:
                letters.insert(letters.begin() + std::min(secondLine + 1, letters.size()), initial);
        }
    }
    return letters;
}

}  // namespace

void Consume(std::string_view input) {
    const std::array<Letters, 2> pages = Parse(input);
    if (pages[0].empty() || pages[1].empty()) return;
    static const test::ImagePtr page = [] {
        test::ImagePtr image = test::BlankImage({kPageSize, kPageSize});
        test::AppendZone(*image, {0, 0, kPageSize, kPageSize});
        _VoteInit();
        ChrSetZoneCharset(1);
        image->SetZoneCharSetMask(0, 1);
        return image;
    }();
    // A check handle over an empty dictionary of the user's, so that the word checks of the vote take part.
    static const HCHK check = [] {
        HCHKDICT words = nullptr;
        HCHK handle = nullptr;
        SpellInit();
        ChkLoadUserDict(nullptr, &words, nullptr);
        ChkAttachDicts(&words, 1, &handle);
        return handle;
    }();

    tagLETTER* voted = nullptr;
    WORD count = 0;
    const tagTAVERR result = _VotePlusB(page->Handle(), check, pages[0].data(), pages[0].size(), pages[1].data(),
                                        pages[1].size(), nullptr, 0, &voted, &count);
    TavDiagFree(voted);
    // A page that the vote cannot hold is refused as a general failure; an index out of place is a fault.
    Require(result == TAV_OK || result == TAV_ERR_GENERAL, "the vote answers success, or that the page is too much");
}

std::vector<std::string> MakeSeeds() {
    std::mt19937 random(1);
    std::vector<std::string> seeds;
    for (int round = 0; round < kSeedPages; ++round) {
        const auto words = random();
        std::mt19937 firstWords(words), secondWords(words), firstReading(random()), secondReading(random());
        std::array pages = {RandomPage(firstWords, firstReading), RandomPage(secondWords, secondReading)};
        for (int damage = round % 9; damage >= 0; --damage) {
            Letters& damaged = pages[random() % 2];
            if (damaged.size() > 5) test::Damage(damaged, random);
        }
        seeds.push_back(Written(pages));
    }
    return seeds;
}

}  // namespace tav::fuzz
