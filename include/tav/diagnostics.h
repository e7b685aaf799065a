/* Diagnostics: the allocator for memory that crosses the interface, a millisecond clock, the fault guard and its numbered
 * flags, and numbered log modules. Every function may be called from any thread, also before TavInit. */
#ifndef TAV_DIAGNOSTICS_H
#define TAV_DIAGNOSTICS_H

#include <stddef.h>
#include <stdint.h>
#include <tav/errors.h>
#include <tav/export.h>

TAV_BEGIN_C

/* ---- Memory ---- */

/** Flags of an allocation. They are hints only: new memory is always zero-filled. */
enum { TAV_MEM_DEFAULT = 0, TAV_MEM_ZEROED = 0x40 };

/** A zero-filled block on a 16-byte boundary, or null when memory is exhausted. A size of 0 gives a valid block. */
TAV_API void* TavDiagAlloc(int flags, size_t size);

/** Resizes a block (null: allocates one) and zero-fills what it gains. On failure: null, and `block` stays valid. */
TAV_API void* TavDiagRealloc(void* block, size_t size, int flags);

/** Releases a block, such as an array that the library has handed out. Non-zero on success; null is accepted. */
TAV_API int TavDiagFree(void* block);

typedef struct TAV_MEMORY_STAT {
    size_t blocks;    /**< Blocks in use. */
    size_t bytes;     /**< Their sizes together. */
    size_t peakBytes; /**< The most that `bytes` has been. */
} TAV_MEMORY_STAT;

/** Non-zero as long as no resize or release has met a damaged or foreign block. `level` is reserved. */
TAV_API int RmMemCheckHeap(int level);

/** Non-zero when the bookkeeping in front of a block in use is intact; 0 for null. */
TAV_API int RmMemCheckPtr(const void* block);

/** The allocator's usage figures. Non-zero on success. */
TAV_API int RmMemGetStat(TAV_MEMORY_STAT* stat);

/* ---- Clock ---- */

/** Monotonic milliseconds since an arbitrary origin. The count wraps, so use differences only. */
TAV_API uint32_t TavDiagClock(void);

/* ---- Fault flags ---- */

/** Records that the guard with this number has caught a fault. Flags are numbered 0 to 65535 and stay set. */
TAV_API void Tav2SetGPFFlag(int number);

/** Non-zero when the flag has been set. */
TAV_API int TavDiagIsFaultFlagSet(int number);

/** Runs work(context) inside the library's fault guard, as the library runs engine work: a hardware fault in it is
 * traced and unwinds the work as an exception, where outside the guard it goes to the host's handler and ends the
 * process. For the threads that a module starts, whose work the guard of the caller does not cover. Answers TAV_OK,
 * TAV_ERR_MEMORY where an allocation failed, or TAV_ERR_EXCEPTION after another exception or a fault. */
TAV_API tagTAVERR TavDiagRunGuarded(void (*work)(void* context), void* context);

/* ---- Log modules ---- */

/** Receives one formatted line of a log module. Calls are serialised. */
typedef void (*TAV_LOG_SINK)(const char* moduleName, const char* sourceFile, int sourceLine, const char* text);

/** Sets the receiver of all log lines. Without one, which is the default, lines are dropped unformatted. */
TAV_API void TavDiagSetLogSink(TAV_LOG_SINK sink);

/** Registers a log module, numbered 0 to 63. Registering it again keeps the first name. Non-zero on success. */
TAV_API int TavDiagCreateLogModule(int module, const char* name);

/** Writes a line of at most 1023 characters to a registered module. */
TAV_API void TavDiagLog(int module, const char* sourceFile, int sourceLine, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

/* ---- Notices ---- */

typedef enum TAV_NOTICE_KIND { TAV_NOTICE_DEBUG, TAV_NOTICE_WARNING, TAV_NOTICE_ERROR } TAV_NOTICE_KIND;

/** Receives debugger output and the texts of message boxes. It should not block. */
typedef void (*TAV_NOTICE_SINK)(TAV_NOTICE_KIND kind, const char* caption, const char* text);

/** Replaces the receiver. Without one, warnings and errors go to standard error and debugger output is dropped. */
TAV_API void TavDiagSetNoticeSink(TAV_NOTICE_SINK sink);

TAV_END_C

#endif
