// The SANE library with one device, "double:0", which has no thread and no timing. In a temporary home folder it is
// found before the system's library, so the shipped scanner module runs on it unchanged.
//
// As real devices may, it pads its lines, answers reads in short pieces, does not tell the height beforehand, and
// refuses options during a scan. Its own options are "three-pass" (green, blue, red), "wide-samples" (16 bits)
// and "jam" (in mid-page).
#pragma GCC visibility push(default)
#include <sane/sane.h>
#pragma GCC visibility pop
#include <sane/saneopts.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "sane_picture.h"

namespace tav::test {
namespace {

// The SANE option numbers, which also index kDescriptors, numbers_ and texts_, so all four must
// keep the same order. SANE reserves option 0 for the number of options.
enum Option {
    kCount,
    kMode,
    kSource,
    kDepth,
    kResolution,
    kLeft,
    kTop,
    kRight,
    kBottom,
    kThreePass,
    kWide,
    kJam,
    kOptions
};

constexpr SANE_Device kDevice = {"double:0", "Nobody", "Paperless", "virtual device"};
// SANE string lists end with a null pointer. The first entry of this list and of the next is the
// initial value, and the code compares against it.
constexpr SANE_String_Const kModes[] = {"Gray", "Color", nullptr};
constexpr SANE_String_Const kSources[] = {"Flatbed", "Automatic Document Feeder", nullptr};
constexpr SANE_Word kDepths[] = {2, 1, 8};  // the count comes first
constexpr SANE_Range kResolutions = {50, 1200, 1};
constexpr SANE_Range kGlass = {0, SANE_FIX(200), 0};
// The order of the passes in a three-pass scan. Frame takes the last entry as the sign of the
// final pass.
constexpr SANE_Frame kPasses[] = {SANE_FRAME_GREEN, SANE_FRAME_BLUE, SANE_FRAME_RED};
constexpr double kMillimetresPerInch = 25.4;
constexpr int kTextSize = 32;
// Makes a line longer than its pixels need, so a reader that ignores bytes_per_line gets skewed
// rows.
constexpr int kLinePadding = 3;
constexpr int kLongestRead = 1000;

// Derives size and unit from the type: fixed-point options are lengths in millimetres, strings
// have kTextSize bytes, and everything else is one SANE word.
constexpr SANE_Option_Descriptor Describe(const char* name, SANE_Value_Type type,
                                          SANE_Constraint_Type kind = SANE_CONSTRAINT_NONE,
                                          decltype(SANE_Option_Descriptor::constraint) constraint = {}) {
    const SANE_Int size = type == SANE_TYPE_STRING ? kTextSize : sizeof(SANE_Word);
    const SANE_Unit unit = type == SANE_TYPE_FIXED ? SANE_UNIT_MM : SANE_UNIT_NONE;
    return {name, name, name, type, unit, size, SANE_CAP_SOFT_SELECT | SANE_CAP_SOFT_DETECT, kind, constraint};
}

constexpr SANE_Option_Descriptor kDescriptors[kOptions] = {
    Describe(SANE_NAME_NUM_OPTIONS, SANE_TYPE_INT),
    Describe(SANE_NAME_SCAN_MODE, SANE_TYPE_STRING, SANE_CONSTRAINT_STRING_LIST, {.string_list = kModes}),
    Describe(SANE_NAME_SCAN_SOURCE, SANE_TYPE_STRING, SANE_CONSTRAINT_STRING_LIST, {.string_list = kSources}),
    Describe(SANE_NAME_BIT_DEPTH, SANE_TYPE_INT, SANE_CONSTRAINT_WORD_LIST, {.word_list = kDepths}),
    Describe(SANE_NAME_SCAN_RESOLUTION, SANE_TYPE_INT, SANE_CONSTRAINT_RANGE, {.range = &kResolutions}),
    Describe(SANE_NAME_SCAN_TL_X, SANE_TYPE_FIXED, SANE_CONSTRAINT_RANGE, {.range = &kGlass}),
    Describe(SANE_NAME_SCAN_TL_Y, SANE_TYPE_FIXED, SANE_CONSTRAINT_RANGE, {.range = &kGlass}),
    Describe(SANE_NAME_SCAN_BR_X, SANE_TYPE_FIXED, SANE_CONSTRAINT_RANGE, {.range = &kGlass}),
    Describe(SANE_NAME_SCAN_BR_Y, SANE_TYPE_FIXED, SANE_CONSTRAINT_RANGE, {.range = &kGlass}),
    Describe("three-pass", SANE_TYPE_BOOL),
    Describe("wide-samples", SANE_TYPE_BOOL),
    Describe("jam", SANE_TYPE_BOOL)};

// The state behind one open handle. Control sets the options, Start renders a complete frame into
// bytes_, and Read hands that out piece by piece until the end of the frame. Cancel ends the scan
// and lets options be set again.
class Device {
public:
    Device() {
        numbers_[kCount] = kOptions;
        numbers_[kDepth] = 8;
        numbers_[kResolution] = kResolutions.min;
        numbers_[kRight] = numbers_[kBottom] = kGlass.max;
    }

