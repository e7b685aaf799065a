// The Core engine's own functions, passed through.
#include <tav/core_engine.h>

#include "platform/text.h"
#include "recognition/manager/ocr_data.h"
#include "recognition/modules/module_objects.h"
#include "recognition/settings/outputs.h"

using namespace tav;

namespace {

// The settings below are kept in this object whether or not the engine is loaded, which is why
// their getters answer without calling the engine.
OCore& Core() { return Modules().core; }
const CoreEntries& Api() { return Core().api; }

/// The entry's answer, or without the engine 0, which is also TAV_OK and null.
template <class Entry, class... Arguments>
auto CallOrZero(const Entry& entry, Arguments... arguments) {
    // The arguments are evaluated before this test, so an assignment written as an argument takes
    // effect even when the engine is not ready.
    return Core().IsReady() ? entry(arguments...) : decltype(entry(arguments...)){};
}

/// The entry's answer, or without the engine TAV_ERR_NOT_AVAILABLE, which is recorded.
template <class Entry, class... Arguments>
auto CallOrFail(const Entry& entry, Arguments... arguments) -> decltype(entry(arguments...)) {
    // The declared return type converts the code to whatever the entry returns, so from an entry
    // that answers with a number the caller gets the error code as that number.
    if (!Core().IsReady()) return Recorded(TAV_ERR_NOT_AVAILABLE);
    return entry(arguments...);
}

}  // namespace

// The assignment is itself the argument: the value is stored first and then sent. Without the
// engine it is still stored, and the answer is TAV_OK.
tagTAVERR OcrSetFaxed(BOOL faxed) { return Recorded(CallOrZero(Api().CoreSetFaxed, Core().faxed = faxed)); }

tagTAVERR OcrGetFaxed(BOOL* faxed) { return Recorded(Give(faxed, Core().faxed)); }

tagTAVERR OcrSetSureText(BOOL sure) { return Recorded(CallOrZero(Api().CoreSetSureText, Core().sureText = sure)); }

tagTAVERR OcrGetSureText(BOOL* sure) { return Recorded(Give(sure, Core().sureText)); }

tagTAVERR OcrSetTextSizes(int capitalHeight, int smallHeight) {
    // Both sizes are stored before the call, so OcrGetTextSizes gives back the requested ones even
    // if the engine refuses them.
    Core().capitalHeight = capitalHeight;
    Core().smallHeight = smallHeight;
    return CallOrZero(Api().CoreSetTextSizes, capitalHeight, smallHeight);
}

tagTAVERR OcrGetTextSizes(int* capitalHeight, int* smallHeight) {
    return Recorded(Give(capitalHeight, Core().capitalHeight, smallHeight, Core().smallHeight));
}

tagTAVERR OcrSetProporcText(int proportional) {
    return CallOrZero(Api().CoreSetProportional, Core().proportional = proportional);
}

tagTAVERR OcrGetProporcText(int* proportional) { return Recorded(Give(proportional, Core().proportional)); }

tagTAVERR OcrLoadTree(const char* path) {
    // The longest accepted path has TAV_TREE_NAME_SIZE - 1 characters, which leaves room for the
    // terminator. A refused path leaves the stored name as it was.
    if (TextOrEmpty(path).size() >= TAV_TREE_NAME_SIZE) return Recorded(TAV_ERR_ARGUMENT);
    // Only the name is kept here; OcrLoadTree2 is the one that has the engine load it. A null path
    // is stored as an empty name.
    Core().userTree = TextOrEmpty(path);
    // Null also empties the engine's tree, and the engine's answer to that is dropped.
    if (!path) CallOrZero(Api().CoreEmptyTree);
    return Recorded(TAV_OK);
}

tagTAVERR OcrLoadTree2(const char* path) {
    // TAV_OK is 0, so only a refused path returns here, before the engine is asked.
    if (const tagTAVERR result = OcrLoadTree(path)) return result;
    // The engine gets the stored copy, not the caller's buffer. Null stays null, while an empty
    // path arrives as an empty string.
    return CallOrZero(Api().CoreLoadTree, path ? Core().userTree.c_str() : nullptr);
}

tagTAVERR OcrGetTree(char* path, int size) {
    if (!path || size <= 0) return Recorded(TAV_ERR_ARGUMENT);
    // The name comes from the stored copy, so it can be read without the engine.
    CopyTerminated(path, size, Core().userTree);
    return Recorded(TAV_OK);
}

