/*
 * Chooses the recognition module for a zone from the engine mode, the modules that have started,
 * the enabled languages and the filters. An explicit module in the zone wins; otherwise the
 * filling method leads either to a fixed list of candidates or to the choice between Core, Kumbo,
 * Kelvex and their votes. The same candidate table serves the client's enumeration of engines and
 * the explanation of what a zone lacks. The enumerations keep their position between calls in
 * state shared by the process, so starting one again drops the earlier one.
 */
#include "recognition/manager/engine_choice.h"

#include <tav/charset.h>

#include <algorithm>
#include <array>
#include <tav/image.hpp>

#include "platform/paths.h"
#include "platform/text.h"
#include "recognition/manager/ocr_data.h"
#include "recognition/modules/module_objects.h"
#include "recognition/plugins/registration.h"

using namespace tav;

namespace {

/// The row of the module table, by recognition module.
constexpr int kRows[RM_NONE] = {TAV_MODULE_LIBRARY, TAV_MODULE_KUMBO,  TAV_MODULE_CORE,       TAV_MODULE_DOT_MATRIX,
                                TAV_MODULE_BARCODE, TAV_MODULE_OMR,    TAV_MODULE_HANDPRINT,  TAV_MODULE_HANDPRINT_2,
                                TAV_MODULE_BRAILLE, TAV_MODULE_MATRIX, TAV_MODULE_BARCODE_2D, TAV_MODULE_VOTE_2,
                                TAV_MODULE_KELVEX,  TAV_MODULE_VOTE_3, TAV_MODULE_ASIAN};

/// The modules that can read a filling method, the best first. RM_AUTO fills a row up.
constexpr std::array<tagRECOGNITIONMODULE, 5> kCandidates[FM_COUNT] = {
    /* default       */ {},
    /* machine print */ {RM_VOTE_3, RM_VOTE_2, RM_CORE, RM_KELVEX, RM_KUMBO},
    /* 9 pins        */ {RM_DOT_MATRIX, RM_KUMBO},
    /* barcode       */ {RM_BARCODE, RM_BARCODE_2D},
    /* marks         */ {RM_OMR},
    /* handprint     */ {RM_HANDPRINT, RM_HANDPRINT_2},
    /* Braille       */ {RM_BRAILLE},
    /* 24 pins       */ {RM_KUMBO, RM_CORE},
    /* OCR-A         */ {RM_CORE, RM_KUMBO, RM_MATRIX},
    /* OCR-B         */ {RM_CORE, RM_KUMBO, RM_MATRIX},
    /* MICR          */ {RM_MATRIX},
    /* 2-D barcode   */ {RM_BARCODE_2D, RM_BARCODE},
    /* matrix font 1 */ {RM_MATRIX},
    /* matrix font 2 */ {RM_MATRIX},
    /* Asian         */ {RM_ASIAN},
    /* none          */ {},
};

/// What Kumbo and Kelvex can read.
constexpr tagLANGUAGES kMultiFontLanguages[] = {
    LANG_ENGLISH, LANG_GERMAN,     LANG_FRENCH,  LANG_DUTCH,   LANG_NORWEGIAN, LANG_SWEDISH,   LANG_FINNISH,
    LANG_DANISH,  LANG_PORTUGUESE, LANG_SPANISH, LANG_ITALIAN, LANG_POLISH,    LANG_HUNGARIAN, LANG_BRAZILIAN};

/// What is left of the client's enumerations.
std::span<const tagRECOGNITIONMODULE> enginesToCome;
// Null until `OcrGetFirstFM` finds a module object; the position within its filling methods is
// kept by the object itself.
OModule* enumeratedModule = nullptr;

// The unused tail of a row holds RM_AUTO, so the span ends at the first one: the row for 9 pins
// yields 2 of its 5 places. A method outside the table gives an empty span instead of an index out
// of range.
std::span<const tagRECOGNITIONMODULE> CandidatesOf(tagFILLINGMETHOD method) {
    if (method < 0 || method >= FM_COUNT) return {};
    return {kCandidates[method].begin(), std::ranges::find(kCandidates[method], RM_AUTO)};
}

// Relies on the order of the row. For 9 pins, Kumbo is returned only if the dot-matrix module has
// not started.
tagRECOGNITIONMODULE FirstAvailable(tagFILLINGMETHOD method) {
    const auto candidates = CandidatesOf(method);
    const auto found = std::ranges::find_if(candidates, ModuleAvailable);
    return found == candidates.end() ? RM_NONE : *found;
}

// The codes are zeroed first, so a getter that writes nothing counts as having no characters.
bool HasCharacters(tagTAVERR (*get)(int size, WCHAR* codes)) {
    WCHAR codes[16] = {};
    get(sizeof codes, codes);
    return codes[0] != 0;
}

/// Whether Kumbo and Kelvex can keep to the filter.
bool IsOpenFilter(int filter) {
    // The numbers filter is open only as long as no extra characters have been enabled for it.
    if (filter == FILTER_NUMBERS_PLUS) return !HasCharacters(ChrGetEnabledplus);
    return filter == FILTER_DIGITS || filter == FILTER_LETTERS || filter == FILTER_ALL;
}

// A zone that is not to be read lacks nothing. One whose module is still RM_AUTO or RM_NONE does
// count as lacking, since neither is ever available.
bool LacksModule(const CZone& zone) {
    if (zone.fm == FM_NONE) return false;
    // `ModuleAvailable` accepts any plug-in number, so a plug-in has to be looked up among the
    // registered ones here.
    return zone.rm > RM_NONE ? !FindPlugIn(OcrData().ocrPlugIns, zone.rm) : !ModuleAvailable(zone.rm);
}

/// The engines that a zone needs: those of its vote, or, when no engine at all was left to choose, any of its filling
/// method's own.
std::vector<tagRECOGNITIONMODULE> ModulesBehind(const CZone& zone) {
    if (zone.rm == RM_VOTE_2) return {RM_CORE, RM_KUMBO};
    if (zone.rm == RM_VOTE_3) return {RM_CORE, RM_KUMBO, RM_KELVEX};
    if (zone.rm != RM_NONE) return {zone.rm};
    std::vector<tagRECOGNITIONMODULE> engines;
    for (const tagRECOGNITIONMODULE module : CandidatesOf(static_cast<tagFILLINGMETHOD>(zone.fm))) {
        // A vote is no engine of its own, and the engines behind it stand in the same row.
        if (module == RM_VOTE_2 || module == RM_VOTE_3) continue;
        engines.push_back(module);
    }
    return engines;
}

// A zone of any filling method but machine print counts here, FM_NONE excepted. A machine-print
// zone counts only if its filter is not open.
bool NeedsCore(const tagZONE& zone) {
    return zone.fm < FM_NONE && (zone.fm != FM_MACHINE_PRINT || !IsOpenFilter(zone.filter));
}

struct LanguageFit {
    bool allKnown = true;
    bool preferKelvex = false;
};

LanguageFit FitOfLanguages() {
    int32_t enabled[LANG_COUNT] = {};
    ChrGetLanguages(enabled);
    LanguageFit fit;
    for (int language = 0; language < LANG_COUNT; ++language) {
        if (!enabled[language]) continue;
        if (std::ranges::count(kMultiFontLanguages, language) > 0) {
            fit.preferKelvex = language == LANG_POLISH;
        } else {
            // One enabled language outside the list is enough to rule out Kumbo and Kelvex for the
            // whole choice.
            fit.allKnown = false;
        }
    }
    return fit;
}

// Does not ask whether the engine has started. A forced engine that is absent is found later, by
// `ZonesLackModule`.
tagRECOGNITIONMODULE EngineOfMode(int mode) {
    if (mode == TAV_ENGINE_CORE) return RM_CORE;
    if (mode == TAV_ENGINE_KUMBO) return RM_KUMBO;
    return mode == TAV_ENGINE_KELVEX ? RM_KELVEX : RM_NONE;
}

/// The first handprint engine is the better one for numbers, the second for all else.
tagRECOGNITIONMODULE HandprintEngine(tagCHR_FILTER filter) {
    const bool numeric = filter == FILTER_DIGITS || filter == FILTER_NUMBERS_PLUS;
    // Either engine stands in for the other: a numeric filter gets the second one if the first has
    // not started, and any other filter gets the first if the second has not.
    return !numeric && ModuleAvailable(RM_HANDPRINT_2) ? RM_HANDPRINT_2 : FirstAvailable(FM_HANDPRINT);
}

// `preferKelvex` is written only on the ways through `ChooseMultiFontEngine`, so a caller must
// initialise its variable.
tagRECOGNITIONMODULE ChooseEngine(tagFILLINGMETHOD method, tagCHR_FILTER filter, const CImage* image,
                                  BYTE* preferKelvex) {
    const int mode = OcrData().engineMode;
    switch (method) {
        case FM_MACHINE_PRINT:
            return mode == TAV_ENGINE_AUTO ? ChooseMultiFontEngine(image, preferKelvex) : EngineOfMode(mode);
        case FM_DOT_MATRIX_9:
            if (mode == TAV_ENGINE_AUTO) return FirstAvailable(method);
            // Kelvex has no part in dot-matrix print, so its mode falls to Kumbo here and for 24
            // pins.
            return mode == TAV_ENGINE_CORE ? RM_DOT_MATRIX : RM_KUMBO;
        case FM_DOT_MATRIX_24:
            if (mode == TAV_ENGINE_AUTO) return ChooseMultiFontEngine(image, preferKelvex);
            return mode == TAV_ENGINE_CORE ? RM_CORE : RM_KUMBO;
        case FM_HANDPRINT:
            return HandprintEngine(filter);
        default:
            return FirstAvailable(method);
    }
}

}  // namespace

