/*
 * Walks the word graphs depth first, with the spelling so far in path_, and collects the words
 * that equal a pattern or lie within some edits of a word. ForEachChild does the stepping for both
 * searches, while Match and Approach decide whether to go deeper. The steps and results are
 * counted over all graphs together and the steps are not renewed, so an object serves for one
 * search.
 */
#include "graph_search.h"

#include <algorithm>
#include <numeric>

namespace spell {
namespace {

constexpr int kMostSteps = 500'000;
constexpr size_t kMostNeighbours = 256;

}  // namespace

GraphSearch::GraphSearch(const Alphabet& alphabet, std::span<const DAWG_NODE* const> graphs, std::string_view word)
    : alphabet_(alphabet), graphs_(graphs), word_(word), case_(alphabet.CaseOf(word)), stepsLeft_(kMostSteps) {}

/// Each child is visited with its character at the end of the path.
template <class Visit>
void GraphSearch::ForEachChild(const DAWG_NODE& node, const Visit& visit) {
    for (const DAWG_NODE* child = node.child_node(root_); child; child = child->next_sibling()) {
        // Once either limit is reached, every level of the recursion returns here, and the words
        // found so far still count.
        if (--stepsLeft_ < 0 || found_.size() >= mostFound_) return;
        const char listed = alphabet_.ByteOf(*child);
        // A character outside the page cannot be written, so all words that continue through it
        // are passed over.
        if (listed == 0) continue;
        path_ += alphabet_.Written(listed, case_, path_.empty());
        visit(*child);
        path_.pop_back();
    }
}

// ---- Matches ----

std::vector<std::string> GraphSearch::Matches(size_t most) {
    mostFound_ = word_.empty() ? 0 : most;
    // Children are located from the root of their own graph, so root_ must change along with it.
    for (const DAWG_NODE* root : graphs_) Match(*(root_ = root));
    return std::move(found_);
}

void GraphSearch::Match(const DAWG_NODE& node) {
    ForEachChild(node, [&](const DAWG_NODE& child) {
        const char wanted = word_[path_.size() - 1];
        if (wanted == kAnyLetter ? !alphabet_.IsLetter(path_.back()) : path_.back() != wanted) return;
        if (path_.size() < word_.size()) {
            Match(child);
        } else if (child.is_eow()) {
            found_.push_back(path_);
        }
    });
}

// ---- Neighbours ----

std::vector<std::string> GraphSearch::Neighbours(int mostEdits) {
    mostFound_ = kMostNeighbours;
    mostEdits_ = mostEdits;
    // For 5 letters and 1 edit there are 8 rows: one for the empty path and one for each length up
    // to 7, where the path is refused.
    editRows_.assign(word_.size() + mostEdits + 2, EditRow(word_.size() + 1));
    std::iota(editRows_[0].begin(), editRows_[0].end(), 0);
    for (const DAWG_NODE* root : graphs_) Approach(*(root_ = root));
    return std::move(found_);
}

/// A path that is longer than the word by more than the edits allowed goes no further, which bounds the depth.
void GraphSearch::Approach(const DAWG_NODE& node) {
    ForEachChild(node, [&](const DAWG_NODE& child) {
        // The smallest number of a row never falls in later rows, so no continuation could come
        // back within the limit.
        if (FillEditRow() > mostEdits_) return;
        if (child.is_eow() && editRows_[path_.size()].back() <= mostEdits_) found_.push_back(path_);
        Approach(child);
    });
}

/// Returns the fewest edits of the row.
int GraphSearch::FillEditRow() {
    const size_t depth = path_.size();
    const auto equal = [&](size_t inPath, size_t inWord) {
        return alphabet_.Lower(path_[inPath - 1]) == alphabet_.Lower(word_[inWord - 1]);
    };
    const EditRow& above = editRows_[depth - 1];
    EditRow& row = editRows_[depth];
    row[0] = static_cast<int>(depth);
    for (size_t i = 1; i < row.size(); ++i) {
        row[i] = std::min({above[i] + 1, row[i - 1] + 1, above[i - 1] + !equal(depth, i)});
        const bool isExchange = depth > 1 && i > 1 && equal(depth, i - 1) && equal(depth - 1, i);
        // For the path "the" and the word "teh", the row two letters back has 0 for "t" against
        // "t", so the exchange costs 1 instead of two changes.
        if (isExchange) row[i] = std::min(row[i], editRows_[depth - 2][i - 2] + 1);
    }
    return std::ranges::min(row);
}

}  // namespace spell
