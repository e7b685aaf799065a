#include "layout/rules/table_candidates.h"

#include <algorithm>
#include <limits>

#include "layout/rules/table_test.h"
#include "layout/rules/transposed.h"
#include "platform/stop.h"

namespace tav {
namespace {

constexpr int kNoRule = -1;
/// Among more rules than this, the two that reach furthest are not trusted to show the table's edges.
constexpr int kMostRulesTakenWhole = 4;

bool OverlapsTestedTable(const CDecomp& decomp, const RECT& rect) {
    const auto overlaps = [&](const DECOMPREGION& r) { return r.IsTestedTable() && Overlaps(r.rect, rect); };
    return std::ranges::any_of(decomp.BaseRegions(), overlaps);
}

RuleEvidence TestNewTable(CDecomp& decomp, const RECT& rect) {
    ThrowIfStopped();
    return OverlapsTestedTable(decomp, rect) ? RuleEvidence::None : RuleLineTableTest(decomp, rect);
}

void TestFrameBoxes(CDecomp& decomp) {
    for (const auto& [rect, thickness] : decomp.frameBoxes) {
        const RuleEvidence evidence = TestNewTable(decomp, rect);
        if (evidence == RuleEvidence::None) continue;
        const RECT withLines{rect.left - thickness.left / 2, rect.top - thickness.top / 2,
                             rect.right + thickness.right / 2, rect.bottom + thickness.bottom / 2};
        decomp.AddTableCandidate(Intersection(withLines, {0, 0, decomp.width, decomp.height}), evidence);
    }
}

/// The rules of one direction in a structure, laid horizontally, and the range that they cover lengthwise.
class RuleFamily {
public:
    RuleFamily(std::span<const DECOMPRULE> rules, int from, int to)
        : from(from), to(to), rules_(rules), joined_(rules.size()) {}

    void Seed(int rule) {
        joined_[rule] = true;
        setsFrom_ = setsTo_ = rule;
    }

    /// Takes in the rules that lie within the range of the other family and meet this one's. Gives whether there were
    /// any.
    bool Grow(const RuleFamily& across) {
        const int addedBefore = added_;
        for (int i = 0; i < std::ssize(rules_); ++i) {
            const DECOMPRULE& rule = rules_[i];
            if (joined_[i] || rule.y < across.from || rule.y > across.to || rule.x > to || rule.Right() < from)
                continue;
            joined_[i] = true;
            ++added_;
            if (rule.x < from) {
                from = rule.x;
                setsFrom_ = i;
            }
            if (rule.Right() > to) {
                to = rule.Right();
                setsTo_ = i;
            }
        }
        return added_ != addedBefore;
    }

    /// Leaves out the rules that reach furthest, which may belong to the page rather than the table.
    void TrimRange() {
        if (added_ <= kMostRulesTakenWhole) return;
        from = std::numeric_limits<int>::max();
        to = std::numeric_limits<int>::min();
        for (int i = 0; i < std::ssize(rules_); ++i) {
            if (!joined_[i] || i == setsFrom_ || i == setsTo_) continue;
            from = std::min(from, rules_[i].x1);
            to = std::max(to, rules_[i].x2);
        }
    }

    bool Has(int rule) const { return joined_[rule]; }

    int from;
    int to;

private:
    std::span<const DECOMPRULE> rules_;
    std::vector<bool> joined_;
    int added_ = 0;
    int setsFrom_ = kNoRule;
    int setsTo_ = kNoRule;
};

/// Grows a structure from each long horizontal rule that no table or earlier structure has used.
class StructureSearch {
public:
    explicit StructureSearch(CDecomp& decomp)
        : decomp_(decomp), horizontal_(decomp.horizontalRules), laidFlat_(Transposed(decomp.verticalRules)) {
        for (const DECOMPRULE& rule : horizontal_) isSeed_.push_back(MaySeed(rule));
    }

    void Run() {
        for (int seed = 0; seed < std::ssize(horizontal_); ++seed) {
            if (isSeed_[seed]) TestStructure(seed);
        }
    }

private:
    bool MaySeed(const DECOMPRULE& rule) const {
        const auto liesAcross = [&](const DECOMPREGION& r) {
            return r.IsTestedTable() && rule.y >= r.rect.top && rule.y <= r.rect.bottom && rule.x < r.rect.right &&
                   rule.Right() > r.rect.left;
        };
        return rule.length >= 2 * decomp_.dpi.cx && std::ranges::none_of(decomp_.Regions(), liesAcross);
    }

    void TestStructure(int seed) {
        const DECOMPRULE& rule = horizontal_[seed];
        RuleFamily rows(horizontal_, rule.x, rule.Right());
        RuleFamily columns(laidFlat_, rule.y, rule.y);
        rows.Seed(seed);
        for (bool grown = true; grown;) {
            grown = columns.Grow(rows);
            grown |= rows.Grow(columns);
        }

        const auto extent = [&] { return RECT{rows.from, columns.from, rows.to, columns.to}; };
        const bool isTall = Height(extent()) > decomp_.dpi.cy / 2;
        if (const auto evidence = isTall ? TestNewTable(decomp_, extent()) : RuleEvidence::None;
            evidence != RuleEvidence::None) {
            rows.TrimRange();
            columns.TrimRange();
            decomp_.AddTableCandidate(extent(), evidence);
        }
        RetireSeeds(seed, rows, columns);
    }

    bool Cross(const DECOMPRULE& horizontal, const DECOMPRULE& vertical) const {
        const SIZE slack{decomp_.dpi.cx / 30, decomp_.dpi.cy / 30};
        return vertical.y - slack.cy <= horizontal.y && horizontal.y <= vertical.Bottom() + slack.cy &&
               horizontal.x - slack.cx <= vertical.x && vertical.x <= horizontal.Right() + slack.cx;
    }

    /// The rules that a vertical one ties directly to the seed would only give the same structure again.
    void RetireSeeds(int seed, const RuleFamily& rows, const RuleFamily& columns) {
        for (int v = 0; v < std::ssize(laidFlat_); ++v) {
            const DECOMPRULE& tie = decomp_.verticalRules[v];
            if (!columns.Has(v) || !Cross(horizontal_[seed], tie)) continue;
            for (int h = 0; h < std::ssize(horizontal_); ++h) {
                if (rows.Has(h) && Cross(horizontal_[h], tie)) isSeed_[h] = false;
            }
        }
    }

    CDecomp& decomp_;
    const std::vector<DECOMPRULE>& horizontal_;
    const std::vector<DECOMPRULE> laidFlat_;
    std::vector<bool> isSeed_;
};

}  // namespace

void FindRuleTableCandidates(CDecomp& decomp) {
    TestFrameBoxes(decomp);
    StructureSearch(decomp).Run();
}

}  // namespace tav