// The bounds keep RM_AUTO, RM_NONE and negative values away from `kRows`, which ends before
// RM_NONE.
bool tav::ModuleAvailable(tagRECOGNITIONMODULE module) {
    return module > RM_NONE || (module > RM_AUTO && module < RM_NONE && IsModuleStarted(kRows[module]));
}

// Settles first whether Kumbo and Kelvex may take part at all, then which of the engines have
// started. With all three it is the vote of three, with Core and Kumbo the vote of two.
tagRECOGNITIONMODULE tav::ChooseMultiFontEngine(const CImage* image, BYTE* preferKelvex) {
    const LanguageFit languages = FitOfLanguages();
    if (preferKelvex) *preferKelvex = languages.preferKelvex;
    // One reason is enough: a language outside the list, extra language characters, a default
    // filter that is not open, or a zone that needs Core. A null image leaves the zones out of it.
    const bool onlyCoreFits = !languages.allKnown || HasCharacters(ChrGetLanguagesplus) ||
                              !IsOpenFilter(DefaultFilter()) ||
                              (image && std::ranges::any_of(image->Zones(), NeedsCore));
    const bool kumbo = !onlyCoreFits && ModuleAvailable(RM_KUMBO);
    const bool kelvex = !onlyCoreFits && ModuleAvailable(RM_KELVEX);
    // Without Core there is no vote, and Kelvex goes before Kumbo. If only Core would fit, both
    // flags are false and the result is RM_NONE.
    if (!ModuleAvailable(RM_CORE)) return kelvex ? RM_KELVEX : kumbo ? RM_KUMBO : RM_NONE;
    // Kelvex joins only a vote that Kumbo is in, so Core and Kelvex without Kumbo give Core alone.
    if (!kumbo) return RM_CORE;
    return kelvex ? RM_VOTE_3 : RM_VOTE_2;
}

