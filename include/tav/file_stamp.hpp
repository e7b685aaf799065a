// What tells the bytes behind a file handle from those of every other file, and from their own at another time, so
// that what was read of them once may be kept. The library answers it for every handle of its own; the file-manager
// module answers it for its handles, and asks the library for the memory files on which it opens views.
#pragma once

#include <tav/files.h>

#include <algorithm>
#include <cstdint>

namespace tav {

/// What tells the bytes of an open file from those of every other file, and from its own at another time: two handles
/// with different stamps may read different bytes, and two with equal stamps read the same bytes, however they were
/// opened, as long as every write goes through a call to the system. A write through a shared mapping of the file is
/// none: the first after the file was last written out moves its change time, and those that follow it, while the
/// system keeps the page, leave the time as it was. Bytes in this process's memory may change without a trace, as a
/// block that the client lends may between any two calls, so their stamp holds where they lie. So what is kept for a
/// stamp is held against the few bytes that it rests on before it serves again.
struct FileStamp {
    /// Which bytes: a file's device and inode, or where a memory file lies; where in the file they begin, as a stream
    /// of a compound file does; and where a view on them begins.
    uint64_t source[4] = {};
    /// How they stand: a file's size and change time and the size of a stream in it, or the size of a memory file and
    /// whether reads end there.
    uint64_t version[4] = {};
    /// The first byte of a file in memory, or of the view on it; null for the others.
    const uint8_t* memory = nullptr;

    bool IsOf(const FileStamp& other) const { return std::ranges::equal(source, other.source); }
    bool operator==(const FileStamp&) const = default;
};

}  // namespace tav

extern "C" {
/// The stamp of the bytes behind a handle. False when nothing tells them from themselves at another time.
TAV_API BOOL TavGetFileStamp(HTAVFILE file, tav::FileStamp* stamp);
}
