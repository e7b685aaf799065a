// OIcr and OIcr2: the two engines for handprint. Their default settings are the engines' own, read at every start.
#pragma once

#include "recognition/modules/module_object.h"

namespace tav {

// A change to `settings` reaches the engine at the next Recognize, not at once. The method is the
// exception: Recognize derives it from the trade-off.
class OIcr : public OModule {
public:
    struct Settings {
        HNR_BOXDATA boxes;
        HNR_METHOD method;
        BOOL spaces;
        HNR_STYLE database;
    };

    OIcr();

    tagTAVERR Recognize(CImage& image, STATISTIC& statistics, TAV_LETTER_CALLBACK deliver) override;
    // Copies what the engine reported at its last start; before the first start this is all zeros.
    void DefaultSettings() override { settings = defaults_; }

    Settings settings{};

private:
    // All of these are required, so a library that lacks one of them leaves the whole table
    // unbound.
    struct Entries : EntryTable {
        TAV_ENTRY(ICRGetVer);
        TAV_ENTRY(ICRInit);
        TAV_ENTRY(ICRQuit);
        TAV_ENTRY(ICRRecognize);
        TAV_ENTRY(ICRSetCallback);
        TAV_ENTRY(ICRSetParam);
        TAV_ENTRY(ICRGetParam);
        TAV_ENTRY(ICRSetMethod);
        TAV_ENTRY(ICRGetMethod);
        TAV_ENTRY(ICRSetSpaceValid);
        TAV_ENTRY(ICRGetSpaceValid);
        TAV_ENTRY(ICRDefaultSettings);
        TAV_ENTRY(ICRSetDatabase);
        TAV_ENTRY(ICRGetDatabase);
        TAV_ENTRY(ICRSetHCHK);
    };

    tagTAVERR Start() override;
    // Start has already stored the number, since this engine gives it through a pointer.
    int Version() override { return version_; }
    void Quit() override { api_.ICRQuit(); }
    RecognitionEntries Engine() const override { return {api_.ICRSetCallback, api_.ICRRecognize}; }
    void VisitSettings(SettingsVisitor& visitor) override;

    Entries api_;
    int version_ = 0;
    // Written by Start alone, so that changes to `settings` never alter the defaults.
    Settings defaults_{};
};

// Works like OIcr, but most of its settings travel in one block, and it stays loaded after Unuse
// because it is resident.
class OIcr2 : public OModule {
public:
    struct Settings {
        ICR2PLUS block;
        ACCURACY accuracy;
        BYTE confidence;
        int spaceR;
        // Has no setting key in VisitSettings, so it changes only through direct access to
        // `settings`.
        int knowledgeBase;
    };

    OIcr2();

    tagTAVERR Recognize(CImage& image, STATISTIC& statistics, TAV_LETTER_CALLBACK deliver) override;
    void DefaultSettings() override { settings = defaults_; }

    Settings settings{};

private:
    struct Entries : EntryTable {
        TAV_ENTRY(ICRRecognize2);
        TAV_ENTRY(ICRSetCallback2);
        TAV_ENTRY(ICRInit2);
        TAV_ENTRY(ICRGetVer2);
        TAV_ENTRY(ICRQuit2);
        TAV_ENTRY(ICRTTSet2);
        TAV_ENTRY(ICRSetParams2);
        TAV_ENTRY(ICRGetParams2);
        TAV_ENTRY(SetLoadICR2KnwlgBsParam);
        TAV_ENTRY(SetICR2SR);
        TAV_ENTRY(GetICR2SR);
        TAV_ENTRY(SetICR2HCHK);
    };

    tagTAVERR Start() override;
    int Version() override { return version_; }
    void Quit() override { api_.ICRQuit2(); }
    RecognitionEntries Engine() const override { return {api_.ICRSetCallback2, api_.ICRRecognize2}; }
    void VisitSettings(SettingsVisitor& visitor) override;

    Entries api_;
    int version_ = 0;
    // Start fills these from the engine, except for knowledgeBase, which remains 0.
    Settings defaults_{};
};

}  // namespace tav