    SANE_Status Control(int option, SANE_Action action, void* value) {
        const bool isText = kDescriptors[option].type == SANE_TYPE_STRING;
        if (action == SANE_ACTION_GET_VALUE) {
            // The caller's buffer must have the size the descriptor gives. The longest text,
            // "Automatic Document Feeder", takes 26 of the 32 bytes with its terminator.
            if (isText) std::strcpy(static_cast<char*>(value), texts_[option].c_str());
            if (!isText) *static_cast<SANE_Word*>(value) = numbers_[option];
            return SANE_STATUS_GOOD;
        }
        if (action != SANE_ACTION_SET_VALUE) return SANE_STATUS_INVAL;
        // Values can still be read during a scan, but not set. The scan lasts until Cancel, even
        // when Read has reported the end of the frame.
        if (scanning_) return SANE_STATUS_DEVICE_BUSY;
        if (isText) texts_[option] = static_cast<const char*>(value);
        if (!isText) numbers_[option] = *static_cast<const SANE_Word*>(value);
        return SANE_STATUS_GOOD;
    }

    SANE_Status Start() {
        // A Start during an unfinished three-pass page goes on to its next pass. With one pass per
        // page, last_frame is true each time, so each Start is a new page.
        const bool isNewPage = !scanning_ || Frame().last_frame;
        // Only the feeder uses up sheets, one for each page and not for each pass. The flatbed
        // never runs out.
        if (isNewPage && texts_[kSource] != kSources[0]) {
            if (sheets_ == 0) return SANE_STATUS_NO_DOCS;
            --sheets_;
        }
        // Must be settled before Expose, which asks Frame for the colour of this pass.
        pass_ = isNewPage ? 0 : pass_ + 1;
        scanning_ = true;
        Expose();
        return SANE_STATUS_GOOD;
    }

    SANE_Parameters Frame() const {
        SANE_Frame format = texts_[kMode] == kModes[0] ? SANE_FRAME_GRAY : SANE_FRAME_RGB;
        if (format == SANE_FRAME_RGB && numbers_[kThreePass]) format = kPasses[pass_];
        const int width = PixelsBetween(kLeft, kRight);
        const int depth = numbers_[kWide] ? 16 : numbers_[kDepth];
        // The full glass of 200 mm at 50 dpi is 394 pixels wide. A gray line then takes 394 + 3 =
        // 397 bytes at 8 bits, and 50 + 3 = 53 at 1 bit.
        const int lineBits = width * (format == SANE_FRAME_RGB ? 3 : 1) * depth;
        return {.format = format,
                .last_frame = format <= SANE_FRAME_RGB || format == std::end(kPasses)[-1],
                .bytes_per_line = (lineBits + 7) / 8 + kLinePadding,
                .pixels_per_line = width,
                .lines = -1,
                .depth = depth};
    }

    SANE_Status Read(SANE_Byte* data, int room, SANE_Int& length) {
        length = 0;
        if (!scanning_) return SANE_STATUS_CANCELLED;
        // The first read succeeds, so the jam comes when part of the page has already been
        // delivered.
        if (numbers_[kJam] && sent_ > 0) return SANE_STATUS_JAMMED;
        // A length of 0 means the frame is used up, or that the caller offered no room; both are
        // answered with EOF.
        length = std::min({room, kLongestRead, static_cast<int>(bytes_.size()) - sent_});
        std::copy_n(bytes_.begin() + sent_, length, data);
        sent_ += length;
        return length > 0 ? SANE_STATUS_GOOD : SANE_STATUS_EOF;
    }

