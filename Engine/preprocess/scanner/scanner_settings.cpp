// The scan settings. The library stores what the scanner has made of each, so that a getter need not ask again.
#include <tav/scanner.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "preprocess/scanner/scanner_driver.h"

using namespace tav;

namespace {

constexpr int kAuto = ScannerSettings::kAutoBrightness;
// Half of the 0 to 100 scale. SetBrightness() doubles it to get the top of the percent scale.
constexpr int kMiddlePercent = 50;

ScannerSettings& Stored() { return ProcessData().scanner; }
ScannerDriver& Driver() { return ProcessData().scannerDriver; }

/// One of the two scales on which brightness and contrast can each be set.
struct Scale {
    KEV_PARAM parameter;
    // A pointer to the member rather than to a value, so that one helper can write whichever field
    // belongs to the scale through Stored().
    int ScannerSettings::*field;
};

constexpr Scale kBrightness = {KEV_PARAM_BRIGHTNESS, &ScannerSettings::brightness};
constexpr Scale kDeviceBrightness = {KEV_PARAM_DEVICE_BRIGHTNESS, &ScannerSettings::deviceBrightness};
constexpr Scale kContrast = {KEV_PARAM_CONTRAST, &ScannerSettings::contrast};
constexpr Scale kDeviceContrast = {KEV_PARAM_DEVICE_CONTRAST, &ScannerSettings::deviceContrast};

// The field takes the requested value first and is then offered to Get(), so it keeps the request
// unless Get() overwrites it. The result tells only whether Set() was accepted, not how the
// reading back went.
bool SetAndReadBack(ScannerCalls& calls, KEV_PARAM parameter, int& field, int value) {
    field = value;
    const bool accepted = calls.Set(parameter, value);
    calls.Get(parameter, field);
    return accepted;
}

// Setting one scale can move the other, so the other is read again after the set. Both stored
// fields then match the scanner, and the getters can answer from them.
bool SetOnScale(ScannerCalls& calls, Scale scale, Scale other, int value) {
    const bool accepted = SetAndReadBack(calls, scale.parameter, Stored().*scale.field, value);
    calls.Get(other.parameter, Stored().*other.field);
    return accepted;
}

/// An automatic brightness that the scanner lacks is left to the library, which needs a gray scan of middle brightness.
void SetBrightness(ScannerCalls& calls, Scale scale, Scale other, int value) {
    // Any new brightness ends an earlier fallback. Otherwise TavGetScanBrightness() would go on
    // answering kAuto after an ordinary value had been set.
    Driver().autoBrightness = false;
    // The fallback below needs all three: a refusal, a request for automatic brightness, and a
    // depth at which the library can do the work itself. Any other refused value stays a failure.
    if (SetOnScale(calls, scale, other, value) || value != kAuto || Driver().autoBrightnessDepth == 0) return;
    // The refusal has been dealt with, so it must not count against the calls that follow.
    calls.ForgetFailure();
    Driver().autoBrightness = true;
    // On the percent scale this gives 100 and so a brightness of 50. On the device scale the
    // scanner's own maximum replaces it: 255 would give 127. If Get() writes nothing, 100 remains.
    int maximum = 2 * kMiddlePercent;
    if (scale.parameter == KEV_PARAM_DEVICE_BRIGHTNESS) calls.Get(KEV_CAPA_BRIGHTNESS_MAX, maximum);
    // This overwrites the kAuto just stored with the middle value, which is why autoBrightness has
    // to remember what the client asked for.
    SetOnScale(calls, scale, other, maximum / 2);
}

// The scanner may offer colour in several layouts. The first match in the order pixel, line, page
// wins, so a scanner with line and page gets line. With none of them the plain colour depth is
// returned.
int ColorDepthOf(ScannerCalls& calls) {
    int depths = 0;
    calls.Get(KEV_CAPA_DEPTHS, depths);
    for (const int layout : {KEV_COLOR_BY_PIXEL, KEV_COLOR_BY_LINE, KEV_COLOR_BY_PAGE})
        if (depths & layout) return KEV_DEPTH_COLOR | layout;
    return KEV_DEPTH_COLOR;
}

bool IsGray(int depth) { return depth == KEV_DEPTH_GRAY4 || depth == KEV_DEPTH_GRAY8; }

void SetDepth(ScannerCalls& calls, int depth) {
    const bool inColor = depth == KEV_DEPTH_COLOR;
    // Only colour carries a layout flag; the other depths go to the scanner as they are.
    const int wanted = inColor ? ColorDepthOf(calls) : depth;
    calls.Set(KEV_PARAM_DEPTH, wanted);
    calls.Set(KEV_PARAM_PIXEL_KIND, inColor ? KEV_PIXELS_COLOR : IsGray(depth) ? KEV_PIXELS_GRAY : KEV_PIXELS_BILEVEL);

    int taken = 0;
    // The depth that the scanner now reports decides, not the results of the two calls above.
    calls.Get(KEV_PARAM_DEPTH, taken);
    // Either gray depth will do, even one that was not asked for, such as KEV_DEPTH_GRAY4 in place
    // of KEV_DEPTH_GRAY8. Colour must come back with exactly the layout requested.
    if (IsGray(taken) || (inColor && taken == wanted)) {
        // The mask strips the layout flag, so that clients see the same depth value whichever
        // layout was chosen.
        Stored().bitsPerSample = taken & KEV_DEPTH_MASK;
        return;
    }
    // A plain bilevel request ends here too, since it passes neither test above. The inner call
    // runs first, and its result picks the pixel kind: gray if even the bilevel depth is refused.
    calls.Set(KEV_PARAM_PIXEL_KIND,
              calls.Set(KEV_PARAM_DEPTH, KEV_DEPTH_BILEVEL) ? KEV_PIXELS_BILEVEL : KEV_PIXELS_GRAY);
    Stored().bitsPerSample = KEV_DEPTH_BILEVEL;
}

// ApplySettings() and TavSetScanArea() send the edges in this order. It matters to the latter,
// which stops at the first edge refused.
constexpr std::pair<KEV_PARAM, int32_t RECT::*> kAreaEdges[] = {{KEV_PARAM_LEFT, &RECT::left},
                                                                {KEV_PARAM_TOP, &RECT::top},
                                                                {KEV_PARAM_RIGHT, &RECT::right},
                                                                {KEV_PARAM_BOTTOM, &RECT::bottom}};

void SetPaperSize(ScannerCalls& calls, SIZE size) {
    const RECT& area = Stored().area;
    // One marked side is enough to derive both. Adding the edges leaves as much margin on the far
    // side as on the near one: an area from 100 to 2000 gives a width of 2100. The stored area
    // must therefore be up to date before this runs.
    if (size.cx == ScannerSettings::kPaperFromArea || size.cy == ScannerSettings::kPaperFromArea)
        size = {area.left + area.right, area.top + area.bottom};
    SetAndReadBack(calls, KEV_PARAM_PAPER_WIDTH, Stored().paperSize.cx, size.cx);
    SetAndReadBack(calls, KEV_PARAM_PAPER_HEIGHT, Stored().paperSize.cy, size.cy);
}

// ---- The three kinds of plain front ----

template <class Set>
tagTAVERR SetNumber(const char* function, int value, const Set& set) {
    Trace("%s(int = %d)\n", function, value);
    return WithScanner(set);
}

// The field ends up as read back, which may differ from the value asked for. Whether Set()
// accepted the value is not passed on here.
tagTAVERR SetStored(const char* function, KEV_PARAM parameter, int& field, int value) {
    return SetNumber(function, value, [&](ScannerCalls& calls) { SetAndReadBack(calls, parameter, field, value); });
}

template <class Value, class Ask>
tagTAVERR Answer(const char* function, Value* result, const Ask& ask) {
    Trace("%s(%p)\n", function, result);
    // The pointer goes to WithScanner() as well as into the lambda, so that it is known there
    // before the lambda writes through it.
    return WithScanner([&](ScannerCalls& calls) { *result = ask(calls); }, result);
}

template <class Value>
tagTAVERR GetStored(const char* function, Value* result, const Value& stored) {
    // The lambda makes no scanner call, yet the answer still passes through WithScanner(), so
    // these getters meet the same conditions as those that do ask.
    return Answer(function, result, [&](ScannerCalls&) { return stored; });
}

// The parameter is both the fallback and the target of Get(): it comes back unchanged when Get()
// writes nothing.
int CapabilityOr(ScannerCalls& calls, KEV_CAPABILITY capability, int onFailure = 0) {
    calls.Get(capability, onFailure);
    return onFailure;
}

template <class Value>
tagTAVERR GetCapability(const char* function, Value* result, KEV_CAPABILITY capability) {
    // The int is converted to Value when Answer() assigns it, so a WORD result keeps only the low
    // 16 bits.
    return Answer(function, result, [&](ScannerCalls& calls) { return CapabilityOr(calls, capability); });
}

}  // namespace

