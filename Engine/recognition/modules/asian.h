// OAsian: the module that zones and reads Japanese, Chinese and Korean pages, and writes their text itself.
#pragma once

#include "recognition/modules/module_object.h"

namespace tav {

class OAsian : public OModule {
public:
    struct Settings {
        int language;
        BOOL fullCharacterSet;
        int outputFormat;
        BOOL detailedXml;
        BOOL verticalPunctuation;
    };

    OAsian();

    /// Delivers no letters. A fault gives TAV_ERR_EXCEPTION, a failed allocation TAV_ERR_MEMORY.
    tagTAVERR Recognize(CImage& image, STATISTIC& statistics, TAV_LETTER_CALLBACK deliver) override;
    void DefaultSettings() override;

    /// These three answer TAV_ERR_NOT_AVAILABLE without the module.
    tagTAVERR Decomp(HIMG image, const RECT* rect);
    tagTAVERR Analyse(HIMG image, int* slope, int* rotation);
    tagTAVERR ProcessPages(TAV_VALUE first, TAV_VALUE second, TAV_VALUE third);

    /// The file that the module is to write; null for none.
    void SetFileName(const char* name);

    Settings settings{};
    bool clientFlag = false;

private:
    static constexpr int kFileNameSize = 512;

    struct Entries : EntryTable {
        TAV_ENTRY(AsianInit);
        TAV_ENTRY(AsianRec);
        TAV_ENTRY(AsianQuit);
        TAV_ENTRY(AsianDecomp);
        TAV_ENTRY(AsianSetDef);
        TAV_ENTRY(AsianSetCallBack);
        TAV_ENTRY(AsianSetSettings);
        TAV_ENTRY(AsianGetSettings);
        TAV_ENTRY(AsianImgAnalyse);
        TAV_ENTRY(AsianProcessPages);
    };

    tagTAVERR Start() override;
    void Quit() override { api_.AsianQuit(); }
    void VisitSettings(SettingsVisitor& visitor) override;
    void HandOverSettings();

    Entries api_;
    char fileName_[kFileNameSize] = "";
};

}  // namespace tav
