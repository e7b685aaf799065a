// The families of the library itself that the manager starts and stops like modules. They read no zone, and nothing is
// loaded for them: their functions are called directly. Spelling has a file of its own.
#pragma once

#include <tav/vote_routes.h>

#include <array>

#include "recognition/letters/letter_buffer.h"
#include "recognition/modules/module_object.h"

namespace tav {

/// The page decomposition.
class ODecomp : public OModule {
public:
    ODecomp();

    void DefaultSettings() override { forceSingleColumn = 0; }

    BOOL forceSingleColumn = 0;

private:
    tagTAVERR Start() override;
    int Version() override;
    void Quit() override;
    void VisitSettings(SettingsVisitor& visitor) override { visitor.Flag(kKeyForceSingleColumn, forceSingleColumn); }
};

/// The page text model and the text output. OcrInit starts both, since each has a row of its own.
class OAtmTxt : public OModule {
public:
    OAtmTxt();

private:
    void Quit() override;
};

/// The vote, which needs Kumbo and Core.
class OVoter : public OModule {
public:
    OVoter();

    tagTAVERR Use() override;

    /// The letters of the engine that runs, and those of Kelvex while it runs beside Kumbo.
    LetterBuffer collected;
    LetterBuffer collectedBeside;
    /// Whose progress is being reported.
    tagRECOGNITIONMODULE route = RM_VOTE_3;
    tagRECOGNITIONMODULE runningEngine = RM_KUMBO;

    std::array<std::vector<int32_t>, TAV_VOTE_LIST_COUNT> lists;

private:
    tagTAVERR Start() override;
    void Quit() override;
};

}  // namespace tav
