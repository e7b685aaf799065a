/*
 * Holds the basic helpers of the voting code: mark letters, the global work file, memory calls
 * that throw, and removal of repeats. Marks become text and text becomes marks through one table,
 * so both directions agree on the letters. The allocation helpers throw VOTE_NOTENOUGH_MEM instead
 * of returning null for a failed request.
 */
#include <tav/diagnostics.h>

#include <cstring>
#include <string_view>
#include <tav/vote_arrays.hpp>
#include <tav/vote_types.hpp>
#include <unordered_set>

namespace {

struct MarkLetter {
    VoteMark mark;
    char letter;
};

constexpr MarkLetter kMarkLetters[] = {
    {VOTE_MARK_WORD_END, 'W'}, {VOTE_MARK_LINE_END, 'L'}, {VOTE_MARK_SUSPICIOUS, 'B'}, {VOTE_MARK_SUSPECT_WORD, 'S'}};

/// Up to this many values, searching them is cheaper than hashing them.
constexpr UINT kFewValues = 32;

CVGlobal globals;

}  // namespace

// Appends to what text already holds, so it must be terminated and have room for four more letters
// and the terminator.
void CVStrI::_makeflagstring(char* text, UINT marks) {
    char* end = text + std::strlen(text);
    for (const auto& [mark, letter] : kMarkLetters) {
        if (marks & mark) *end++ = letter;
    }
    *end = '\0';
}

UINT CVStrI::_interpretflagstring(const char* text) {
    UINT marks = 0;
    for (const auto& [mark, letter] : kMarkLetters) {
        if (std::strchr(text, letter)) marks |= mark;
    }
    return marks;
}

void CVGlobal::SetWorkFile(const char* path) {
    // Built apart and moved in at the end, so path is fully read before the old values go. A null
    // path resets everything.
    CVGlobal parts;
    if (path) {
        std::string_view name = path;
        if (const size_t separator = name.find_last_of("/\\"); separator != name.npos) {
            parts.folder_ = name.substr(0, separator);
            name.remove_prefix(separator + 1);
        }
        // The folder is already cut off, so its dots do not count: "a.b/c.tar.gz" gives folder
        // "a.b", title "c.tar" and extension "gz".
        const size_t dot = name.rfind('.');
        parts.title_ = name.substr(0, dot);
        if (dot != name.npos) parts.extension_ = name.substr(dot + 1);
        parts.hasWorkFile_ = true;
    }
    *this = std::move(parts);
}

CVGlobal* GetGlobal() { return &globals; }

void* voteMallocEx(size_t size) {
    void* block = TavDiagAlloc(TAV_MEM_DEFAULT, size);
    if (!block) throw VOTE_NOTENOUGH_MEM;
    return block;
}

void* voteReallocEx(void* block, size_t size) {
    void* resized = TavDiagRealloc(block, size, TAV_MEM_DEFAULT);
    if (resized || size == 0) return resized;
    // The old block is released before the throw, so the caller must not free it again.
    voteFreeEx(block);
    throw VOTE_NOTENOUGH_MEM;
}

void voteFreeEx(void* block) { TavDiagFree(block); }

void RemoveDuplicates(CVArray<UINT>& values) {
    const bool few = values.GetSize() <= kFewValues;
    std::unordered_set<UINT> seen;
    UINT* kept = values.end();  // the values that stay gather at the end
    // Going backwards keeps the last of equal values and the order of the rest: 3, 5, 3, 7 becomes
    // 5, 3, 7. Since kept never drops below index, no unread value is overwritten.
    for (UINT index = values.GetSize(); index-- > 0;) {
        const UINT value = values[index];
        const bool isNew = few ? std::find(kept, values.end(), value) == values.end() : seen.insert(value).second;
        if (isNew) *--kept = value;
    }
    values.RemoveAt(0, static_cast<UINT>(kept - values.begin()));
}
