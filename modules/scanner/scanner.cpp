/*
 * Translates the parameters and capabilities of the scanner interface into SANE options, and reads
 * the settings that choose and prepare the device. A Scanner opens its device, applies the options
 * of the settings and notes the paper source then in force. Set and Get pass on what the device
 * has an option for and keep other values in remembered_, which is also the list of parameters
 * accepted that way. Pages come through TakePage; FeederState may scan one ahead into nextPage_,
 * and the next TakePage hands that one out.
 */
#include "scanner.h"

#include <sane/saneopts.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <sstream>
#include <tav/file_manager_module.hpp>
#include <utility>

namespace tav::scanner {
namespace {

constexpr double kUnitsPerMillimetre = int{KEV_UNITS_PER_INCH} / 25.4;
constexpr int kPercent = 100;
constexpr int kColorDepth = int{KEV_DEPTH_COLOR} | KEV_COLOR_BY_PIXEL;
/// In the order of the KEV_DPI flags.
constexpr int kResolutions[] = {75, 100, 150, 200, 300, 400, 600, 1200};

// Case matters here, so the words searched for are in lower case, as Choice passes the names.
bool Mentions(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }
bool IsFeeder(std::string_view source) { return Mentions(source, "adf") || Mentions(source, "feeder"); }

// The carriage return counts as blank, so files with Windows line ends read the same. Text of
// blanks alone gives an empty string.
std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    return first == text.npos ? "" : std::string(text.substr(first, text.find_last_not_of(" \t\r") + 1 - first));
}

/// The text of a settings file, which must be a plain file; empty where there is none.
std::string ReadWithoutWaiting(const std::string& path) {
    const int file = OpenWithoutWaiting(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened counts as empty, so the device is then used without further
    // settings.
    if (file < 0) return {};
    std::string text;
    char chunk[4096];
    // A read interrupted by a signal is repeated; the end of the file or an error ends the loop
    // with the text so far.
    for (ssize_t count; (count = TEMP_FAILURE_RETRY(read(file, chunk, sizeof chunk))) > 0;) text.append(chunk, count);
    close(file);
    return text;
}

// Rounds, then limits the result to what a WORD can hold, so a very long bed gives 65535 instead
// of wrapping round.
WORD UnitsOf(double millimetres) { return std::clamp(std::lround(millimetres * kUnitsPerMillimetre), 0L, 0xFFFFL); }

/// The option for a parameter that is a length, or null.
const char* LengthOption(KEV_PARAM parameter) {
    // Indexed by the distance from KEV_PARAM_LEFT, so the order must follow the parameters up to
    // KEV_PARAM_PAPER_HEIGHT.
    constexpr const char* kOptions[] = {SANE_NAME_SCAN_TL_X, SANE_NAME_SCAN_TL_Y,  SANE_NAME_SCAN_BR_X,
                                        SANE_NAME_SCAN_BR_Y, SANE_NAME_PAGE_WIDTH, SANE_NAME_PAGE_HEIGHT};
    return parameter >= KEV_PARAM_LEFT && parameter <= KEV_PARAM_PAPER_HEIGHT ? kOptions[parameter - KEV_PARAM_LEFT]
                                                                              : nullptr;
}

void Expect(bool isSupported) {
    if (!isSupported) throw Failure{KEV_ERR_UNSUPPORTED};
}

}  // namespace

// The text is the path of a settings file, with a device in bars before it if wanted:
// "|flat|scan.ini" gives the source "flat" and the file "scan.ini". Without a second bar the whole
// text is the path.
Settings Settings::Read(std::string_view text) {
    std::string_view source;
    if (const std::size_t bar = text.find('|', 1); text.starts_with('|') && bar != text.npos) {
        source = text.substr(1, bar - 1);
        text.remove_prefix(bar + 1);
    }
    Settings settings;
    std::istringstream file(ReadWithoutWaiting(std::string(text)));
    for (std::string line; std::getline(file, line);) {
        const std::size_t equals = line.find('=');
        const std::string name = Trimmed(line.substr(0, equals));
        // Blank lines have no equals sign and drop out here together with comments. A line is
        // split at its first equals sign, so a value may contain more of them.
        if (equals == line.npos || name.starts_with(';') || name.starts_with('#')) continue;
        const std::string value = Trimmed(line.substr(equals + 1));
        if (name == "device") {
            settings.device = value;
        } else {
            // Kept as a list in file order, because the constructor applies them in that order and
            // setting one option can make another active.
            settings.options.emplace_back(name, value);
        }
    }
    // A device named in the bars goes before the one in the file.
    if (!source.empty()) settings.device = source;
    return settings;
}

Scanner::Scanner(const Settings& settings)
    : device_(settings.device),
      remembered_{{KEV_PARAM_PAPER_SOURCE, KEV_SOURCE_AUTO},
                  {KEV_PARAM_DUPLEX, KEV_SIMPLEX},
                  {KEV_PARAM_DROPOUT, KEV_DROPOUT_NONE},
                  {KEV_PARAM_PAPER_WIDTH, 0},
                  {KEV_PARAM_PAPER_HEIGHT, 0},
                  {KEV_PARAM_START_MODE, 0},
                  {KEV_PARAM_PIXEL_KIND, KEV_PIXELS_GRAY},
                  {KEV_PARAM_FILE_FORMAT, KEV_FILE_NONE}} {
    // The library takes the first depth for the one in which it can find the brightness itself.
    if (ModeFor(KEV_DEPTH_GRAY8)) SetDepth(KEV_DEPTH_GRAY8);
    // These come after the depth, so the settings can override it. An option that the device lacks
    // or refuses makes the whole construction fail.
    for (const auto& [option, value] : settings.options) device_.SetFromText(option, value);
    // Read after the settings were applied, so a source set there becomes the one that
    // KEV_SOURCE_AUTO returns to. It stays empty for a device without the option.
    if (device_.Has(SANE_NAME_SCAN_SOURCE)) initialSource_ = device_.Text(SANE_NAME_SCAN_SOURCE);
}

void Scanner::Set(KEV_PARAM parameter, WORD value) {
    // A paper size without an option of its own falls through and is just remembered; an edge of
    // the scan area without one is refused by the default case.
    if (const char* option = LengthOption(parameter); option && device_.Has(option))
        return device_.SetNumber(option, value / kUnitsPerMillimetre);

    switch (parameter) {
        case KEV_PARAM_RESET:
            // A sheet scanned ahead belongs to the batch that ends here, so it is dropped as well.
            nextPage_.reset();
            return device_.EndBatch();
        case KEV_PARAM_RESOLUTION:
            return device_.SetNumber(SANE_NAME_SCAN_RESOLUTION, value);
        case KEV_PARAM_DEPTH:
            return SetDepth(value);
        case KEV_PARAM_BRIGHTNESS:
        case KEV_PARAM_DEVICE_BRIGHTNESS:
            SetLevel(SANE_NAME_BRIGHTNESS, value,
                     parameter == KEV_PARAM_BRIGHTNESS ? kPercent : DeviceSteps(SANE_NAME_BRIGHTNESS));
            // Reached only if SetLevel did not throw, so the flag follows what the device has
            // accepted.
            autoBrightness_ = value == KEV_AUTO_BRIGHTNESS;
            return;
        case KEV_PARAM_CONTRAST:
            return SetLevel(SANE_NAME_CONTRAST, value, kPercent);
        case KEV_PARAM_DEVICE_CONTRAST:
            return SetLevel(SANE_NAME_CONTRAST, value, DeviceSteps(SANE_NAME_CONTRAST));
        case KEV_PARAM_PAPER_SOURCE:
            // Source and duplex together choose one SANE source, so each is combined with the
            // remembered value of the other. A combination that does not exist throws before
            // anything is remembered.
            SelectSource(value, remembered_[KEV_PARAM_DUPLEX]);
            break;
        case KEV_PARAM_DUPLEX:
            SelectSource(remembered_[KEV_PARAM_PAPER_SOURCE], value);
            break;
        case KEV_PARAM_DROPOUT:
        case KEV_PARAM_FILE_FORMAT:
            // Only the value from the constructor is accepted, since the device is never told of
            // any other.
            Expect(value == remembered_[parameter]);
            break;
        default:
            Expect(remembered_.contains(parameter));
    }
    // Only the cases that break come here; the others have already returned after setting the
    // device.
    remembered_[parameter] = value;
}

WORD Scanner::Get(KEV_PARAM parameter) {
    if (const char* option = LengthOption(parameter); option && device_.Has(option))
        return UnitsOf(device_.Number(option));

    switch (parameter) {
        case KEV_PARAM_FEEDER_STATE:
            return FeederState();
        case KEV_PARAM_RESOLUTION:
            return std::lround(device_.Number(SANE_NAME_SCAN_RESOLUTION));
        case KEV_PARAM_DEPTH:
            return Depth();
        case KEV_PARAM_BRIGHTNESS:
            return autoBrightness_ ? KEV_AUTO_BRIGHTNESS : Level(SANE_NAME_BRIGHTNESS, kPercent);
        case KEV_PARAM_DEVICE_BRIGHTNESS:
            return Level(SANE_NAME_BRIGHTNESS, DeviceSteps(SANE_NAME_BRIGHTNESS));
        case KEV_PARAM_CONTRAST:
            return Level(SANE_NAME_CONTRAST, kPercent);
        case KEV_PARAM_DEVICE_CONTRAST:
            return Level(SANE_NAME_CONTRAST, DeviceSteps(SANE_NAME_CONTRAST));
        default:
            // Must come before the lookup, which would insert an unknown parameter and so make it
            // a known one.
            Expect(remembered_.contains(parameter));
            return remembered_[parameter];
    }
}

DWORD Scanner::Capability(KEV_CAPABILITY capability) const {
    DWORD resolutions = 0;
    switch (capability) {
        case KEV_CAPA_PAPER_SOURCES:
            return KEV_SOURCE_AUTO | (SourceFor(KEV_SOURCE_FLATBED, KEV_SIMPLEX) ? KEV_SOURCE_FLATBED : 0) |
                   (SourceFor(KEV_SOURCE_FEEDER, KEV_SIMPLEX) ? KEV_SOURCE_FEEDER : 0);
        case KEV_CAPA_DUPLEX:
            return KEV_SIMPLEX | (SourceFor(KEV_SOURCE_FEEDER, KEV_DUPLEX) ? KEV_DUPLEX : 0);
        case KEV_CAPA_HIGHEST_RESOLUTION:
        case KEV_CAPA_RESOLUTIONS:
            // Bit i stands for kResolutions[i]. A device that offers 75 to 300 dpi sets bits 0 to
            // 4, which is 31, and bit_floor leaves 16, the flag for 300.
            for (std::size_t i = 0; i < std::size(kResolutions); ++i)
                resolutions |= device_.Offers(SANE_NAME_SCAN_RESOLUTION, kResolutions[i]) << i;
            return capability == KEV_CAPA_RESOLUTIONS ? resolutions : std::bit_floor(resolutions);
        case KEV_CAPA_WIDTH:
            // The furthest position of the right edge serves as the width, and below that of the
            // bottom edge as the height.
            return UnitsOf(device_.RangeOf(SANE_NAME_SCAN_BR_X).high);
        case KEV_CAPA_HEIGHT:
            return UnitsOf(device_.RangeOf(SANE_NAME_SCAN_BR_Y).high);
        case KEV_CAPA_BRIGHTNESS_MAX:
            return DeviceSteps(SANE_NAME_BRIGHTNESS);
        case KEV_CAPA_CONTRAST_MAX:
            return DeviceSteps(SANE_NAME_CONTRAST);
        case KEV_CAPA_DEPTHS:
            return (ModeFor(KEV_DEPTH_BILEVEL) ? KEV_DEPTH_BILEVEL : 0) |
                   (ModeFor(KEV_DEPTH_GRAY8) ? KEV_DEPTH_GRAY8 : 0) | (ModeFor(kColorDepth) ? kColorDepth : 0);
        case KEV_CAPA_DROPOUTS:
            return KEV_DROPOUT_NONE;
        case KEV_CAPA_ADJUSTMENTS:
            return device_.CanAutomate(SANE_NAME_BRIGHTNESS) ? KEV_ADJUST_AUTO_BRIGHTNESS : 0;
        default:
            return 0;
    }
}

// ---- Brightness and contrast. A device without the option stays at the middle. ----

void Scanner::SetLevel(const char* option, int value, int maximum) {
    if (value == KEV_AUTO_BRIGHTNESS) return device_.Automate(option);
    // For a percentage only 50 is accepted then, the same value that Level reports.
    if (!device_.Has(option)) return Expect(value == maximum / 2);
    const Range range = device_.RangeOf(option);
    // Maps 0 to maximum onto the device's range: 75 of 100 on a range from -100 to 100 gives -100
    // + 200 * 75 / 100 = 50. Larger values count as the maximum, and a maximum of 0 does not
    // divide by zero.
    device_.SetNumber(option, range.low + (range.high - range.low) * std::min(value, maximum) / std::max(maximum, 1));
}

// The reverse of SetLevel: 50 on a range from -100 to 100 gives 150 * 100 / 200 = 75. A range
// without extent gives 0, as there is nothing to divide by.
int Scanner::Level(const char* option, int maximum) const {
    if (!device_.Has(option)) return maximum / 2;
    const Range range = device_.RangeOf(option);
    return range.high > range.low
               ? std::lround((device_.Number(option) - range.low) * maximum / (range.high - range.low))
               : 0;
}

int Scanner::DeviceSteps(const char* option) const {
    if (!device_.Has(option)) return 0;
    const Range range = device_.RangeOf(option);
    // Kept below KEV_AUTO_BRIGHTNESS, so that the highest step is not mistaken for the request for
    // automatic brightness.
    return static_cast<int>(std::min<double>(range.high - range.low, KEV_AUTO_BRIGHTNESS - 1));
}

// ---- Depth ----

std::optional<std::string> Scanner::ModeFor(int depth) const {
    // Devices name their modes freely, so a mode is recognised by a word in its name and returned
    // in the device's spelling.
    const auto named = [&](std::string_view word) {
        return device_.Choice(SANE_NAME_SCAN_MODE, [word](std::string_view mode) { return Mentions(mode, word); });
    };
    if (depth == kColorDepth) return named("color");
    if (depth == KEV_DEPTH_GRAY8) return named("gray");
    if (depth != KEV_DEPTH_BILEVEL) return std::nullopt;
    // Tried in this order, and the first word found in the list of modes decides.
    for (const std::string_view word : {"lineart", "black & white", "binary"})
        if (const std::optional<std::string> mode = named(word)) return mode;
    // Some devices have no bilevel mode but offer gray with one bit per sample, which comes to the
    // same; SetDepth then sets that bit depth.
    return device_.Offers(SANE_NAME_BIT_DEPTH, 1) ? named("gray") : std::nullopt;
}

void Scanner::SetDepth(WORD depth) {
    const std::optional<std::string> mode = ModeFor(depth);
    Expect(mode.has_value());
    // The mode goes first, because it can change whether the bit depth is active and which values
    // it takes; Offers below then sees the new state.
    device_.SetText(SANE_NAME_SCAN_MODE, *mode);
    const int bits = depth == KEV_DEPTH_BILEVEL ? 1 : 8;
    if (device_.Offers(SANE_NAME_BIT_DEPTH, bits)) device_.SetNumber(SANE_NAME_BIT_DEPTH, bits);
}

WORD Scanner::Depth() const {
    const std::string mode = device_.Text(SANE_NAME_SCAN_MODE);
    if (mode == ModeFor(kColorDepth)) return kColorDepth;
    // In gray mode one bit per sample is bilevel, the counterpart of the fallback in ModeFor. A
    // mode that is neither colour nor gray is reported as bilevel too.
    const bool hasOneBit = device_.Has(SANE_NAME_BIT_DEPTH) && device_.Number(SANE_NAME_BIT_DEPTH) == 1;
    return mode == ModeFor(KEV_DEPTH_GRAY8) && !hasOneBit ? KEV_DEPTH_GRAY8 : KEV_DEPTH_BILEVEL;
}

// ---- Paper ----

std::optional<std::string> Scanner::SourceFor(WORD source, WORD duplex) const {
    // An empty name is a valid answer here: the device has no choice of source, and SelectSource
    // then sets nothing. No value at all means that the combination does not exist.
    if (source == KEV_SOURCE_AUTO && duplex == KEV_SIMPLEX) return initialSource_;
    // A device without a choice of source counts as a flatbed.
    if (source == KEV_SOURCE_FLATBED && initialSource_.empty()) return initialSource_;
    return device_.Choice(SANE_NAME_SCAN_SOURCE, [&](std::string_view name) {
        if (source == KEV_SOURCE_FLATBED) return Mentions(name, "flatbed");
        const bool wantsFeeder = source == KEV_SOURCE_FEEDER || source == KEV_SOURCE_AUTO;
        // A name with "duplex" suits duplex alone, even if it does not mention a feeder. "ADF
        // Duplex" is thus passed over for simplex, where "ADF" is taken.
        return wantsFeeder &&
               (Mentions(name, "duplex") ? duplex == KEV_DUPLEX : IsFeeder(name) && duplex == KEV_SIMPLEX);
    });
}

void Scanner::SelectSource(WORD source, WORD duplex) {
    const std::optional<std::string> name = SourceFor(source, duplex);
    Expect(name.has_value());
    if (!name->empty()) device_.SetText(SANE_NAME_SCAN_SOURCE, *name);
}

bool Scanner::UsesFeeder() const {
    // Without the source option, reading its text below would throw.
    if (initialSource_.empty()) return false;
    const std::string source = device_.Text(SANE_NAME_SCAN_SOURCE);
    return source == SourceFor(KEV_SOURCE_FEEDER, KEV_SIMPLEX) || source == SourceFor(KEV_SOURCE_FEEDER, KEV_DUPLEX);
}

/// Few devices have a paper sensor, so within a batch the only way to know is to take the next sheet.
WORD Scanner::FeederState() {
    // A sheet already waiting answers the question, so asking again does not draw in another.
    if (nextPage_) return KEV_FEEDER_LOADED;
    if (feederHasDelivered_ && UsesFeeder()) {
        // Really scans, and keeps the page for the next TakePage. An empty feeder ends in a
        // Failure with KEV_ERR_NO_PAPER, as it does with the sensor below.
        nextPage_ = TakePage([] {});
    } else if (!UsesFeeder()) {
        return KEV_FEEDER_UNUSED;
    } else if (device_.Has(SANE_NAME_PAGE_LOADED) && device_.Number(SANE_NAME_PAGE_LOADED) == 0) {
        throw Failure{KEV_ERR_NO_PAPER};
    }
    // Before the first sheet, a feeder without a sensor is taken to be loaded, and the scan itself
    // finds out.
    return KEV_FEEDER_LOADED;
}

Page Scanner::TakePage(const std::function<void()>& keepAlive) {
    // The waiting page is handed out once and the place emptied; keepAlive is not called, as
    // nothing is read.
    if (nextPage_) return *std::exchange(nextPage_, std::nullopt);
    const bool usesFeeder = UsesFeeder();
    // Stays false if the scan throws, so that FeederState does not try for another sheet after a
    // failure.
    feederHasDelivered_ = false;
    Page page = device_.Scan(keepAlive);
    feederHasDelivered_ = usesFeeder;
    // A single page from the glass ends its scan at once, while a feeder's batch stays open for
    // the next sheet.
    if (!usesFeeder) device_.EndBatch();
    return page;
}

}  // namespace tav::scanner
