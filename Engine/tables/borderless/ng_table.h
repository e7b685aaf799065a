// CNGTable: one search for tables without a ruled grid. It works on recognised letters, not on pixels: letters make
// words, words make blocks, blocks are joined into phrases and columns, running text is taken out, and a grid is built
// for each stretch of the page in which columns stand side by side. See docs/tables.md.
#pragma once

#include <tav/errors.h>
#include <tav/letter.h>

#include <deque>
#include <span>
#include <tav/charcode.hpp>

#include "tables/borderless/page_rules.h"
#include "tables/borderless/records.h"

class CImage;

namespace tav::borderless {

enum class Scope {
    Page,       ///< every table that is found becomes a new zone
    Zone,       ///< one zone gets a grid, however poor
    WholeZone,  ///< the same, but the letters of each zone stay together and the zone is fitted to them
};

enum class RulesSeparate { No, Yes };

class CNGTable {
public:
    CNGTable(std::span<const tagLETTER> pageLetters, SIZE resolution) : letters(pageLetters), dpi(resolution) {}
    /// A negative zone index means the whole page.
    CNGTable(const CImage& image, int zoneIndex, std::span<const tagLETTER> pageLetters, PageRules pageRules);
    CNGTable(const CNGTable&) = delete;
    CNGTable& operator=(const CNGTable&) = delete;

    tagTAVERR Run(CImage& image);
    void BuildWords();

    bool IsPageScope() const { return scope == Scope::Page; }
    bool IsWholeZone() const { return scope == Scope::WholeZone; }
    const tagLETTER& FirstLetter(const NGWORD& word) const { return letters[word.firstLetter]; }
    const tagLETTER& FirstLetter(const NGBLOCK& block) const { return FirstLetter(*block.words.front()); }

    std::span<const tagLETTER> letters;
    SIZE dpi;
    SIZE pageSize{};
    Scope scope = Scope::Page;
    int zone = -1;
    PageRules rules;

    std::deque<NGWORD> words;      ///< in the order of the letters
    std::vector<NGBLOCK*> blocks;  ///< by top
    int leftMargin = 0;            ///< of all text on the page
    int rightMargin = 0;

private:
    void JoinPhrases();
    void JoinColumns();

    // words.cpp
    NGWORD ReadWord(int firstLetter) const;
    void FindTextMargins();
    void LinkWordsVertically();

    // blocks.cpp
    void BuildBlocks();
    void AddZoneObstacles(const CImage& image);
    void SortBlocks();
    void CountBlockLines();

    // neighbours.cpp
    void LinkBlocksVertically();
    void FindSideNeighbours(RulesSeparate rulesSeparate);

    // phrases.cpp
    void ClearSidePartners();
    void PairSingleLineBlocks();
    void PairByGap();
    void PairSpanningBlocks();
    /// Gives the blocks that it made.
    std::vector<NGBLOCK*> JoinHorizontal();
    void AbsorbOverlaps();

    // columns.cpp
    void PairStackedBlocks();
    void ChainColumns();
    void JoinVertical();

    // alignment.cpp
    void AnalyseAlignment(std::span<NGBLOCK* const> chosen) const;
    void RejectRunningText();

    // table_areas.cpp
    tagTAVERR CreateTables(CImage& image) const;

    /// A copy of `first` that is to take its place in the list.
    NGBLOCK& StartJoinedBlock(NGBLOCK& first);
    /// Drops the absorbed blocks from the list and puts the joined ones in their places.
    void ReplaceJoinedBlocks();

    std::deque<NGBLOCK> pool_;
};

constexpr bool IsSeparator(WCHAR code) { return code == '.'_chr || code == ','_chr; }
bool IsCurrencySign(WCHAR code);

}  // namespace tav::borderless
