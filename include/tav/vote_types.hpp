// The small things that all of the voting shares: its exception, rectangles, string runs, memory and globals.
// Nothing in the voting is thread-safe: one vote runs at a time.
#pragma once

#include <tav/types.h>

#include <algorithm>
#include <string>

/// Thrown by value inside the voting. The entry points turn it into a tagTAVERR.
enum voteerr : int {
    VOTE_OK = 0,
    VOTE_FILEHEADER_INVALID = 256,
    VOTE_FILEWRITE = 257,
    VOTE_FILEREAD = 258,
    VOTE_FILE_BADOBJSTRUCT = 259,
    VOTE_ARRAYINDEX_INVALID = 288,
    VOTE_NOTENOUGH_MEM = 289,
    VOTE_POINTER_INVALID = 291,
    VOTE_EMPTY_ARRAY = 292,
    VOTE_TYPEOVERFLOW = 320,
    VOTE_FUNCTION_ERR = 352,
    VOTE_OVERLAPPED_AGENT_OBJS = 353,
    VOTE_BAD_PARAMETERS = 354,
};

/// The index of no object, partner or position.
inline constexpr UINT VOTE_NO_INDEX = 0xFFFFFFFF;

/// The bits of an object's mark byte. The others are free for callers.
enum VoteMark : BYTE {
    VOTE_MARK_WORD_END = 0x01,      ///< "W": a blank follows
    VOTE_MARK_LINE_END = 0x02,      ///< "L". Without "W" it is a line-break hyphen: the word goes on in the next line.
    VOTE_MARK_SUSPICIOUS = 0x40,    ///< "B": the confidence is 64 or worse
    VOTE_MARK_SUSPECT_WORD = 0x80,  ///< "S": spelling rejects the word
    VOTE_MARK_BORDERS = VOTE_MARK_WORD_END | VOTE_MARK_LINE_END,
    VOTE_MARK_DOUBTS = VOTE_MARK_SUSPICIOUS | VOTE_MARK_SUSPECT_WORD,
};

/// A rectangle with unsigned coordinates. Right and bottom lie just outside it.
class TAV_API CVRect {
public:
    constexpr CVRect() = default;
    constexpr CVRect(UINT x, UINT y, WORD width, WORD height) : left(x), top(y), right(x + width), bottom(y + height) {}

    static constexpr CVRect FromEdges(UINT left, UINT top, UINT right, UINT bottom) {
        CVRect rect(left, top, 0, 0);
        rect.right = right;
        rect.bottom = bottom;
        return rect;
    }
    /// The start of a bounding box: it meets nothing, and a union with it is the other rectangle.
    static constexpr CVRect Nothing() { return FromEdges(0xFFFFFFFF, 0xFFFFFFFF, 0, 0); }

    constexpr UINT Width() const { return right - left; }
    constexpr UINT Height() const { return bottom - top; }
    constexpr UINT GetArea() const { return Width() * Height(); }

    /// Both become the result and return true, or stay as they are when the result would be empty.
    constexpr bool Intersect(const CVRect& a, const CVRect& b) {
        return TakeUnlessEmpty(FromEdges(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                                         std::min(a.bottom, b.bottom)));
    }
    constexpr bool Union(const CVRect& a, const CVRect& b) {
        return TakeUnlessEmpty(FromEdges(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                                         std::max(a.bottom, b.bottom)));
    }
    /// Whether the two share a pixel.
    constexpr bool Meets(const CVRect& other) const { return CVRect().Intersect(*this, other); }

    constexpr operator RECT() const {
        return {static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right), static_cast<LONG>(bottom)};
    }
    constexpr operator SIZE() const { return {static_cast<LONG>(Width()), static_cast<LONG>(Height())}; }
    explicit constexpr operator CVRect*() { return this; }
    constexpr bool operator==(const CVRect&) const = default;

    UINT left = 0;
    UINT top = 0;
    UINT right = 0;
    UINT bottom = 0;

private:
    constexpr bool TakeUnlessEmpty(const CVRect& rect) {
        if (rect.left >= rect.right || rect.top >= rect.bottom) return false;
        *this = rect;
        return true;
    }
};

/// A run of codes in a result's string.
class TAV_API CVStrI {
public:
    constexpr CVStrI() = default;
    constexpr CVStrI(UINT runStart, UINT runLength) : start(runStart), length(runLength) {}

    constexpr UINT End() const { return start + length; }
    constexpr bool operator==(const CVStrI&) const = default;

    /// Appends "W", "L", "B" and "S" for the marks that are set. `text` needs room for four more characters.
    static void _makeflagstring(char* text, UINT marks);
    /// The marks whose letters stand anywhere in the text.
    static UINT _interpretflagstring(const char* text);

    UINT start = 0;
    UINT length = 0;
};

/// The voting's process-wide values: the path of a work file, cut into folder, title and extension.
class TAV_API CVGlobal {
public:
    /// Cuts at the last "/" or "\". Null is as Free().
    void SetWorkFile(const char* path);
    void Free() { *this = CVGlobal(); }

    /// Null without a work file.
    const char* GetWorkPath() const { return hasWorkFile_ ? folder_.c_str() : nullptr; }
    const char* GetWorkFileTitle() const { return hasWorkFile_ ? title_.c_str() : nullptr; }
    const char* GetWorkExtension() const { return hasWorkFile_ ? extension_.c_str() : nullptr; }
    const char* GetInfo() const { return ""; }

private:
    bool hasWorkFile_ = false;
    std::string folder_;
    std::string title_;
    std::string extension_;
};

extern "C" {

TAV_API CVGlobal* GetGlobal();

/// The diagnostics allocator, throwing VOTE_NOTENOUGH_MEM in place of giving null.
TAV_API void* voteMallocEx(size_t size);
/// Frees the old block before it throws. A size of 0 never throws.
TAV_API void* voteReallocEx(void* block, size_t size);
TAV_API void voteFreeEx(void* block);
}