    void Cancel() { scanning_ = false; }

private:
    // Turns the distance between two fixed-point millimetre options into pixels at the current
    // resolution, rounded to the nearest.
    int PixelsBetween(Option from, Option to) const {
        return std::lround(SANE_UNFIX(numbers_[to] - numbers_[from]) / kMillimetresPerInch * numbers_[kResolution]);
    }

    void Expose() {
        const SANE_Parameters frame = Frame();
        const int height = PixelsBetween(kTop, kBottom);
        const int samples = frame.format == SANE_FRAME_RGB ? 3 : 1;
        // A red, green or blue pass gives 0, 1 or 2. Gray and RGB have lower frame numbers than
        // red, so they are raised to 0.
        const int firstColour = std::max(frame.format - SANE_FRAME_RED, 0);
        // One-bit samples are only ORed in, so the buffer must start at zero.
        bytes_.assign(height * frame.bytes_per_line, 0);
        sent_ = 0;
        for (int y = 0; y < height; ++y) {
            SANE_Byte* const line = &bytes_[y * frame.bytes_per_line];
            for (int i = 0; i < frame.pixels_per_line * samples; ++i) {
                // In RGB the samples of a pixel lie side by side: i = 7 is the green of pixel 2.
                const SANE_Byte sample = SaneSample(i / samples, y, firstColour + i % samples);
                if (frame.depth == 1) line[i / 8] |= IsSaneInk(i, y) << (7 - i % 8);
                if (frame.depth == 8) line[i] = sample;
                // The sample goes into the high byte of a little-endian word, so 200 is sent as
                // 51200.
                if (frame.depth == 16) line[2 * i + 1] = sample;
            }
        }
    }

    std::array<SANE_Word, kOptions> numbers_{};
    // Fills the slots of kCount, kMode and kSource by position, so these must stay the first three
    // options.
    std::array<std::string, kOptions> texts_{"", kModes[0], kSources[0]};
    // Belongs to the handle: a newly opened device has a full feeder again.
    int sheets_ = kSaneFeederSheets;
    bool scanning_ = false;
    int pass_ = 0;
    std::vector<SANE_Byte> bytes_;
    int sent_ = 0;
};

Device& DeviceOf(SANE_Handle handle) { return *static_cast<Device*>(handle); }

}  // namespace
}  // namespace tav::test

using namespace tav::test;

SANE_Status sane_init(SANE_Int*, SANE_Auth_Callback) { return SANE_STATUS_GOOD; }

void sane_exit() {}

SANE_Status sane_get_devices(const SANE_Device*** devices, SANE_Bool) {
    // Static, because the caller goes on using the list after the return. It ends with a null
    // pointer.
    static const SANE_Device* list[] = {&kDevice, nullptr};
    *devices = list;
    return SANE_STATUS_GOOD;
}

SANE_Status sane_open(SANE_String_Const name, SANE_Handle* handle) {
    // By SANE convention an empty name opens the first device.
    if (*name && std::string_view(name) != kDevice.name) return SANE_STATUS_INVAL;
    *handle = new Device;
    return SANE_STATUS_GOOD;
}

void sane_close(SANE_Handle handle) { delete &DeviceOf(handle); }

// Null outside the range tells the caller where the options end. Control does not check the
// number, so it must be one that has a descriptor.
const SANE_Option_Descriptor* sane_get_option_descriptor(SANE_Handle, SANE_Int option) {
    return option >= 0 && option < kOptions ? &kDescriptors[option] : nullptr;
}

SANE_Status sane_control_option(SANE_Handle handle, SANE_Int option, SANE_Action action, void* value, SANE_Int*) {
    return DeviceOf(handle).Control(option, action, value);
}

SANE_Status sane_start(SANE_Handle handle) { return DeviceOf(handle).Start(); }

SANE_Status sane_get_parameters(SANE_Handle handle, SANE_Parameters* frame) {
    *frame = DeviceOf(handle).Frame();
    return SANE_STATUS_GOOD;
}

SANE_Status sane_read(SANE_Handle handle, SANE_Byte* data, SANE_Int room, SANE_Int* length) {
    return DeviceOf(handle).Read(data, room, *length);
}

void sane_cancel(SANE_Handle handle) { DeviceOf(handle).Cancel(); }

SANE_String_Const sane_strstatus(SANE_Status) { return "device status"; }
