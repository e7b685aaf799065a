// One search in the word graphs of a dictionary. Words come out in the case of the word that is looked for. A file may
// hold a graph with cycles, so a search gives up after a number of steps that no real dictionary comes near.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "alphabet.h"

namespace spell {

inline constexpr char kAnyLetter = '?';

class GraphSearch {
public:
    /// `graphs` are the roots. All three arguments must outlast the search.
    GraphSearch(const Alphabet& alphabet, std::span<const DAWG_NODE* const> graphs, std::string_view word);

    /// The words that equal this one, in which kAnyLetter stands for any letter.
    std::vector<std::string> Matches(size_t most);
    /// The words that this one becomes, without regard to case, by at most so many insertions, deletions, changes and
    /// exchanges of neighbours.
    std::vector<std::string> Neighbours(int mostEdits);

private:
    /// The edits between the path and each beginning of the word.
    using EditRow = std::vector<int>;

    template <class Visit>
    void ForEachChild(const DAWG_NODE& node, const Visit& visit);
    void Match(const DAWG_NODE& node);
    void Approach(const DAWG_NODE& node);
    int FillEditRow();

    const Alphabet& alphabet_;
    const std::span<const DAWG_NODE* const> graphs_;
    const std::string_view word_;
    const Case case_;

    const DAWG_NODE* root_ = nullptr;
    std::string path_;
    std::vector<EditRow> editRows_;  ///< by the length of the path
    std::vector<std::string> found_;
    size_t mostFound_ = 0;
    int mostEdits_ = 0;
    int stepsLeft_;
};

}  // namespace spell
