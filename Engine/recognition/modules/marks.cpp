/*
 * Sends three settings to the mark engine before each reading and leaves the reading itself to
 * OModule::Recognize. The settings are plain members with fixed defaults, which clients change by
 * key through VisitSettings.
 */
#include "recognition/modules/marks.h"

namespace tav {
namespace {

constexpr SettingName kFrameNames[] = {{OMR_FRAME_AUTO, "Auto"}, {OMR_FRAME_YES, "Yes"}, {OMR_FRAME_NO, "No"}};
constexpr SettingName kSensitivityNames[] = {
    {OMR_SENSE_NORMAL, "Normal"}, {OMR_SENSE_LOW, "Low"}, {OMR_SENSE_LOWER, "Lower"}, {OMR_SENSE_LOWEST, "Lowest"}};

}  // namespace

OOmr::OOmr()
    : OModule({.fileName = "OMR.DLL", .row = TAV_MODULE_OMR, .methods = {FM_OMR}, .parametersKey = kKeyOmrParams},
              &api_) {}

tagTAVERR OOmr::Recognize(CImage& image, STATISTIC& statistics, TAV_LETTER_CALLBACK deliver) {
    if (!IsReady()) return NotReady();
    // Sent every time, because a reloaded engine has lost the values of the last reading.
    api_.OmrSetCorrection(fill);
    api_.OmrSetFrame(frame);
    api_.OmrSetSensit(sensitivity);
    return OModule::Recognize(image, statistics, deliver);
}

// These values must match the initial ones in the class.
void OOmr::DefaultSettings() {
    fill = 0;
    frame = OMR_FRAME_AUTO;
    sensitivity = OMR_SENSE_NORMAL;
}

void OOmr::VisitSettings(SettingsVisitor& visitor) {
    visitor.Flag(kKeyOmrFill, fill);
    visitor.Named(kKeyOmrFrame, frame, kFrameNames);
    visitor.Named(kKeyOmrSensitivity, sensitivity, kSensitivityNames);
}

}  // namespace tav
