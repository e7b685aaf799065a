#include <tav/vote_experts.hpp>

namespace {

std::unique_ptr<CVExperts> experts;

}  // namespace

CVExperts& CVExpertsHolder::GetExperts() {
    if (!experts) {
        experts = std::make_unique<CVExperts>();
        // Without the word files, the checks rely on the check handle alone.
        experts->spell.loadOurDictionary();
    }
    return *experts;
}

void FreeExperts() {
    if (experts) experts->Free();
}

void FreeExpertsAll() { experts.reset(); }
