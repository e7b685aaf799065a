// OBar: the barcode engine, with an optional companion for two-dimensional codes. It keeps the enabled types and the
// last type read for the 2-D barcode kit too.
#pragma once

#include <array>

#include "recognition/modules/module_object.h"

namespace tav {

using BarTypes = std::array<BAR_ENA, BAR_TYPE_COUNT>;

class OBar : public OModule {
public:
    OBar();

    tagTAVERR Use() override;
    void Release() override;
    /// It has no guard against faults.
    tagTAVERR Recognize(CImage& image, STATISTIC& statistics, TAV_LETTER_CALLBACK deliver) override;
    void DefaultSettings() override;

    BarTypes enabled{};
    BAR_TYPE lastType = BAR_EAN;

private:
    struct Entries : EntryTable {
        TAV_ENTRY(BarInit);
        TAV_ENTRY(BarQuit);
        TAV_ENTRY(BarGetVer);
        TAV_ENTRY(BarRecognize);
        TAV_ENTRY(BarSetCallback);
        TAV_ENTRY(BarSetEnabled);
        TAV_ENTRY(BarGetEnabled);
        TAV_ENTRY(BarGetLastType);
    };

    struct CompanionEntries : EntryTable {
        TAV_ENTRY(Bar2dInit);
        TAV_ENTRY(Bar2dQuit);
        TAV_ENTRY(Bar2dGetVer);
        TAV_ENTRY(Bar2dRecognize);
        TAV_ENTRY(Bar2dSetCallback);
    };

    class Companion : public OModule {
    public:
        Companion();
        CompanionEntries api;

    private:
        tagTAVERR Start() override;
        void Quit() override { api.Bar2dQuit(); }
    };

    tagTAVERR Start() override { return api_.BarInit(); }
    int Version() override { return api_.BarGetVer(); }
    void ReadEngineDefaults() override { DefaultSettings(); }
    void Quit() override { api_.BarQuit(); }
    void VisitSettings(SettingsVisitor& visitor) override;

    Entries api_;
    Companion companion_;
};

}  // namespace tav