// Sends the stored settings to the scanner. TavSetScanDefaults() calls this inside WithScanner(),
// and the depth setter below enters WithScanner() again, so that function has to bear nesting.
void tav::ApplySettings() {
    ScannerSettings& stored = Stored();
    TavSetScanBitsPerSample(stored.bitsPerSample);
    ScannerCalls calls;
    for (const auto& [parameter, edge] : kAreaEdges) calls.Set(parameter, stored.area.*edge);
    // Follows the area, from which the paper size may be derived.
    SetPaperSize(calls, stored.paperSize);
    calls.Set(KEV_PARAM_RESOLUTION, stored.resolution);
    calls.Set(KEV_PARAM_BRIGHTNESS, stored.brightness);
    // The percent value leads and the device value is only read back. Sending both would let the
    // second undo the first.
    calls.Get(KEV_PARAM_DEVICE_BRIGHTNESS, stored.deviceBrightness);
    calls.Set(KEV_PARAM_CONTRAST, stored.contrast);
    calls.Get(KEV_PARAM_DEVICE_CONTRAST, stored.deviceContrast);
    // The source is not restored but put back to automatic, in the stored settings as well as in
    // the scanner.
    stored.paperSource = KEV_SOURCE_AUTO;
    calls.Set(KEV_PARAM_PAPER_SOURCE, stored.paperSource);
}

