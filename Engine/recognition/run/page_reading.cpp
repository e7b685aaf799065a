/*
 * Takes a page from the client's zones to letters attached to the image. Defaults, word checks and
 * engines are settled zone by zone before the passes run. The engines leave their letters in the
 * shared OCR data, where they are stamped with engine, method and language. A page without letters
 * takes a path of its own that still writes the text model. The client's zones are put back at the
 * end, also after a fault.
 */
#include "recognition/run/page_reading.h"

#include <tav/charset.h>
#include <tav/diagnostics.h>
#include <tav/spell.h>
#include <tav/vote_routes.h>

#include <algorithm>
#include <bit>
#include <tav/letter.hpp>

#include "platform/fault_guard.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "recognition/manager/engine_choice.h"
#include "recognition/manager/ocr_data.h"
#include "recognition/modules/module_objects.h"
#include "recognition/run/passes.h"
#include "recognition/run/zone_snapshot.h"

namespace tav {
namespace {

constexpr int kPageFaultFlag = 34011;
constexpr int kErrorTextSize = 512;

// ---- Before the passes ----

std::string_view DefaultSection() {
    const OSpell& spelling = Modules().spelling;
    if (!spelling.HasStarted() || spelling.userDictionary.file.empty()) return {};
    return std::string_view(spelling.defaultSection).substr(0, TAV_SECTION_NAME_MAX);
}

void ApplyDefaults(CImage& image, tagCHR_FILTER filter) {
    const tagFILLINGMETHOD method = OcrData().defaultFillingMethod;
    for (CZone& zone : image.Zones()) {
        // Only open fields are filled. A zone with FM_DEFAULT gets the default method, or machine
        // print when that is FM_DEFAULT as well.
        if (zone.fm == FM_DEFAULT) zone.fm = method == FM_DEFAULT ? FM_MACHINE_PRINT : method;
        if (zone.filter == FILTER_DEFAULT) zone.filter = filter;
        if (zone.chk_sect[0] == '\0') CopyTerminated(zone.chk_sect, DefaultSection());
    }
}

bool IsMalformed(const tagZONE& zone) {
    return zone.fm < 0 || zone.rm < 0 || zone.filter < 0 || zone.filter >= FILTER_LIMIT;
}

/// The engines then reach the client's word checks through OcrmgrCheck, which changes threads.
void RelayWordChecks(CImage& image) {
    std::vector<ClientWordCheck>& checks = OcrData().wordChecks;
    for (CZone& zone : image.Zones()) {
        // Every zone gets an entry, also one without a callback, because CallClientCheck finds
        // entries by zone number. The client's own pair is stored before the zone is changed.
        checks.push_back({zone.chk_fn, zone.callbackData});
        if (!zone.chk_fn) continue;
        zone.chk_fn = std::bit_cast<CHECKFN>(&OcrmgrCheck);
        if (zone.callbackData == 0) zone.callbackData = kNoCallbackData;
    }
}

void AssignModules(CImage& image) {
    for (int index = 0; index < image.ZoneCount(); ++index) {
        CZone& zone = image.Zone(index);
        // Asked only after the defaults are in place, so that the choice sees the final method and
        // filter.
        zone.rm = OcrGetZoneEngine(image.Handle(), index, nullptr);
        if (zone.rm >= RM_FIRST_PLUG_IN) zone.fm = FM_COUNT;
    }
}

// ---- After the passes ----

void CompleteProgress() {
    OCRGLOBALDATA& data = OcrData();
    const bool almostDone = data.lastProcess == TAV_PROCESS_RECOGNIZE_2 && data.lastPercent == kAlmostDone;
    // Must be reset before the last report, or OcrProgress would turn the 100 of a method without
    // measurable progress back into kAlmostDone.
    data.runningMethod = FM_NONE;
    tagPROGRESSMONITOR done{.process = TAV_PROCESS_RECOGNIZE_2, .percent = 100, .reserved = {}};
    // Sent only when the client last saw kAlmostDone and would otherwise never see the end.
    if (almostDone) OcrProgress(&done);
}

bool HasZoneToRead(const CImage& image) {
    return std::ranges::any_of(image.Zones(), [](const CZone& zone) { return zone.rm < RM_NONE && !IsSkipped(zone); });
}

/// The document gets its page all the same. The last error keeps the details of what went wrong before. A page that
/// was left blank because its engine is missing is no blank page: it answers TAV_WARN_ZONE_SKIPPED, naming the module,
/// or TAV_ERR_MEMORY where memory was lacking to load it.
tagTAVERR FinishEmptyPage(CImage& image, const char* textModelFile, STATISTIC& statistics, tagTAVERR result,
                          const ZoneLack& lacked) {
    int value = 0;
    char text[kErrorTextSize + 1] = "";
    // Read before anything else here, since writing the text model may replace the last error.
    TavGetLastError(&value, text, kErrorTextSize);
    if (WritesTextModel(textModelFile)) OcrWriteAtm(image.Handle(), textModelFile);
    if (result == TAV_OK) {
        statistics.characters = statistics.words = statistics.rejected = 0;
        // Lack of memory outranks a skipped zone, and both outrank the plain warning that there is
        // no text.
        if (lacked.forWantOfMemory) return TavSetError(TAV_ERR_MEMORY, 0, lacked.text.c_str());
        if (!lacked.text.empty()) return TavSetError(TAV_WARN_ZONE_SKIPPED, 0, lacked.text.c_str());
        result = TAV_WARN_NO_TEXT;
    }
    return TavSetError(result, value, text);
}

/// Negative when none is known.
int PageLanguage() {
    if (!Modules().spelling.HasStarted()) return LANG_NONE;
    int language = OcrData().spellLanguage;
    if (language == LANG_ANY) SpellGetLang(&language);
    return language;
}

void Stamp(tagLETTER& letter, const CZone& zone, int language) {
    constexpr WCHAR kSoftHyphen = 0x00AD, kHyphen = 0x002D;
    SetEngine(letter, zone.rm);
    SetFillingMethod(letter, zone.fm);
    // A negative language means that the engine gave none. One that it did give is kept.
    if (StampedLanguage(letter) < 0) StampLanguage(letter, language);
    ReplaceCharacter(letter, kSoftHyphen, kHyphen);
}

tagTAVERR AttachLetters(CImage& image) {
    LetterBuffer& letters = OcrData().letters;
    const int language = PageLanguage();
    for (tagLETTER& letter : letters.Letters()) {
        // A letter of an unknown zone refuses the whole page before anything is attached.
        if (letter.zone >= image.ZoneCount()) return TAV_ERR_ZONE;
        Stamp(letter, image.Zone(letter.zone), language);
    }
    letters.AttachTo(image);
    return TAV_OK;
}

tagTAVERR RunEngines(CImage& image, tagCHR_FILTER filter, STATISTIC& statistics) {
    // Sets the page's default filter again however the passes end, also when they throw.
    const ScopeExit restoreFilter([&] { ChrSetEnachrs(filter); });
    Modules().spelling.SetUp(&image, nullptr);
    TraceDetail("OcrPassesFirst\n");
    const tagTAVERR result = RunPasses(image, statistics);
    api_trace(kTraceDetailLeave, "OcrPasses rc: %x\n", result);
    CompleteProgress();
    return result == TAV_WARN_PASS_ENDED ? TAV_OK : result;
}

PageReading ReadZones(CImage& image, const char* textModelFile, STATISTIC& statistics) {
    const tagCHR_FILTER filter = DefaultFilter();
    ApplyDefaults(image, filter);
    if (std::ranges::any_of(image.Zones(), IsMalformed)) return {Recorded(TAV_ERR_ARGUMENT)};
    RelayWordChecks(image);
    AssignModules(image);
    DumpCucc(DUMP_PAGE, image.Handle(), nullptr, 0);
    const ZoneLack lacked = WhatZonesLack(image);
    if (InAsianMode()) Modules().asian.SetFileName(textModelFile);

    const tagTAVERR result = RunEngines(image, filter, statistics);
    // After a cancel the letters are not looked at, even if some were collected.
    if (result == TAV_ERR_CANCELLED) return {result};
    if (InAsianMode()) return {HasZoneToRead(image) ? result : TAV_WARN_NO_TEXT};
    if (OcrData().letters.IsEmpty()) return {FinishEmptyPage(image, textModelFile, statistics, result, lacked)};
    // A warning from the passes still lets the letters through, while any other failure drops
    // them.
    if (result != TAV_OK && !IsPassWarning(result)) return {result};
    // A warning from the passes takes precedence over the note on skipped zones, which is given
    // only after a clean result.
    if (result != TAV_OK || lacked.text.empty()) return {AttachLetters(image), result};
    return {AttachLetters(image), TAV_WARN_ZONE_SKIPPED, lacked.text};
}

}  // namespace

PageReading ReadPage(CImage& image, const char* textModelFile, STATISTIC& statistics) {
    // Declared first and so destroyed last: the list of checks is cleared, then the zones get back
    // the client's callbacks, methods and modules.
    const ZoneSnapshot clientsZones(image);
    const ScopeExit forgetChecks([] { OcrData().wordChecks.clear(); });
    // Turns a fault into a result, so that the two objects above are destroyed in the normal way.
    return Guarded([&] { return ReadZones(image, textModelFile, statistics); },
                   [] {
                       Tav2SetGPFFlag(kPageFaultFlag);
                       return PageReading{FaultResult()};
                   });
}

}  // namespace tav
