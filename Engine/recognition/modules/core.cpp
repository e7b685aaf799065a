/*
 * Drives the machine print engine through its loaded entries. Recognize hands over all settings
 * first, then makes up to two passes over the page, one for ordinary print and one for 24-pin
 * print, because the engine's dot-matrix switch holds for a whole pass. Each pass disguises the
 * zones that it does not want and leaves the reading to the base class. Settings changed between
 * pages are kept in the object, and two of them go to a running engine at once.
 */
#include "recognition/modules/core.h"

#include <tav/core_engine.h>

#include <algorithm>

#include "platform/trace.h"
#include "recognition/letters/collection.h"
#include "recognition/manager/ocr_data.h"
#include "recognition/run/zone_snapshot.h"

namespace tav {
namespace {

/// Begins the name of a tree that is no file.
constexpr char kUnsavedTreeMark = '|';

bool IsAnyFontZone(const tagZONE& zone) {
    return zone.rm == RM_CORE && (zone.fm == FM_MACHINE_PRINT || zone.fm == FM_OCRA || zone.fm == FM_OCRB);
}

bool IsDot24Zone(const tagZONE& zone) { return zone.rm == RM_CORE && zone.fm == FM_DOT_MATRIX_24; }

int MethodFor(RMTRADEOFF tradeOff) {
    if (tradeOff == TRADEOFF_FAST) return CORE_METHOD_FAST;
    return tradeOff == TRADEOFF_BALANCED ? CORE_METHOD_BALANCED : CORE_METHOD_ACCURATE;
}

}  // namespace

OCore::OCore()
    : OModule({.fileName = "ZAN.DLL",
               .row = TAV_MODULE_CORE,
               .methods = {FM_MACHINE_PRINT, FM_DOT_MATRIX_24, FM_OCRA, FM_OCRB},
               .parametersKey = kKeyCoreParams,
               .failsWithoutEntry = true},
              &api) {}

tagTAVERR OCore::Use() {
    TraceDetail("OCore::Use\n");
    if (const tagTAVERR result = OModule::Use()) return result;
    // Start may have switched this on for its engine mode; after a successful Use it is off in
    // either case.
    api.CoreSetTextTopWindow(0);
    return TAV_OK;
}

tagTAVERR OCore::LoadFile(HDYNMODULE& handle) {
    TraceDetail("    OCore::Use load");
    if (const tagTAVERR result = OModule::LoadFile(handle)) return result;
    TraceDetail(" OK\n");
    return TAV_OK;
}

tagTAVERR OCore::Start() {
    TraceDetail("    OCore::Use Init");
    if (const tagTAVERR result = api.CoreInit(resolver, initValue)) return result;
    TraceDetail(" OK\n");
    if (OcrData().engineMode == TAV_ENGINE_TOP_WINDOW) api.CoreSetTextTopWindow(1);
    return TAV_OK;
}

int OCore::Version() {
    int version = 0;
    api.CoreGetVer(&version);
    // Only the low 16 bits count, read as a signed number: 65535 would become -1.
    return static_cast<int16_t>(version);
}

void OCore::ReadEngineDefaults() {
    api.CoreGetFaxed(&faxed);
    api.CoreGetSureText(&sureText);
    api.CoreGetTextSizes(&capitalHeight, &smallHeight);
    api.CoreGetProportional(&proportional);
}

void OCore::HandOverSettings() {
    api.CoreSetFaxed(faxed);
    api.CoreSetSureText(sureText);
    api.CoreSetTextSizes(capitalHeight, smallHeight);
    api.CoreSetProportional(proportional);
    // The result is not looked at, so a tree that fails to load does not stop the page.
    if (!userTree.empty()) Enter([this] { return api.CoreLoadTree(userTree.c_str()); });
    api.CoreSetMethode(MethodFor(OcrData().tradeOff), languageAnalysis, spellLanguage);
    // The ordinary pass comes first and needs this off; Recognize switches it on for the second
    // pass alone.
    api.CoreSetDot24(0);
    api.CoreSetHCHK(OcrData().checkHandle);
}

/// The engine reads all text zones as machine print, so the others pass for graphics meanwhile.
tagTAVERR OCore::ReadZones(bool (*isWanted)(const tagZONE&), CImage& image, STATISTIC& statistics,
                           TAV_LETTER_CALLBACK deliver) {
    // Recognize picks the zones of the second pass by their own fields, so the values overwritten
    // below must be back when this pass ends.
    const ZoneSnapshot snapshot(image);
    for (CZone& zone : image.Zones()) {
        if (isWanted(zone)) {
            zone.fm = FM_MACHINE_PRINT;
        } else {
            zone.type = ZONE_TYPE_LARGE_GRAPHICS;
        }
    }
    // This is made after the zones are changed and, being declared later, is destroyed before the
    // snapshot.
    const CharSetMarking marking(image);
    return OModule::Recognize(image, statistics, deliver);
}

tagTAVERR OCore::Recognize(CImage& image, STATISTIC& statistics, TAV_LETTER_CALLBACK deliver) {
    if (!IsReady()) return NotReady();
    HandOverSettings();
    if (image.ZoneCount() == 0) return TAV_WARN_NO_ZONES;

    if (std::ranges::any_of(image.Zones(), IsAnyFontZone)) {
        // An error in the first pass ends the page, and the 24-pin zones are then not read.
        if (const tagTAVERR result = ReadZones(IsAnyFontZone, image, statistics, deliver)) {
            TraceDetail("Core recognition error (any): %x\n", result);
            return result;
        }
    }
    if (std::ranges::none_of(image.Zones(), IsDot24Zone)) return TAV_OK;
    api.CoreSetDot24(1);
    const tagTAVERR result = ReadZones(IsDot24Zone, image, statistics, deliver);
    if (result != TAV_OK) TraceDetail("Core recognition error (dot24): %x\n", result);
    if (IsReady()) api.CoreSetDot24(0);  // a fault may have unloaded it
    return result;
}

void OCore::VisitSettings(SettingsVisitor& visitor) {
    visitor.Flag(kKeyFaxedOriginal, faxed);
    visitor.Flag(kKeySureText, sureText);
    visitor.Number(kKeyCapitalHeight, capitalHeight);
    visitor.Number(kKeySmallHeight, smallHeight);
    visitor.Number(kKeyProportional, proportional);
}

void OCore::WriteItems(SettingsWriter& writer) {
    VisitSettings(writer);
    char tree[TAV_TREE_NAME_SIZE + 1] = "";
    // The array starts as all zeros and is one longer than the size passed, so the name stays
    // terminated even if the engine fills that size.
    if (IsReady()) api.CoreGetTree(tree, TAV_TREE_NAME_SIZE);
    // A tree that exists only in the engine has no file to load later, so its name is written as
    // empty, as it is without an engine.
    if (IsReady() && tree[0] != kUnsavedTreeMark) {
        writer.Quoted(kKeyUserTree, tree);
    } else {
        writer.Raw(kKeyUserTree, "");
    }
    writer.Line("");
}

tagTAVERR OCore::ChangeSetting(SettingKey key) {
    if (key == kKeyUserTree) {
        const std::optional<std::string> tree = ReadSettingPath();
        if (!tree) return TAV_ERR_SETTING_VALUE;
        return IsReady() && !tree->empty() ? api.CoreLoadTree(tree->c_str()) : TAV_OK;
    }
    const tagTAVERR result = OModule::ChangeSetting(key);
    // Without a running engine the new value just stays in the object until a page is read.
    if (result != TAV_OK || !IsReady()) return result;
    if (key == kKeyFaxedOriginal) return api.CoreSetFaxed(faxed);
    return key == kKeySureText ? api.CoreSetSureText(sureText) : TAV_OK;
}

// The text heights and the user tree are not reset here.
void OCore::DefaultSettings() {
    spellLanguage = LANG_ANY;
    faxed = 0;
    sureText = 0;
    languageAnalysis = 1;
    proportional = -1;
}

}  // namespace tav
