// The module objects, and the calls that reach any of them by its number.
#include "recognition/modules/module_objects.h"

#include <tav/recognition_settings.h>

#include <array>

#include "platform/text.h"

using namespace tav;

namespace {

// Ties a module object to its row in the module table, which is also its index in the client's
// keep-loaded array. The object is held by reference, so the loops below change the real module
// even though they bind each pair as const.
struct RowObject {
    int row;
    OModule& module;
};

/// The modules whose resident flags the keep-loaded array holds.
std::array<RowObject, 11> KeptModules() {
    ModuleObjects& all = Modules();
    return {{{TAV_MODULE_CORE, all.core},
             {TAV_MODULE_DOT_MATRIX, all.dotMatrix},
             {TAV_MODULE_BARCODE, all.barcode},
             {TAV_MODULE_OMR, all.marks},
             {TAV_MODULE_HANDPRINT, all.handprint},
             {TAV_MODULE_ZONING, all.decomposition},
             {TAV_MODULE_HANDPRINT_2, all.handprint2},
             {TAV_MODULE_BRAILLE, all.braille},
             {TAV_MODULE_KUMBO, all.kumbo},
             {TAV_MODULE_MATRIX, all.matrix},
             {TAV_MODULE_BARCODE_2D, all.barcodeKit}}};
}

}  // namespace

ModuleObjects& tav::Modules() {
    static ModuleObjects& objects = *new ModuleObjects;
    return objects;
}

OModule* tav::ModuleObjectOf(int module) {
    ModuleObjects& all = Modules();
    // The position in this array is the recognition module's number, so the order must not change.
    // Number 0 has no object, and 11 and 13 both lead to the voter.
    OModule* const byNumber[RM_NONE] = {nullptr,         &all.kumbo,     &all.core,       &all.dotMatrix, &all.barcode,
                                        &all.marks,      &all.handprint, &all.handprint2, &all.braille,   &all.matrix,
                                        &all.barcodeKit, &all.voter,     &all.kelvex,     &all.voter,     &all.asian};
    return module >= 0 && module < RM_NONE ? byNumber[module] : nullptr;
}

tagTAVERR OcrSetRMResident(int module, BOOL resident) {
    OModule* object = ModuleObjectOf(module);
    if (!object) return TAV_ERR_ARGUMENT;
    object->resident = resident;
    // This module is loaded as soon as its flag is set, to either value; for the others only the
    // flag is stored.
    if (module == RM_BARCODE_2D) object->Use();
    return TAV_OK;
}

tagTAVERR OcrGetRMResident(int module, BOOL* resident) {
    const OModule* object = ModuleObjectOf(module);
    if (!object || !resident) return TAV_ERR_ARGUMENT;
    *resident = object->resident;
    return TAV_OK;
}

tagTAVERR OcrSetEngineSpecParams(int module, const char* text, int length) {
    OModule* object = ModuleObjectOf(module);
    if (!object || (text && length < 0)) return TAV_ERR_ARGUMENT;
    // The length decides how much is taken, so the text needs no terminator. A null text clears
    // the parameters, whatever the length.
    object->parameters = text ? std::string(text, length) : std::string();
    return TAV_OK;
}

tagTAVERR OcrGetEngineSpecParams(int module, char* text, int size) {
    const OModule* object = ModuleObjectOf(module);
    if (!object || !text || size <= 0) return TAV_ERR_ARGUMENT;
    CopyTerminated(text, size, object->parameters);
    return TAV_OK;
}

// The array is indexed by module table row, not by recognition module number, and must reach the
// highest row that KeptModules lists. The second parameter is ignored.
tagTAVERR OcrSetModmanKeepDll(const BOOL* resident, int) {
    if (!resident) return TAV_ERR_ARGUMENT;
    for (const auto& [row, module] : KeptModules()) {
        // Must come before the flag is stored, or the comparison would find no change. A change in
        // either direction quits and unloads the zoning module.
        if (row == TAV_MODULE_ZONING && module.resident != resident[row]) module.Release();
        if (row != TAV_MODULE_CORE) module.resident = resident[row];
    }
    return TAV_OK;
}

tagTAVERR OcrGetModmanKeepDll(BOOL* resident, int) {
    if (!resident) return TAV_ERR_ARGUMENT;
    // Writes the rows of KeptModules only, the core's included; other elements of the client's
    // array stay as they were.
    for (const auto& [row, module] : KeptModules()) resident[row] = module.resident;
    return TAV_OK;
}