bool tav::ZonesLackModule(const CImage& image) { return std::ranges::any_of(image.Zones(), LacksModule); }

// Reports on the first lacking zone only. Its modules are traced back to their files, and engines
// that have started are passed over: a vote of two with Core running names just the file of Kumbo.
ZoneLack tav::WhatZonesLack(const CImage& image) {
    const auto zone = std::ranges::find_if(image.Zones(), LacksModule);
    if (zone == image.Zones().end()) return {};
    if (zone->rm > RM_NONE) return {"the plug-in " + std::to_string(zone->rm) + " is not registered"};
    std::vector<std::string> files;
    bool lackedMemory = false;
    for (const tagRECOGNITIONMODULE module : ModulesBehind(*zone)) {
        const OModule* object = ModuleAvailable(module) ? nullptr : ModuleObjectOf(module);
        if (!object) continue;
        lackedMemory = lackedMemory || object->LackedMemory();
        // Several modules may come from one file, which should be named once.
        if (std::ranges::find(files, object->FileName()) == files.end()) files.push_back(object->FileName());
    }
    if (files.empty()) return {"no module reads zones of filling method " + std::to_string(zone->fm)};
    // Shortage of memory is reported ahead of absence, as soon as one of the modules met with it.
    if (lackedMemory) return {"there is not enough memory to load " + ListedWithOr(files), true};
    return {files.size() == 1 ? ModuleAbsence(files.front())
                              : ListedWithOr(files) + " is not installed in " + HomeFolder()};
}

