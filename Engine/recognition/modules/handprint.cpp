/*
 * Drives the two handprint engines. At each start they are asked for their own defaults, which are
 * kept apart from the settings in use. Before each reading the current settings and the check
 * handle are sent to the engine, and then OModule::Recognize does the reading. VisitSettings ties
 * each setting key to its member, for both reading and changing settings by name.
 */
#include "recognition/modules/handprint.h"

#include "recognition/manager/ocr_data.h"

namespace tav {
namespace {

// The engine gets this block by pointer and reads it by position, so a member added or padded
// differently would shift what it sees.
static_assert(sizeof(ICR2PLUS) == 20 && offsetof(ICR2PLUS, lineSpace) == 10);

constexpr SettingName kMethodNames[] = {{HNR_NORMAL, "Normal"}, {HNR_SAFE, "Safe"}};
constexpr SettingName kDatabaseNames[] = {{HNR_EURO, "Euro"}, {HNR_USA, "USA"}};
constexpr SettingName kSpacingNames[] = {{0, "Self Detection"}, {1, "Proportional"}, {2, "Equidistant"}};
constexpr SettingName kContextNames[] = {{0, "Line Context"}, {1, "No Context"}, {2, "Hard Context"}};
constexpr SettingName kLinesNames[] = {{0, "Multi Lines"}, {1, "One Line"}, {2, "One Char"}};
constexpr SettingName kAccuracyNames[] = {
    {ACCURACY_POOR, "Poor"}, {ACCURACY_FIRM, "Firm"}, {ACCURACY_DEPENDS, "Depend On"}};

}  // namespace

OIcr::OIcr()
    : OModule({.fileName = "ICR.DLL",
               .row = TAV_MODULE_HANDPRINT,
               .methods = {FM_HANDPRINT},
               .parametersKey = kKeyHandprintParams},
              &api_) {}

// Fills only defaults_; `settings` changes when DefaultSettings copies them over. The engine is
// reset to its defaults before they are read, and version_ is set here because OModule::Use asks
// for the version right after Start.
tagTAVERR OIcr::Start() {
    if (const tagTAVERR result = api_.ICRInit()) return result;
    api_.ICRGetVer(&version_);
    api_.ICRDefaultSettings();
    api_.ICRGetParam(&defaults_.boxes);
    api_.ICRGetMethod(&defaults_.method);
    api_.ICRGetSpaceValid(&defaults_.spaces);
    api_.ICRGetDatabase(&defaults_.database);
    return TAV_OK;
}

tagTAVERR OIcr::Recognize(CImage& image, STATISTIC& statistics, TAV_LETTER_CALLBACK deliver) {
    if (!IsReady()) return NotReady();
    const RMTRADEOFF tradeOff = OcrData().tradeOff;
    // The trade-off decides the method and replaces whatever was set by key: TRADEOFF_BALANCED
    // gives HNR_SAFE even after the setting "Normal".
    settings.method = tradeOff == TRADEOFF_ACCURATE || tradeOff == TRADEOFF_BALANCED ? HNR_SAFE : HNR_NORMAL;
    // Everything is sent again for each reading, since an engine that has been reloaded in between
    // knows only its own defaults.
    api_.ICRSetMethod(settings.method);
    api_.ICRSetParam(&settings.boxes);
    api_.ICRSetSpaceValid(settings.spaces);
    api_.ICRSetDatabase(settings.database);
    api_.ICRSetHCHK(OcrData().checkHandle);
    return OModule::Recognize(image, statistics, deliver);
}

void OIcr::VisitSettings(SettingsVisitor& visitor) {
    visitor.Number(kKeyIcrBoxHeight, settings.boxes.box_height);
    visitor.Number(kKeyIcrBoxWidth, settings.boxes.box_width);
    visitor.Number(kKeyIcrBoxSpace, settings.boxes.box_space);
    visitor.Named(kKeyIcrMethod, settings.method, kMethodNames);
    visitor.Flag(kKeyIcrSpaces, settings.spaces);
    visitor.Named(kKeyIcrDatabase, settings.database, kDatabaseNames);
}

OIcr2::OIcr2()
    : OModule({.fileName = "ICR2.DLL",
               .row = TAV_MODULE_HANDPRINT_2,
               .methods = {FM_HANDPRINT},
               .parametersKey = kKeyHandprint2Params,
               .resident = true},
              &api_) {}

tagTAVERR OIcr2::Start() {
    if (const tagTAVERR result = api_.ICRInit2()) return result;
    api_.ICRGetVer2(&version_);
    // No call here reads knowledgeBase, so its default stays the 0 that defaults_ was created
    // with.
    api_.ICRGetParams2(&defaults_.block, &defaults_.accuracy, &defaults_.confidence);
    api_.GetICR2SR(&defaults_.spaceR);
    return TAV_OK;
}

tagTAVERR OIcr2::Recognize(CImage& image, STATISTIC& statistics, TAV_LETTER_CALLBACK deliver) {
    if (!IsReady()) return NotReady();
    api_.ICRSetParams2(&settings.block, settings.accuracy, settings.confidence);
    // This one goes to the engine apart from the block, as do the check handle and spaceR.
    api_.SetLoadICR2KnwlgBsParam(settings.knowledgeBase);
    api_.SetICR2SR(settings.spaceR);
    api_.SetICR2HCHK(OcrData().checkHandle);
    return OModule::Recognize(image, statistics, deliver);
}

void OIcr2::VisitSettings(SettingsVisitor& visitor) {
    ICR2PLUS& block = settings.block;
    // Both switches are single bits of block.flags, so each is visited through its own mask.
    visitor.Bits(kKeyNoiseReduction, block.flags, ICR2_NOISE_REDUCTION, kAsFlag);
    visitor.Bits(kKeyLineSlopeCorrection, block.flags, ICR2_SLOPE_CORRECTION, kAsFlag);
    // The three modes share block.modes. The shifted mask picks the field of one mode, and the
    // name tables number the choices 0 to 2 as they are before the shift.
    visitor.Bits(kKeyCharacterSpaces, block.modes, ICR2_MODE_MAX << ICR2_SPACING_SHIFT, {.names = kSpacingNames});
    visitor.Bits(kKeyLineContext, block.modes, ICR2_MODE_MAX << ICR2_CONTEXT_SHIFT, {.names = kContextNames});
    visitor.Bits(kKeyLineNumbers, block.modes, ICR2_MODE_MAX << ICR2_LINES_SHIFT, {.names = kLinesNames});
    visitor.Flag(kKeyLoadParamFile, block.loadParamFile);
    visitor.Number(kKeyLineSpace, block.lineSpace);
    visitor.Number(kKeyBaseLine, block.baseLine);
    visitor.Number(kKeySpaceMinimum, block.spaceMinimum);
    visitor.Number(kKeySpaceMaximum, block.spaceMaximum);
    visitor.Number(kKeyZoneSlope, block.zoneSlope);
    visitor.Named(kKeyAccuracy, settings.accuracy, kAccuracyNames);
    visitor.Number(kKeyConfidence, settings.confidence);
    visitor.Flag(kKeySpaceR, settings.spaceR);
}

}  // namespace tav