tagTAVERR TavSetScanDefaults() {
    Trace("TavSetScanDefaults(void)\n");
    ScannerSettings defaults = kInitialScannerSettings;
    // The message language outlives a reset. It has to be copied out before the stored settings
    // are overwritten.
    std::ranges::copy(Stored().messageLanguage, defaults.messageLanguage);
    // Done ahead of WithScanner(), so the defaults hold even if the lambda does not run.
    Stored() = defaults;
    Driver().autoBrightness = false;
    return WithScanner([](ScannerCalls&) {
        // The zeros stand if the call writes nothing, and the area is then empty.
        WORD width = 0, length = 0;
        Kev().getStandardPaperSize(KEVPP_A4, KEV_UNIT_1200TH, &width, &length);
        // The area covers the whole sheet, from the origin to its full width and length.
        Stored().area = {0, 0, width, length};
        Stored().paperSize = {width, length};
        ApplySettings();
    });
}

tagTAVERR TavSetScanErrMsgLang(const char* language) {
    Trace("TavSetScanErrMsgLang(LPCSTR = %s)\n", api_trace_str(language));
    // Has to come before the string_view below, which may not be built from a null pointer.
    if (!language) return api_trace_return(TAV_ERR_ARGUMENT);
    auto& stored = Stored().messageLanguage;
    // copy() writes no terminator but returns the number of characters copied, which is the index
    // where the terminator belongs: 3 for a text of three characters. Longer text is cut to leave
    // room for it.
    stored[std::string_view(language).copy(stored, sizeof stored - 1)] = '\0';
    return api_trace_return(TAV_OK);
}

// ---- Depth ----

tagTAVERR TavSetScanBitsPerSample(int depth) {
    Trace("TavSetScanBitsPerSample(int = %d)\n", depth);
    const bool isKnown = depth == KEV_DEPTH_BILEVEL || IsGray(depth) || depth == KEV_DEPTH_COLOR;
    // An unknown depth also goes this way while the scanner is not started, so that WithScanner()
    // settles the result and not the check of the argument.
    if (isKnown || !IsScannerStarted()) return WithScanner([&](ScannerCalls& calls) { SetDepth(calls, depth); });
    // A rejected depth still changes the stored one to bilevel, without a call to the scanner.
    Stored().bitsPerSample = KEV_DEPTH_BILEVEL;
    return api_trace_return(TavSetError(TAV_ERR_SCANNER, TAV_ERR_ARGUMENT, ""));
}

tagTAVERR TavGetScanBitsPerSample(int* depth) {
    return Answer(__func__, depth, [](ScannerCalls& calls) {
        int taken = 0;
        calls.Get(KEV_PARAM_DEPTH, taken);
        // Colour counts here only in the pixel layout. For any other answer the stored depth is
        // left alone and returned, so colour by line still reads as whatever SetDepth() recorded.
        if (taken == KEV_DEPTH_BILEVEL || IsGray(taken) || taken == (int{KEV_DEPTH_COLOR} | KEV_COLOR_BY_PIXEL))
            Stored().bitsPerSample = taken & KEV_DEPTH_MASK;
        return Stored().bitsPerSample;
    });
}

