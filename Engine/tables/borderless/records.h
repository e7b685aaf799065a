// What the search for borderless tables knows of a page: its words, and the blocks that they form.
#pragma once

#include <tav/types.h>

#include <tav/statistics.hpp>
#include <vector>

#include "platform/rect.h"

namespace tav::borderless {

/// Positions that differ by less than this many pixels are taken to be the same.
constexpr int kTolerance = 9;

/// Counts of characters, by which text is told from figures.
struct LetterCounts {
    int letters = 0;
    int alphabetic = 0;
    int separators = 0;  ///< periods and commas

    LetterCounts& operator+=(const LetterCounts& other) {
        letters += other.letters;
        alphabetic += other.alphabetic;
        separators += other.separators;
        return *this;
    }
};

struct NGWORD {
    RECT rect{};
    int zone = 0;
    int line = 0;  ///< counted in the zone at first, and in the word's block once the blocks are built
    int firstLetter = 0;
    LetterCounts counts;
    std::vector<NGWORD*> above;  ///< the words of the neighbouring lines that overlap it, from the left
    std::vector<NGWORD*> below;
    NGWORD* previous = nullptr;  ///< in the line
    NGWORD* next = nullptr;
    bool inBlock = false;
    bool taken = false;  ///< by the block that is being built

    int LastLetter() const { return firstLetter + counts.letters - 1; }
    bool IsNumeric() const { return counts.letters / 4 >= counts.alphabetic; }
};

/// The ways in which the lines of a block line up.
enum Alignment : unsigned {
    kAlignedLeft = 1,
    kAlignedRight = 2,
    kAlignedDecimal = 4,
    kAlignedCenter = 8,
};

/// Where the lines of a block or column begin and end.
struct LineEdges {
    CMean left;
    CMean right;
};

/// Words that belong together: an entry of a cell, a phrase, a column or a paragraph. An obstacle has no words.
struct NGBLOCK {
    static constexpr int kNoPosition = -1;

    RECT rect{};
    std::vector<NGWORD*> words;
    bool candidate = false;  ///< may be part of a table

    int characterSize = 0;
    int lines = 0;
    int capitalLines = 0;  ///< those that do not begin in lower case
    int gapSum = 0;        ///< of the gaps between the words of a line
    int gapCount = 0;
    LetterCounts counts;
    bool textual = false;

    unsigned alignment = 0;
    int leftX = kNoPosition;
    int rightX = kNoPosition;
    int middleX = kNoPosition;  ///< of the decimal points or the centres
    LineEdges edges;

    // As last searched: these may be blocks that have since been joined into others.
    NGBLOCK* leftNeighbour = nullptr;
    NGBLOCK* rightNeighbour = nullptr;
    std::vector<NGBLOCK*> above;
    std::vector<NGBLOCK*> below;

    // What the next joining step is to join.
    NGBLOCK* leftPartner = nullptr;
    NGBLOCK* rightPartner = nullptr;
    NGBLOCK* belowPartner = nullptr;

    // The work of single steps.
    NGBLOCK* chainNext = nullptr;  ///< may continue the block's column
    unsigned linkAlignment = 0;    ///< what the block shares with that one
    NGBLOCK* replacement = nullptr;
    bool absorbed = false;

    int WordCount() const { return static_cast<int>(words.size()); }
    void AddWordsOf(const NGBLOCK& other) {
        words.insert(words.end(), other.words.begin(), other.words.end());
        counts += other.counts;
        gapCount += other.gapCount;
    }
    /// The top stays, and with it the block's place in the list.
    void ExtendDownTo(const NGBLOCK& lower) {
        const int top = rect.top;
        rect = Union(rect, lower.rect);
        rect.top = top;
    }
    bool IsText() const {
        // Many separators are the punctuation of text rather than decimal points.
        return counts.letters / 4 < counts.alphabetic + (counts.separators > 2 * lines ? counts.separators : 0);
    }
};

}  // namespace tav::borderless
