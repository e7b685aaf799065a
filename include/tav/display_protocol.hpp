// What a debug display program must speak. The library starts "winman.exe" of its home folder with one argument: the
// number of an inherited descriptor that holds a tav::display::SharedBlock. All handles in the block are inherited
// descriptors too. A mutex is a file that is locked with lockf().
//
// Start: the display takes the event mutex, sets `displayWindow`, and writes 1 to the semaphore, which is an eventfd.
// Batches: each kDrawCommand word on `commandSocket` asks it to draw the operations, holding the batch mutex, and to
// set `done`. For a creation it first sets `creationReply` to its own non-zero identifier of the new window. Events: it
// fills `event`, releases the event mutex, waits until the type is 0 again and takes the mutex back.
//
// An operation is a record of 32-bit words: the display's identifier of the target window, the code, then the operands.
// Where these vary in size, the first is the record's whole length in bytes. Texts are terminated and padded.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tav::display {

constexpr char kProgramName[] = "winman.exe";
constexpr int32_t kOperationBytes = 65536;
constexpr int32_t kBatchWithDisplay = -1;
constexpr uint32_t kDrawCommand = 1;

enum class Operation : uint32_t {
    CreateWindow,      ///< length, client identifier, 4 placement numbers, x min, y min, x max, y max, flags, title
    CreateTextWindow,  ///< length, client identifier, 4 placement numbers, title
    DestroyWindow,
    CloneWindow,    ///< length, the source's client identifier, 9 zeros, title
    EnableDisplay,  ///< flag
    Clear,
    ClearFrom,  ///< operation index
    Update,
    Flash,        ///< flag
    Zoom,         ///< x min, y min, x max, y max
    Scroll,       ///< x, y, flag
    Animate,      ///< number
    Synchronise,  ///< the other window's identifier
    PenColor,     ///< bytes: colour code, or 0 and red, green, blue
    BrushColor,
    TextColor,
    TextSize,   ///< size
    TextFont,   ///< length, 3 style bytes and a zero, name
    MoveTo,     ///< x, y
    DrawTo,     ///< x, y
    Rectangle,  ///< x min, y min, x max, y max
    Ellipse,
    Polygon,      ///< length, count, points, 2 zeros
    Text,         ///< length, x, y, text; at (0, 0) it continues at the current place
    WideText,     ///< the same with 16-bit characters
    ImageHeader,  ///< 64 bytes: size of the image with this header, x, y, scale, ImageDescription, 2 zeros
    ImageRow,     ///< length, row index, bytes
    Palette,      ///< length, 768 bytes
    Fade,         ///< amount
};

struct ImageDescription {
    int16_t width, height;
    int32_t rowBytes;
    int32_t bitsPerPixel;
    int16_t xResolution, yResolution;
    uint8_t zeroIsBlack;
    uint8_t unused[15];
};
static_assert(sizeof(ImageDescription) == 32);

struct EventRecord {
    uint32_t clientWindow;  ///< The client identifier given at creation.
    int32_t type;           ///< An MW_EVENT_TYPE, or 0 for none.
    int32_t data[5];
};

struct SharedBlock {
    int32_t capacity;
    int32_t fillOffset;  ///< The first free byte of `operations`, or kBatchWithDisplay.
    int32_t operationCount;
    int32_t done;
    int32_t semaphore;
    int32_t eventMutex;
    int32_t batchMutex;
    int32_t clientMutex;  ///< Held by the client for as long as it lives.
    int32_t commandSocket;
    int32_t clipboard;  ///< A file that holds the text of a double-click.
    int32_t unused[4];
    uint32_t creationReply;
    uint32_t displayWindow;  ///< Cleared by the client when it stops listening.
    EventRecord event;
    uint8_t operations[kOperationBytes];
};
static_assert(offsetof(SharedBlock, creationReply) == 56 && sizeof(SharedBlock) == 65628);

}  // namespace tav::display
