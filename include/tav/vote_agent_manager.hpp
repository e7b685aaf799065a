// CVAgentManager owns the agents and the decider from _VoteInit to _VoteQuit. Each is made by a factory function, as if
// it came from a module of its own; all are part of the library.
#pragma once

#include <tav/vote_decider.hpp>

#include <memory>

extern "C" TAV_API void DestroyAgent(CVoteAgent* agent);

class TAV_API CVAgentItem {
public:
    using Factory = CVoteAgent* (*)();

    CVAgentItem() = default;
    /// Throws VOTE_NOTENOUGH_MEM when the factory gives null.
    explicit CVAgentItem(Factory factory);
    operator CVoteAgent&() const { return *agent_; }

private:
    std::unique_ptr<CVoteAgent, decltype(&DestroyAgent)> agent_{nullptr, DestroyAgent};
};

/// The functions that release the experts; null in an item that was made without a path.
class TAV_API CVExpertsItem {
public:
    CVExpertsItem() = default;
    /// The path is not used.
    explicit CVExpertsItem(const char* path);
    ~CVExpertsItem();

    void (*freeFunction)() = nullptr;
    void (*freeAllFunction)() = nullptr;
};

class TAV_API CVSuperiorItem {
public:
    CVSuperiorItem() = default;
    /// The path is not used. Throws VOTE_NOTENOUGH_MEM.
    explicit CVSuperiorItem(const char* path);
    operator CVSuperior&() const { return *decider_; }

private:
    std::unique_ptr<CVSuperior, decltype(&DestroySuperior)> decider_{nullptr, DestroySuperior};
};

/// The agents are sorted by name without regard to case, and agent i has the bit 1 << i.
class TAV_API CVAgentManager : public CVSortArray<CVAgentItem*, const char*, CVPtrArray<CVAgentItem*>> {
public:
    explicit CVAgentManager(const char* homeFolder);
    ~CVAgentManager() override { DeleteAll(); }

    /// VOTE_NO_INDEX when no agent has the name.
    UINT Find(const char* name) const;
    UINT GetNum() const { return GetSize(); }
    CVoteAgent& operator[](UINT index) const { return *GetData()[index]; }
    operator CVSuperior&() const { return decider_; }

    /// Both drop what the experts hold of a page.
    void FreeExperts() const;
    void FreeExpertsAll() const;

private:
    int Compare(const char* key, const char* value) const override;
    const char* GetCompare(CVAgentItem* const* item) const override;

    CVExpertsItem experts_;
    CVSuperiorItem decider_;
};
