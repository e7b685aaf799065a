/*
 * Finds the options of an open SANE device by name, converts their values and collects whole
 * pages. Option calls go through Find, which looks the descriptor up anew, and changes go through
 * Control, which first ends a running batch. Scan starts each frame, reads it to its end and lets
 * AddFrame merge it into one page. The flag inBatch_ links the two halves: Scan sets it and leaves
 * it set after a page, so that the next Scan goes on with the next sheet, until EndBatch cancels.
 */
#include "device.h"

#include <sane/saneopts.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <span>

namespace tav::scanner {
namespace {

constexpr int kReadSize = 256 * 1024;

int CodeOf(SANE_Status status) {
    switch (status) {
        case SANE_STATUS_UNSUPPORTED:
        case SANE_STATUS_INVAL:
            return KEV_ERR_UNSUPPORTED;
        case SANE_STATUS_CANCELLED:
            return KEV_ERR_CANCELLED;
        case SANE_STATUS_DEVICE_BUSY:
            return KEV_ERR_BUSY;
        case SANE_STATUS_JAMMED:
            return KEV_ERR_JAMMED;
        case SANE_STATUS_NO_DOCS:
            return KEV_ERR_NO_PAPER;
        case SANE_STATUS_COVER_OPEN:
            return KEV_ERR_COVER_OPEN;
        case SANE_STATUS_NO_MEM:
            return KEV_ERR_MEMORY;
        default:
            return KEV_ERR_DEVICE;
    }
}

// A fixed-point word counts 65536ths, so 163840 stands for 2.5; a word of another type is the
// number itself.
double ValueOf(const SANE_Option_Descriptor& option, SANE_Word word) {
    return option.type == SANE_TYPE_FIXED ? SANE_UNFIX(word) : word;
}

std::span<const SANE_Word> WordsOf(const SANE_Option_Descriptor& option) {
    // The first word of a SANE word list is the number of values that follow it, so the span
    // starts one further on.
    return {option.constraint.word_list + 1, static_cast<std::size_t>(option.constraint.word_list[0])};
}

/// Puts a frame, which is the whole page or one colour of it, into the page.
void AddFrame(Page& page, const SANE_Parameters& frame, const std::vector<BYTE>& bytes) {
    const bool isGray = frame.format == SANE_FRAME_GRAY;
    const int frameSamples = frame.format == SANE_FRAME_RGB ? 3 : 1;
    // One bit per sample is taken only for gray, since the copying below moves whole bytes and
    // could not interleave single bits of colour.
    const bool knownDepth = frame.depth == 8 || frame.depth == 16 || (frame.depth == 1 && isGray);
    if (frame.format > SANE_FRAME_BLUE || !knownDepth) throw Failure{KEV_ERR_UNSUPPORTED};
    const int64_t lineBits = int64_t{frame.pixels_per_line} * frameSamples * frame.depth;
    // This also proves bytes_per_line positive before the division below, and a line long enough
    // for the samples read from it.
    if (lineBits <= 0 || lineBits > int64_t{frame.bytes_per_line} * 8) throw Failure{KEV_ERR_DEVICE};

    const int lines = static_cast<int>(bytes.size() / frame.bytes_per_line);
    // The first frame gives the page its size and layout. A frame of one colour already reserves
    // three samples per pixel, so that the other two can be filled in later.
    if (page.pixels.empty()) {
        page.width = frame.pixels_per_line;
        page.height = lines;
        page.bitsPerSample = std::min(frame.depth, 8);
        page.samplesPerPixel = isGray ? 1 : 3;
        // Rounded up to whole bytes: 10 bilevel pixels need (10 + 7) / 8 = 2.
        page.bytesPerLine = (page.width * page.samplesPerPixel * page.bitsPerSample + 7) / 8;
        page.pixels.resize(std::size_t{1} * page.bytesPerLine * lines);
    } else if (frame.format < SANE_FRAME_RED || frame.pixels_per_line != page.width || page.samplesPerPixel != 3 ||
               frame.depth == 1) {
        throw Failure{KEV_ERR_DEVICE};
    }

    const bool isOneColor = frame.format >= SANE_FRAME_RED;
    // One colour goes to every third byte: green starts at 1 and fills 1, 4, 7 and so on. A gray
    // or RGB frame is copied without gaps.
    const int targetStep = isOneColor ? 3 : 1;
    const int sourceStep = frame.depth == 16 ? 2 : 1;
    // The frames of a page may differ in height: rows beyond the page are dropped, and rows that a
    // later frame lacks stay zero.
    for (std::ptrdiff_t y = 0; y < std::min(lines, page.height); ++y) {
        // Of a 16-bit sample, the second byte is the high one.
        const BYTE* const source = &bytes[y * frame.bytes_per_line + sourceStep - 1];
        BYTE* const target = &page.pixels[y * page.bytesPerLine + (isOneColor ? frame.format - SANE_FRAME_RED : 0)];
        for (int i = 0; i < page.bytesPerLine / targetStep; ++i) target[i * targetStep] = source[i * sourceStep];
    }
}

}  // namespace

void Check(SANE_Status status) {
    if (status != SANE_STATUS_GOOD) throw Failure{CodeOf(status), status};
}

// A throw from here skips the destructor, so a handle that was never opened is not closed.
Device::Device(const std::string& name) {
    const SANE_Status status = sane_open(name.c_str(), &handle_);
    // On opening, an invalid argument means that the name fits no device, which CodeOf would
    // report as unsupported.
    if (status == SANE_STATUS_INVAL) throw Failure{KEV_ERR_NO_SCANNER, status};
    Check(status);
}

// ---- Options ----

std::optional<Device::Option> Device::Find(std::string_view name) const {
    // Option 0 holds the number of options, so the search starts at 1; a null descriptor marks the
    // end.
    for (SANE_Int index = 1; const SANE_Option_Descriptor* option = sane_get_option_descriptor(handle_, index);
         ++index) {
        const bool isNamed = option->type != SANE_TYPE_GROUP && option->name && option->name == name;
        if (isNamed && SANE_OPTION_IS_ACTIVE(option->cap)) return Option{index, option};
    }
    return std::nullopt;
}

Device::Option Device::Require(std::string_view name) const {
    const std::optional<Option> option = Find(name);
    if (!option) throw Failure{KEV_ERR_UNSUPPORTED};
    return *option;
}

Device::Option Device::RequireNumber(std::string_view name) const {
    const Option option = Require(name);
    // Boolean, integer and fixed types come first in SANE's enumeration. The size check keeps out
    // arrays, which would overrun the single word that Number reads into.
    if (option.descriptor->type > SANE_TYPE_FIXED || option.descriptor->size != sizeof(SANE_Word))
        throw Failure{KEV_ERR_UNSUPPORTED};
    return option;
}

void Device::Control(const Option& option, SANE_Action action, void* value) {
    // A running scan has to end before an option changes. Reading a value does not come through
    // here and leaves the batch alone.
    EndBatch();
    Check(sane_control_option(handle_, option.index, action, value, nullptr));
}

double Device::Number(std::string_view name) const {
    const Option option = RequireNumber(name);
    SANE_Word word = 0;
    Check(sane_control_option(handle_, option.index, SANE_ACTION_GET_VALUE, &word, nullptr));
    return ValueOf(*option.descriptor, word);
}

void Device::SetNumber(std::string_view name, double value) {
    const Option option = RequireNumber(name);
    // Dividing by the value of one word gives the raw word: 2.5 / (1 / 65536) = 163840 for a fixed
    // option, 300 / 1 = 300 for an integer.
    auto word = static_cast<SANE_Word>(std::lround(value / ValueOf(*option.descriptor, 1)));
    // A value that is already set is not sent again, since Control would break off the feeder's
    // batch.
    if (value != Number(name)) Control(option, SANE_ACTION_SET_VALUE, &word);
}

Range Device::RangeOf(std::string_view name) const {
    const SANE_Option_Descriptor& option = *RequireNumber(name).descriptor;
    if (option.constraint_type == SANE_CONSTRAINT_RANGE)
        return {ValueOf(option, option.constraint.range->min), ValueOf(option, option.constraint.range->max)};
    if (option.constraint_type != SANE_CONSTRAINT_WORD_LIST || WordsOf(option).empty())
        throw Failure{KEV_ERR_UNSUPPORTED};
    const auto [low, high] = std::ranges::minmax(WordsOf(option));
    return {ValueOf(option, low), ValueOf(option, high)};
}

bool Device::Offers(std::string_view name, double value) const {
    if (!Has(name)) return false;
    const SANE_Option_Descriptor& option = *RequireNumber(name).descriptor;
    if (option.constraint_type == SANE_CONSTRAINT_WORD_LIST)
        return std::ranges::any_of(WordsOf(option), [&](SANE_Word word) { return ValueOf(option, word) == value; });
    // Without a constraint any value counts as offered. Otherwise the ends of the range decide,
    // and RangeOf refuses other kinds of constraint.
    return option.constraint_type == SANE_CONSTRAINT_NONE ||
           (value >= RangeOf(name).low && value <= RangeOf(name).high);
}

bool Device::CanAutomate(std::string_view name) const {
    return Has(name) && (Require(name).descriptor->cap & SANE_CAP_AUTOMATIC);
}

void Device::Automate(std::string_view name) {
    if (!CanAutomate(name)) throw Failure{KEV_ERR_UNSUPPORTED};
    Control(Require(name), SANE_ACTION_SET_AUTO, nullptr);
}

std::string Device::Text(std::string_view name) const {
    const Option option = Require(name);
    if (option.descriptor->type != SANE_TYPE_STRING) throw Failure{KEV_ERR_UNSUPPORTED};
    // The extra zero byte ends the text even if the device fills the whole size of the option.
    std::vector<char> text(option.descriptor->size + 1);
    Check(sane_control_option(handle_, option.index, SANE_ACTION_GET_VALUE, text.data(), nullptr));
    return text.data();
}

void Device::SetText(std::string_view name, std::string value) {
    if (value == Text(name)) return;
    const Option option = Require(name);
    // The option's size includes the closing zero: with a size of 8, at most 7 characters fit.
    if (std::ssize(value) >= option.descriptor->size) throw Failure{KEV_ERR_UNSUPPORTED};
    // The device may use the whole size of the option, so the buffer is filled up with zeros to
    // that length.
    value.resize(option.descriptor->size);
    Control(option, SANE_ACTION_SET_VALUE, value.data());
}

std::optional<std::string> Device::Choice(std::string_view name,
                                          const std::function<bool(std::string_view)>& suits) const {
    const std::optional<Option> option = Find(name);
    if (!option || option->descriptor->constraint_type != SANE_CONSTRAINT_STRING_LIST) return std::nullopt;
    for (const SANE_String_Const* choice = option->descriptor->constraint.string_list; *choice; ++choice) {
        std::string lowerCase = *choice;
        for (char& c : lowerCase) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        // The test sees lower case, but the result keeps the device's own spelling, which is what
        // has to be sent back to it.
        if (suits(lowerCase)) return *choice;
    }
    return std::nullopt;
}

void Device::SetFromText(std::string_view name, const std::string& value) {
    if (Require(name).descriptor->type == SANE_TYPE_STRING) return SetText(name, value);
    double number = value == "yes";
    const bool isWord = value == "yes" || value == "no";
    if (!isWord && std::from_chars(value.data(), value.data() + value.size(), number).ec != std::errc())
        throw Failure{KEV_ERR_UNSUPPORTED};
    SetNumber(name, number);
}

// ---- Pages ----

std::vector<BYTE> Device::ReadFrame(const std::function<void()>& keepAlive) {
    std::vector<BYTE> frame, chunk(kReadSize);
    for (;;) {
        // Called before each read, so a Failure thrown from it stops the page between two blocks,
        // and Scan then cancels the device.
        keepAlive();
        SANE_Int length = 0;
        const SANE_Status status = sane_read(handle_, chunk.data(), kReadSize, &length);
        // End of file is how SANE closes a frame, so it is taken out before Check would make an
        // error of it.
        if (status == SANE_STATUS_EOF) return frame;
        Check(status);
        frame.insert(frame.end(), chunk.begin(), chunk.begin() + length);
    }
}

Page Device::Scan(const std::function<void()>& keepAlive) try {
    Page page;
    page.resolution = static_cast<int>(std::lround(Number(SANE_NAME_SCAN_RESOLUTION)));
    SANE_Parameters frame;
    do {
        // Set before the start, so that a start that fails is cancelled too, for instance when the
        // feeder is empty.
        inBatch_ = true;
        Check(sane_start(handle_));
        // SANE promises exact parameters only once the scan has started; before that they are an
        // estimate.
        Check(sane_get_parameters(handle_, &frame));
        AddFrame(page, frame, ReadFrame(keepAlive));
    } while (!frame.last_frame);
    if (page.height == 0) throw Failure{KEV_ERR_DEVICE};
    return page;
} catch (const Failure&) {
    EndBatch();
    throw;
}

void Device::EndBatch() {
    // Without a started scan there is nothing to cancel, so calling this twice does no more than
    // calling it once.
    if (inBatch_) sane_cancel(handle_);
    inBatch_ = false;
}

}  // namespace tav::scanner
