/*
 * Holds the voting agents, the release functions of the experts and the decider for as long as the
 * manager lives. The constructor makes each agent, sorts it in by name and only then hands out one
 * bit per agent, so an agent's bit follows from its place in the name order. Lookups use the same
 * comparison as the sorting.
 */
#include <strings.h>

#include <tav/vote_agent_manager.hpp>
#include <tav/vote_experts.hpp>
#include <tav/vote_link_agent.hpp>
#include <tav/vote_quotes_agent.hpp>
#include <tav/vote_reject_agent.hpp>
#include <tav/vote_spell_agent.hpp>

#include "platform/paths.h"

namespace {

constexpr UINT kItemsGrowBy = 4;

std::string PathIn(const char* folder, const char* name) {
    return tav::WithSeparator(folder ? folder : "") + name;
}

}  // namespace

void DestroyAgent(CVoteAgent* agent) { delete agent; }

CVAgentItem::CVAgentItem(Factory factory) {
    agent_.reset(factory());
    if (!agent_) throw VOTE_NOTENOUGH_MEM;
}

CVExpertsItem::CVExpertsItem(const char*) : freeFunction(FreeExperts), freeAllFunction(FreeExperts) {}

CVExpertsItem::~CVExpertsItem() {
    if (freeAllFunction) freeAllFunction();
}

CVSuperiorItem::CVSuperiorItem(const char*) {
    decider_.reset(CreateSuperior());
    // CreateSuperior allocates without throwing, so a null pointer here means that memory ran out.
    if (!decider_) throw VOTE_NOTENOUGH_MEM;
}

CVAgentManager::CVAgentManager(const char* homeFolder)
    : CVSortArray(kItemsGrowBy),
      experts_(PathIn(homeFolder, "EXPERT.DLL").c_str()),
      decider_(PathIn(homeFolder, "SUPERIOR.DLL").c_str()) {
    for (const CVAgentItem::Factory factory :
         {CreateSpellAgent, CreateQuotesAgent, CreateRejectAgent, CreateLinkAgent}) {
        auto item = std::make_unique<CVAgentItem>(factory);
        UINT position = 0;
        CVSortArray::Find(static_cast<CVoteAgent&>(*item).GetAgentName(), position);
        InsertAt(position, item.get());
        // Given up only after the insertion, so that the item is still freed if InsertAt throws.
        item.release();
    }
    // Later insertions shift the indexes, so the bits wait until all four agents are in: 1, 2, 4
    // and 8.
    for (UINT index = 0; index < GetNum(); ++index) (*this)[index].SetAgentBit(1u << index);
}

UINT CVAgentManager::Find(const char* name) const {
    UINT position = 0;
    return name && CVSortArray::Find(name, position) ? position : VOTE_NO_INDEX;
}

void CVAgentManager::FreeExperts() const {
    if (experts_.freeFunction) experts_.freeFunction();
}

void CVAgentManager::FreeExpertsAll() const {
    if (experts_.freeAllFunction) experts_.freeAllFunction();
}

// Ignores case, so "Link.Agent" finds "link.agent".
int CVAgentManager::Compare(const char* key, const char* value) const { return strcasecmp(key, value); }

const char* CVAgentManager::GetCompare(CVAgentItem* const* item) const {
    return static_cast<CVoteAgent&>(**item).GetAgentName();
}