tagTAVERR TavGetScanBitsPerSampleCapa(int* depths) {
    return Answer(__func__, depths, [](ScannerCalls& calls) {
        // Bilevel is the answer when the scanner gives none. The mask removes the colour layouts,
        // which ColorDepthOf() reads from the same capability.
        return CapabilityOr(calls, KEV_CAPA_DEPTHS, KEV_DEPTH_BILEVEL) & KEV_DEPTH_MASK;
    });
}

// ---- Area and paper ----

tagTAVERR TavSetScanArea(const RECT* area) {
    Trace("TavSetScanArea(RECT = %s)\n", api_trace_rect(area));
    const auto set = [&](ScannerCalls& calls) {
        Stored().area = *area;
        // If the right edge is refused, the bottom edge is not sent.
        for (const auto& [parameter, edge] : kAreaEdges)
            if (!calls.Set(parameter, area->*edge)) break;
        // All four are read back even after a refusal, so the stored area shows what the scanner
        // holds, not a mixture of old and requested edges.
        for (const auto& [parameter, edge] : kAreaEdges) calls.Get(parameter, Stored().area.*edge);
    };
    return WithScanner(set, area);
}

tagTAVERR TavGetScanArea(RECT* area) { return GetStored(__func__, area, Stored().area); }

tagTAVERR TavSetScanPaperSize(const SIZE* size) {
    Trace("TavSetScanPaperSize(SIZE = %s)\n", api_trace_size(size));
    return WithScanner([&](ScannerCalls& calls) { SetPaperSize(calls, *size); }, size);
}

tagTAVERR TavGetScanPaperSize(SIZE* size) { return GetStored(__func__, size, Stored().paperSize); }

tagTAVERR TavGetScanStandardPaperSize(KEVPP paper, WORD* width, WORD* length) {
    Trace("TavGetScanStandardPaperSize(KEVPP = %d)\n", paper);
    return WithScanner([&](ScannerCalls&) { Kev().getStandardPaperSize(paper, KEV_UNIT_1200TH, width, length); }, width,
                       length);
}

// Tries three pairs of capabilities in turn and takes the first with a side other than zero. If
// all fail, the size is 0 by 0.
tagTAVERR TavGetScannerSize(SIZE* size) {
    constexpr std::pair<KEV_CAPABILITY, KEV_CAPABILITY> kPairs[] = {{KEV_CAPA_WIDTH, KEV_CAPA_HEIGHT},
                                                                    {KEV_CAPA_SECOND_WIDTH, KEV_CAPA_SECOND_HEIGHT},
                                                                    {KEV_CAPA_THIRD_WIDTH, KEV_CAPA_THIRD_HEIGHT}};
    return Answer(__func__, size, [&](ScannerCalls& calls) {
        SIZE found = {};
        for (const auto& [width, height] : kPairs) {
            // Clears what the previous pair left behind, so that only the last pair tried can make
            // the call fail.
            calls.ForgetFailure();
            found = {CapabilityOr(calls, width), CapabilityOr(calls, height)};
            if (found.cx != 0 || found.cy != 0) break;
        }
        return found;
    });
}

// ---- Resolution ----

tagTAVERR TavSetScanResolution(int dpi) { return SetStored(__func__, KEV_PARAM_RESOLUTION, Stored().resolution, dpi); }

tagTAVERR TavGetScanResolution(int* dpi) { return GetStored(__func__, dpi, Stored().resolution); }

tagTAVERR TavGetScanResolutionCapa(int* resolutions) {
    return Answer(__func__, resolutions, [](ScannerCalls& calls) {
        const int offered = CapabilityOr(calls, KEV_CAPA_RESOLUTIONS);
        // Unsigned, because std::bit_floor() takes no signed type.
        const DWORD highest = CapabilityOr(calls, KEV_CAPA_HIGHEST_RESOLUTION);
        // Keeps the offered bits up to the top bit of the highest resolution. A highest value of
        // 64 gives the mask 127, which is bits 0 to 6; 65 gives the same. Zero sets no limit.
        return highest == 0 ? offered : offered & static_cast<int>(std::bit_floor(highest) * 2 - 1);
    });
}

// ---- Brightness and contrast ----

tagTAVERR TavSetScanBrightness(int brightness) {
    // kAuto is tested first so that the clamp cannot change it. An ordinary 130 becomes 100.
    const int value = brightness == kAuto ? kAuto : std::clamp(brightness, 0, 100);
    // The trace shows the number as the client gave it, while the scanner gets the clamped one.
    return SetNumber(__func__, brightness,
                     [&](ScannerCalls& calls) { SetBrightness(calls, kBrightness, kDeviceBrightness, value); });
}