// Asian mode overrides even a zone's own module. A null handle asks for machine print with all
// characters and no zones, whereas a bad handle or index gives RM_NONE.
tagRECOGNITIONMODULE OcrGetZoneEngine(HIMG handle, int index, BYTE* preferKelvex) {
    if (InAsianMode()) return RM_ASIAN;
    if (!handle) return ChooseEngine(FM_MACHINE_PRINT, FILTER_ALL, nullptr, preferKelvex);
    const CImage* image = CImage::CheckHandle(handle);
    if (!image || index < 0 || index >= image->ZoneCount()) return RM_NONE;
    const CZone& zone = image->Zone(index);
    return zone.rm != RM_AUTO ? zone.rm : ChooseEngine(zone.fm, zone.filter, image, preferKelvex);
}

// Lists what could read the method, whether started or not. For 9 pins the calls yield
// RM_DOT_MATRIX, RM_KUMBO and then RM_NONE.
tagRECOGNITIONMODULE OcrGetFirstEngine(tagFILLINGMETHOD method) {
    enginesToCome = CandidatesOf(method);
    // No module of its own reads the default filling method or FM_NONE: the zone's engine is chosen for it.
    if (enginesToCome.empty()) return method >= 0 && method < FM_COUNT ? RM_AUTO : RM_NONE;
    return OcrGetNextEngine();
}

tagRECOGNITIONMODULE OcrGetNextEngine() {
    if (enginesToCome.empty()) return RM_NONE;
    // The exchange moves the shared span on by one and returns the old one, whose front is the
    // answer. Both steps need a span that is not empty.
    return std::exchange(enginesToCome, enginesToCome.subspan(1)).front();
}

// FM_COUNT ends the enumeration. An unknown module clears the pointer, so that `OcrGetNextFM` does
// not go on with the previous one.
tagFILLINGMETHOD OcrGetFirstFM(tagRECOGNITIONMODULE module) {
    enumeratedModule = ModuleObjectOf(module);
    return enumeratedModule ? enumeratedModule->GetFirstFM() : FM_COUNT;
}

tagFILLINGMETHOD OcrGetNextFM() { return enumeratedModule ? enumeratedModule->GetNextFM() : FM_COUNT; }

// The filter matters for handprint alone, where FILTER_DEFAULT is first replaced by the current
// default filter.
BOOL OcrGetOcrCapability(tagFILLINGMETHOD method, tagCHR_FILTER filter) {
    switch (method) {
        case FM_MACHINE_PRINT:
            return ModuleAvailable(RM_CORE) || ModuleAvailable(RM_KUMBO) || ModuleAvailable(RM_KELVEX);
        case FM_DOT_MATRIX_9:
            return ModuleAvailable(RM_KUMBO) || ModuleAvailable(RM_DOT_MATRIX);
        case FM_BARCODE:
            return ModuleAvailable(RM_BARCODE);
        case FM_OMR:
            return ModuleAvailable(RM_OMR);
        case FM_HANDPRINT:
            return ModuleAvailable(RM_HANDPRINT) &&
                   (filter == FILTER_DEFAULT ? DefaultFilter() : filter) == FILTER_NUMBERS_PLUS;
        default:
            return 0;
    }
}

BOOL OcrCanVote(HIMG image) {
    if (OcrData().defaultFillingMethod != FM_MACHINE_PRINT || DefaultFilter() == FILTER_NUMBERS_PLUS) return 0;
    return ChooseMultiFontEngine(image ? CImage::CheckHandle(image) : nullptr, nullptr) == RM_KUMBO;
}
