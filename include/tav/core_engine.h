/* The Core engine's own functions (<tav/engine_module.h>), for clients. Arguments and results are passed unchanged. */
#ifndef TAV_CORE_ENGINE_H
#define TAV_CORE_ENGINE_H

#include <tav/engine_types.h>

TAV_BEGIN_C

/* ---- Settings. The library keeps them, so they work without the engine and outlast its reload. ---- */

TAV_API tagTAVERR OcrSetFaxed(BOOL faxed);
TAV_API tagTAVERR OcrGetFaxed(BOOL* faxed);
TAV_API tagTAVERR OcrSetSureText(BOOL sure);
TAV_API tagTAVERR OcrGetSureText(BOOL* sure);
TAV_API tagTAVERR OcrSetTextSizes(int capitalHeight, int smallHeight);
TAV_API tagTAVERR OcrGetTextSizes(int* capitalHeight, int* smallHeight);
TAV_API tagTAVERR OcrSetProporcText(int proportional);
TAV_API tagTAVERR OcrGetProporcText(int* proportional);

enum { TAV_TREE_NAME_SIZE = 512 /**< With the terminator; a longer name gives TAV_ERR_ARGUMENT. */ };

/** Names the training tree that is loaded for every page. Null empties the engine's tree. */
TAV_API tagTAVERR OcrLoadTree(const char* path);
/** The same, and loads it at once. */
TAV_API tagTAVERR OcrLoadTree2(const char* path);
/** The name, cut to fit. */
TAV_API tagTAVERR OcrGetTree(char* path, int size);

/* ---- These answer TAV_ERR_NOT_AVAILABLE without the engine ---- */

/** Also forgets the tree's name. */
TAV_API tagTAVERR OcrEmptyTree(void);
TAV_API tagTAVERR OcrSaveTree(const char* path);
TAV_API tagTAVERR OcrSetActualImage(HIMG image);
TAV_API tagTAVERR OcrStartLearn(TAV_VALUE first, TAV_VALUE second, TAV_VALUE third);
TAV_API tagTAVERR OcrDoLearn(TAV_VALUE first, TAV_VALUE second, TAV_VALUE third);
TAV_API tagTAVERR OcrLinkShape(TAV_VALUE first, TAV_VALUE second, TAV_VALUE third);
TAV_API tagTAVERR OcrCheckLearn(TAV_VALUE first, TAV_VALUE second);
TAV_API int OcrIsEnabled(TAV_VALUE feature);
TAV_API int OcrCoreGetWarning(void);
TAV_API int OcrCoreGetUsedmem(void);
/** Answers so with the engine too, after zeroing the outputs. */
TAV_API tagTAVERR OcrTestRecognize(HIMG image, int* first, int* second, int* third);

/* ---- These answer 0 without the engine ---- */

TAV_API TAV_VALUE OcrGetTreeInfo(void);
TAV_API int OcrCanComposeInternal(TAV_VALUE first, TAV_VALUE second);
TAV_API int OcrComposeInternal(TAV_VALUE first, TAV_VALUE second);
/** These two give the low 16 bits of the engine's answer. */
TAV_API int OcrDecomposeInternal(TAV_VALUE first, TAV_VALUE second, TAV_VALUE third);
TAV_API int OcrInternalLength(TAV_VALUE value);

TAV_API TAV_VALUE OcrNextARTChar(TAV_VALUE character);
/** The low 16 bits of the engine's answer, with their sign. */
TAV_API int OcrGetARTChar(TAV_VALUE character, TAV_VALUE second);
TAV_API TAV_VALUE OcrGetARTCharBitmap(TAV_VALUE character);
TAV_API TAV_VALUE OcrSetARTChar(TAV_VALUE character, TAV_VALUE second, TAV_VALUE third);
TAV_API TAV_VALUE OcrDelARTChar(TAV_VALUE character);

TAV_API void* OcrCoreAllocMem(size_t size);
TAV_API void* OcrCoreReAllocMem(void* block, size_t size);
TAV_API int OcrCoreFreeMem(void* block);
TAV_API void* OcrCoreLockMem(void* block);
TAV_API int OcrCoreUnlockMem(void* block);

TAV_END_C

#endif