tagTAVERR TavGetScanBrightness(int* brightness) {
    // During the library's own automatic brightness the stored value is the middle one sent to the
    // scanner, so the flag has to be asked first.
    return GetStored(__func__, brightness, Driver().autoBrightness ? kAuto : Stored().brightness);
}

// Not clamped, since the range of this scale is the scanner's own; TavGetScanBrightnessMax() tells
// its upper end.
tagTAVERR TavSetScanBrightness2(int brightness) {
    return SetNumber(__func__, brightness,
                     [&](ScannerCalls& calls) { SetBrightness(calls, kDeviceBrightness, kBrightness, brightness); });
}

tagTAVERR TavGetScanBrightness2(int* brightness) { return GetStored(__func__, brightness, Stored().deviceBrightness); }

tagTAVERR TavGetScanBrightnessMax(int* maximum) { return GetCapability(__func__, maximum, KEV_CAPA_BRIGHTNESS_MAX); }

tagTAVERR TavGetScanAutoBrightnessCapa(BOOL* available) {
    return Answer(__func__, available, [](ScannerCalls& calls) {
        // The library's own method is enough, and the scanner is then not asked at all.
        return Driver().autoBrightnessDepth != 0 ||
               (CapabilityOr(calls, KEV_CAPA_ADJUSTMENTS) & KEV_ADJUST_AUTO_BRIGHTNESS);
    });
}

tagTAVERR TavGetScanAdjustCapa(WORD* adjustments) { return GetCapability(__func__, adjustments, KEV_CAPA_ADJUSTMENTS); }

tagTAVERR TavSetScanContrast(int contrast) {
    // Contrast has no automatic value to let through, so every number is forced into 0 to 100.
    const int value = std::clamp(contrast, 0, 100);
    return SetNumber(__func__, contrast,
                     [&](ScannerCalls& calls) { SetOnScale(calls, kContrast, kDeviceContrast, value); });
}

tagTAVERR TavGetScanContrast(int* contrast) { return GetStored(__func__, contrast, Stored().contrast); }

tagTAVERR TavSetScanContrast2(int contrast) {
    return SetNumber(__func__, contrast,
                     [&](ScannerCalls& calls) { SetOnScale(calls, kDeviceContrast, kContrast, contrast); });
}

tagTAVERR TavGetScanContrast2(int* contrast) { return GetStored(__func__, contrast, Stored().deviceContrast); }

tagTAVERR TavGetScanContrastMax(int* maximum) { return GetCapability(__func__, maximum, KEV_CAPA_CONTRAST_MAX); }

// ---- Paper handling and colour ----

tagTAVERR TavSetScanPaperSource(int source) {
    return SetStored(__func__, KEV_PARAM_PAPER_SOURCE, Stored().paperSource, source);
}

tagTAVERR TavGetScanPaperSource(int* source) { return GetStored(__func__, source, Stored().paperSource); }

tagTAVERR TavGetScanPaperSourceCapa(int* sources) { return GetCapability(__func__, sources, KEV_CAPA_PAPER_SOURCES); }

tagTAVERR TavSetScanDuplex(int duplex) { return SetStored(__func__, KEV_PARAM_DUPLEX, Stored().duplex, duplex); }

tagTAVERR TavGetScanDuplex(int* duplex) { return GetStored(__func__, duplex, Stored().duplex); }

tagTAVERR TavGetScanDuplexCapa(int* modes) { return GetCapability(__func__, modes, KEV_CAPA_DUPLEX); }

tagTAVERR TavSetScanDropout(int color) { return SetStored(__func__, KEV_PARAM_DROPOUT, Stored().dropOutColor, color); }

tagTAVERR TavGetScanDropout(int* color) { return GetStored(__func__, color, Stored().dropOutColor); }

tagTAVERR TavGetScanDropoutCapa(int* colors) { return GetCapability(__func__, colors, KEV_CAPA_DROPOUTS); }

// The mode is not kept in the stored settings, so TavGetScanStartMode() has to ask the scanner
// each time.
tagTAVERR TavSetScanStartMode(WORD mode) {
    return SetNumber(__func__, mode, [&](ScannerCalls& calls) { calls.Set(KEV_PARAM_START_MODE, mode); });
}

tagTAVERR TavGetScanStartMode(WORD* mode) {
    const tagTAVERR result = Answer(__func__, mode, [](ScannerCalls& calls) {
        int value = 0;
        calls.Get(KEV_PARAM_START_MODE, value);
        return value;
    });
    // This getter reports a bad pointer as a bad argument, unlike the others here. Only the
    // returned code is changed.
    return result == TAV_ERR_POINTER ? TAV_ERR_ARGUMENT : result;
}
