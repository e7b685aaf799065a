// The entries of Core that take no part in reading. The line reader needs no hints about the print and cannot be
// trained, so settings are only kept and training is refused.
#include <tav/engine_module.h>

#include <cstdlib>
#include <new>

#include "reader/models.h"
#include "reader/recogniser.h"

namespace {

// The setters below fill these fields and the getters beside them read them back; nothing in this
// file acts on a value. Before the first setter call a getter hands out the initial value given
// here, -1 for `proportional`.
struct {
    BOOL faxed = false;
    BOOL sureText = false;
    BOOL topWindow = false;
    int capitalHeight = 0;
    int smallHeight = 0;
    int proportional = -1;
} settings;

// Serves both directions: a setter passes the field as `place`, a getter passes the caller's
// variable. Both arguments must have exactly the same type, as T is deduced from each of them. A
// getter's pointer is dereferenced before the call, so it must not be null.
template <typename T>
tagTAVERR Store(T& place, T value) {
    place = value;
    return TAV_OK;
}

}  // namespace

// ---- Settings and hints ----

tagTAVERR CoreSetFaxed(BOOL faxed) { return Store(settings.faxed, faxed); }
tagTAVERR CoreGetFaxed(BOOL* faxed) { return Store(*faxed, settings.faxed); }
tagTAVERR CoreSetSureText(BOOL sure) { return Store(settings.sureText, sure); }
tagTAVERR CoreGetSureText(BOOL* sure) { return Store(*sure, settings.sureText); }
tagTAVERR CoreSetProportional(int proportional) { return Store(settings.proportional, proportional); }
tagTAVERR CoreGetProportional(int* proportional) { return Store(*proportional, settings.proportional); }
tagTAVERR CoreSetTextTopWindow(BOOL on) { return Store(settings.topWindow, on); }
tagTAVERR CoreGetTextTopWindow(BOOL* on) { return Store(*on, settings.topWindow); }

tagTAVERR CoreSetTextSizes(int capitalHeight, int smallHeight) {
    settings.capitalHeight = capitalHeight;
    return Store(settings.smallHeight, smallHeight);
}

tagTAVERR CoreGetTextSizes(int* capitalHeight, int* smallHeight) {
    *capitalHeight = settings.capitalHeight;
    return Store(*smallHeight, settings.smallHeight);
}

tagTAVERR CoreSetHCHK(HCHK) { return TAV_OK; }
int CoreIsEnabled(TAV_VALUE) { return false; }
int CoreGetWarning() { return 0; }

// ---- Languages ----

tagTAVERR CoreGetModelLanguages(int32_t states[LANG_COUNT]) try {
    if (!states) return TAV_ERR_ARGUMENT;
    tav::engine::ModelStates(tav::engine::InstalledModelNames(), states);
    return TAV_OK;
} catch (const std::bad_alloc&) {
    // Collecting the model names can run out of memory, which the caller learns from a result code
    // instead of an exception.
    return TAV_ERR_MEMORY;
}

// ---- Training: the tree is always empty ----

tagTAVERR CoreLoadTree(const char*) { return TAV_ERR_NOT_AVAILABLE; }
// Writes the terminator alone, so a buffer of one byte is enough. With a size of 0 or less the
// buffer is left untouched.
tagTAVERR CoreGetTree(char* path, int size) { return size > 0 ? Store(*path, '\0') : TAV_ERR_ARGUMENT; }
tagTAVERR CoreSaveTree(const char*) { return TAV_ERR_NOT_AVAILABLE; }
// Succeeds, unlike loading and saving, since a tree without entries is already in the state asked
// for.
tagTAVERR CoreEmptyTree() { return TAV_OK; }
TAV_VALUE CoreGetTreeInfo() { return 0; }

int CoreCheckStart(TAV_LETTER_CALLBACK, int) { return CORE_NOTHING_TO_CHECK; }
int CoreCheckChar(tagLETTER*) { return CORE_NOTHING_TO_CHECK; }
// Gives the same answer as the start and the single step, and leaves the counters as they were.
int CoreCheckStop(HIMG, int32_t[3]) { return CORE_NOTHING_TO_CHECK; }

tagTAVERR CoreSetActualImage(HIMG) { return TAV_OK; }
tagTAVERR CoreStartLearn(TAV_VALUE, TAV_VALUE, TAV_VALUE) { return TAV_ERR_NOT_AVAILABLE; }
tagTAVERR CoreLinkShape(TAV_VALUE, TAV_VALUE, TAV_VALUE) { return TAV_ERR_NOT_AVAILABLE; }
tagTAVERR CoreDoLearn(TAV_VALUE, TAV_VALUE, TAV_VALUE) { return TAV_ERR_NOT_AVAILABLE; }
tagTAVERR CoreCheckLearn(TAV_VALUE, TAV_VALUE) { return TAV_ERR_NOT_AVAILABLE; }

int CoreCanComposeInternal(TAV_VALUE, TAV_VALUE) { return 0; }
int CoreComposeInternal(TAV_VALUE, TAV_VALUE) { return 0; }
int CoreDecomposeInternal(TAV_VALUE, TAV_VALUE, TAV_VALUE) { return 0; }
int CoreInternalLength(TAV_VALUE) { return 0; }
TAV_VALUE CoreNextARTChar(TAV_VALUE) { return 0; }
int CoreGetARTChar(TAV_VALUE, TAV_VALUE) { return 0; }
TAV_VALUE CoreGetARTCharBitmap(TAV_VALUE) { return 0; }
TAV_VALUE CoreSetARTChar(TAV_VALUE, TAV_VALUE, TAV_VALUE) { return 0; }
TAV_VALUE CoreDelARTChar(TAV_VALUE) { return 0; }

// ---- Memory. Blocks never move, so a block is its own lock. ----

void* CoreAllocMem(size_t size) { return std::malloc(size); }
// The result may lie at another address, so the caller must go on with the returned pointer. When
// it is null for a size above 0, the old block still stands and still has to be freed.
void* CoreReAllocMem(void* block, size_t size) { return std::realloc(block, size); }
// Locking changes nothing, so lock and unlock calls need not balance.
void* CoreLockMem(void* block) { return block; }
int CoreUnlockMem(void*) { return 0; }
int CoreGetusedMem() { return 0; }

// Takes blocks from CoreAllocMem and CoreReAllocMem; null is allowed and does nothing.
int CoreFreeMem(void* block) {
    std::free(block);
    return 0;
}
