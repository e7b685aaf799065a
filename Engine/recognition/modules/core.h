// OCore: the Core engine for machine print. The object keeps its settings, and hands them over before every page.
#pragma once

#include "recognition/modules/module_object.h"

namespace tav {

// Holds the engine's function table and the object that wraps it. Values pass between the public
// fields and the engine in both directions: ReadEngineDefaults fills some from it, and
// HandOverSettings sends them back before each page. The table is public, so an entry may be
// called from outside the class, but only while the module is ready.
struct CoreEntries : EntryTable {
    TAV_ENTRY(CoreGetVer);
    TAV_ENTRY(CoreInit);
    TAV_ENTRY(CoreQuit);
    TAV_ENTRY(CoreSetLanguage);
    TAV_ENTRY(CoreSetFaxed);
    TAV_ENTRY(CoreGetFaxed);
    TAV_ENTRY(CoreLoadTree);
    TAV_ENTRY(CoreGetTree);
    TAV_ENTRY(CoreSaveTree);
    TAV_ENTRY(CoreEmptyTree);
    TAV_ENTRY(CoreGetTreeInfo);
    TAV_ENTRY(CoreSetSureText);
    TAV_ENTRY(CoreGetSureText);
    TAV_ENTRY(CoreSetMethode);
    TAV_ENTRY(CoreGetMethode);
    TAV_ENTRY(CoreSetTextSizes);
    TAV_ENTRY(CoreGetTextSizes);
    TAV_ENTRY(CoreSetDot24);
    TAV_ENTRY(CoreSetProportional);
    TAV_ENTRY(CoreGetProportional);
    TAV_ENTRY(CoreSetTextTopWindow);
    TAV_ENTRY(CoreGetTextTopWindow);
    TAV_ENTRY(CoreGetWarning);
    TAV_ENTRY(CoreSetHCHK);
    TAV_ENTRY(CoreStartLearn);
    TAV_ENTRY(CoreLinkShape);
    TAV_ENTRY(CoreDoLearn);
    TAV_ENTRY(CoreCheckLearn);
    TAV_ENTRY(CoreSetCallback);
    TAV_ENTRY(CoreRecognize);
    TAV_ENTRY(CoreTestRecognize);
    TAV_ENTRY(CoreIsEnabled);
    TAV_ENTRY(CoreCanComposeInternal);
    TAV_ENTRY(CoreComposeInternal);
    TAV_ENTRY(CoreDecomposeInternal);
    TAV_ENTRY(CoreInternalLength);
    TAV_ENTRY(CoreSetActualImage);
    TAV_ENTRY(CoreNextARTChar);
    TAV_ENTRY(CoreGetARTChar);
    TAV_ENTRY(CoreGetARTCharBitmap);
    TAV_ENTRY(CoreSetARTChar);
    TAV_ENTRY(CoreDelARTChar);
    TAV_ENTRY(CoreAllocMem);
    TAV_ENTRY(CoreReAllocMem);
    TAV_ENTRY(CoreFreeMem);
    TAV_ENTRY(CoreLockMem);
    TAV_ENTRY(CoreUnlockMem);
    TAV_ENTRY(CoreGetusedMem);
    TAV_ENTRY(CorePutLetters);
    TAV_ENTRY(CoreCheckStart);
    TAV_ENTRY(CoreCheckChar);
    TAV_ENTRY(CoreCheckStop);
};

// Recognition goes through the base class, which gets the engine's callback setter and reader from
// Engine. The overrides add the settings and the choice of zones around that.
class OCore : public OModule {
public:
    OCore();

    tagTAVERR Use() override;
    /// Reads the zones of RM_CORE: those of ordinary print in one pass, those of a 24-pin printer in another.
    tagTAVERR Recognize(CImage& image, STATISTIC& statistics, TAV_LETTER_CALLBACK deliver) override;
    tagTAVERR ChangeSetting(SettingKey key) override;
    void DefaultSettings() override;

    CoreEntries api;

    // This and initValue are used only in Start, so a change has no effect on an engine that is
    // already running.
    TAV_RESOLVER resolver = TavGetAddr;
    WORD initValue = 0;
    // The 2-D barcode kit reads this too, and searches a faxed page as poor print.
    BOOL faxed = 0;
    BOOL sureText = 0;
    int capitalHeight = 0;
    int smallHeight = 0;
    int proportional = -1;
    // Goes to the engine together with the language analysis value and the method for the
    // trade-off, in a single call.
    int spellLanguage = LANG_ANY;
    int languageAnalysis = 1;  ///< the LA value
    // Empty means that no tree is loaded; otherwise the tree is loaded again before each page.
    std::string userTree;

private:
    tagTAVERR LoadFile(HDYNMODULE& handle) override;
    tagTAVERR Start() override;
    int Version() override;
    void ReadEngineDefaults() override;
    void Quit() override { api.CoreQuit(); }
    RecognitionEntries Engine() const override { return {api.CoreSetCallback, api.CoreRecognize}; }
    void VisitSettings(SettingsVisitor& visitor) override;
    void WriteItems(SettingsWriter& writer) override;

    void HandOverSettings();
    // The test runs once for each zone before that zone is changed, so it sees the original
    // method.
    tagTAVERR ReadZones(bool (*isWanted)(const tagZONE&), CImage& image, STATISTIC& statistics,
                        TAV_LETTER_CALLBACK deliver);
};

}  // namespace tav