tagTAVERR OcrEmptyTree() {
    // The name is forgotten even when the engine is not ready and the call answers with an error.
    Core().userTree.clear();
    return CallOrFail(Api().CoreEmptyTree);
}

tagTAVERR OcrSaveTree(const char* path) { return CallOrFail(Api().CoreSaveTree, path); }

TAV_VALUE OcrGetTreeInfo() { return CallOrZero(Api().CoreGetTreeInfo); }

tagTAVERR OcrSetActualImage(HIMG image) { return CallOrFail(Api().CoreSetActualImage, image); }

tagTAVERR OcrStartLearn(TAV_VALUE first, TAV_VALUE second, TAV_VALUE third) {
    return CallOrFail(Api().CoreStartLearn, first, second, third);
}

tagTAVERR OcrDoLearn(TAV_VALUE first, TAV_VALUE second, TAV_VALUE third) {
    return CallOrFail(Api().CoreDoLearn, first, second, third);
}

tagTAVERR OcrLinkShape(TAV_VALUE first, TAV_VALUE second, TAV_VALUE third) {
    return CallOrFail(Api().CoreLinkShape, first, second, third);
}

tagTAVERR OcrCheckLearn(TAV_VALUE first, TAV_VALUE second) { return CallOrFail(Api().CoreCheckLearn, first, second); }

int OcrIsEnabled(TAV_VALUE feature) { return CallOrFail(Api().CoreIsEnabled, feature); }

int OcrCoreGetWarning() { return CallOrFail(Api().CoreGetWarning); }

int OcrCoreGetUsedmem() { return CallOrFail(Api().CoreGetusedMem); }

tagTAVERR OcrTestRecognize(HIMG, int* first, int* second, int* third) {
    if (!Core().IsReady()) return Recorded(TAV_ERR_NOT_AVAILABLE);
    // The image is not read. With the engine ready the three results are set to 0, and the answer
    // is TAV_ERR_NOT_AVAILABLE either way.
    Give(first, 0, second, 0, third, 0);
    return TAV_ERR_NOT_AVAILABLE;
}

int OcrCanComposeInternal(TAV_VALUE first, TAV_VALUE second) {
    return CallOrZero(Api().CoreCanComposeInternal, first, second);
}

int OcrComposeInternal(TAV_VALUE first, TAV_VALUE second) {
    return CallOrZero(Api().CoreComposeInternal, first, second);
}

int OcrDecomposeInternal(TAV_VALUE first, TAV_VALUE second, TAV_VALUE third) {
    // Keeps the low 16 bits as an unsigned number: an answer of -1 comes back as 65535.
    return static_cast<uint16_t>(CallOrZero(Api().CoreDecomposeInternal, first, second, third));
}

int OcrInternalLength(TAV_VALUE value) { return static_cast<uint16_t>(CallOrZero(Api().CoreInternalLength, value)); }

TAV_VALUE OcrNextARTChar(TAV_VALUE character) { return CallOrZero(Api().CoreNextARTChar, character); }

int OcrGetARTChar(TAV_VALUE character, TAV_VALUE second) {
    // Here the low 16 bits are signed, unlike in OcrDecomposeInternal: 0xFFFF comes back as -1.
    return static_cast<int16_t>(CallOrZero(Api().CoreGetARTChar, character, second));
}

TAV_VALUE OcrGetARTCharBitmap(TAV_VALUE character) { return CallOrZero(Api().CoreGetARTCharBitmap, character); }

TAV_VALUE OcrSetARTChar(TAV_VALUE character, TAV_VALUE second, TAV_VALUE third) {
    return CallOrZero(Api().CoreSetARTChar, character, second, third);
}

TAV_VALUE OcrDelARTChar(TAV_VALUE character) { return CallOrZero(Api().CoreDelARTChar, character); }

// Without the engine the result is null, which a caller sees as a failed allocation.
void* OcrCoreAllocMem(size_t size) { return CallOrZero(Api().CoreAllocMem, size); }

// Without the engine the result is null and `block` is left untouched.
void* OcrCoreReAllocMem(void* block, size_t size) { return CallOrZero(Api().CoreReAllocMem, block, size); }

int OcrCoreFreeMem(void* block) { return CallOrZero(Api().CoreFreeMem, block); }

void* OcrCoreLockMem(void* block) { return CallOrZero(Api().CoreLockMem, block); }

int OcrCoreUnlockMem(void* block) { return CallOrZero(Api().CoreUnlockMem, block); }
