// A word that no rule could settle, but that comes again and again, such as a name: the steadier engine is right.
#include "voting/spell/rules.h"

namespace tav::spell {
namespace {

constexpr ptrdiff_t kLeastRepeats = 4;

struct Dispute {
    const CVAgentObj* entry;
    Phrase first;
    Phrase second;
};

/// The disputes over the second engine's commonest reading; none when that is rare. Longer forms add to its count.
std::vector<Dispute> CommonestDisputes(const SpellRun& run) {
    std::vector<Dispute> disputes;
    for (const CVAgentObj& entry : run.propose.Undecided()) {
        disputes.push_back({&entry,
                            {run.first, Run(entry.position, entry.count)},
                            {run.second, Run(entry.sourceIndex, entry.sourceCount)}});
    }
    Codes commonest;
    ptrdiff_t most = kLeastRepeats - 1;
    for (const Dispute& dispute : disputes) {
        const Codes text = dispute.second.Text();
        const auto repeats = [text](const Dispute& other) { return other.second.Text().starts_with(text); };
        if (const ptrdiff_t count = std::ranges::count_if(disputes, repeats); count > most) {
            most = count;
            commonest = text;
        }
    }
    if (most < kLeastRepeats) return {};
    std::erase_if(disputes, [commonest](const Dispute& dispute) { return dispute.second.Text() != commonest; });
    return disputes;
}

void Withdraw(SpellRun& run, const Dispute& dispute) {
    if (const auto match = run.propose.FindAgentObj(*dispute.entry)) {
        const UINT count = match->exact ? 1 : dispute.first.Count();
        run.propose.Proposals().RemoveAt(match->index + 1 - count, count);
    }
}

void TakeSecondIfSuspect(SpellRun& run, const Dispute& dispute) {
    const bool isSuspect = std::ranges::any_of(dispute.first.Objects(), &CVoteObj::InSuspectWord);
    if (isSuspect && !run.partners12.AnyHas(dispute.first, DIFF_WORDEND) && !run.propose.FindAgentObj(*dispute.entry)) {
        run.propose.Replace(dispute.first, dispute.second);
    }
}

}  // namespace

void PageSpecific(SpellRun& run) {
    const std::vector<Dispute> disputes = CommonestDisputes(run);
    const bool firstIsSteady = std::ranges::all_of(disputes, [&](const Dispute& dispute) {
        return dispute.first.TextOnward().starts_with(disputes.front().first.Text());
    });
    for (const Dispute& dispute : disputes) {
        firstIsSteady ? Withdraw(run, dispute) : TakeSecondIfSuspect(run, dispute);
    }
}

}  // namespace tav::spell
