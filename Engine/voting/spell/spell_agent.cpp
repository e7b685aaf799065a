/*
 * Runs the spell agent over two or three aligned results. DoAgent gathers the links in a
 * SpellPage, copies it into a SpellRun and hands that run first to the word walk, then to the
 * rules for pages, lines and drop caps.
 */
#include <tav/vote_spell_agent.hpp>

#include "voting/spell/word_walk.h"

namespace tav::spell {

// The base is copied first, so the members below can already use `first` and `sync12`.
SpellRun::SpellRun(CVoteAgent& agent, const SpellPage& page)
    : SpellPage(page),
      expert(first),
      propose(agent, *this),
      lineRuns(sync12.GetLineNum(&second)),
      lineMarks(
          std::max({sync12.GetLineNum(&first), sync12.GetLineNum(&second), third ? sync13->GetLineNum(third) : 0})) {}

}  // namespace tav::spell

bool CVAgentSpell::DoAgent(CVSynchManager& alignments, CVoteRes* first, CVoteRes* second, CVoteRes* third) {
    using namespace tav::spell;
    if (!first || !second) throw VOTE_POINTER_INVALID;
    const SpellPage page(alignments, *first, *second, third);
    SetResults(first, second, third);
    if (second->GetObjNum() == 0) return true;
    // With no words of its own to compare, an empty first result takes over the whole second one.
    if (first->GetObjNum() == 0) {
        *first = *second;
        return true;
    }

    SpellRun run(*this, page);
    WalkWords(run);
    PageSpecific(run);
    InsertLine(run);
    MissingLine(run);
    MissingDropCapKvx(run);
    return true;
}

CVoteAgent* CreateSpellAgent() { return new (std::nothrow) CVAgentSpell; }
