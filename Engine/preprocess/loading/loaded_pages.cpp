#include "preprocess/loading/loaded_pages.h"

#include <tav/imagefile.h>

#include <string>

#include "platform/file.h"

namespace tav {

void SetOrigin(CImage& image, const char* path, int page) {
    const BYTE quarterTurns = image.GetRotation(), bookSide = image.GetBookSide(), cameraDpi = image.GetCameraDPI();
    const int slope = image.GetSlope();
    const bool inverted = image.GetInversion(), faxCorrected = image.GetFaxCorrection();

    image.SetPathName(path, page);
    image.AdjustRotation(quarterTurns);
    image.AdjustSlope(slope);
    image.SetBookSide(bookSide);
    image.SetCameraDPI(cameraDpi);
    image.SetInversion(inverted);
    if (faxCorrected) image.SetFaxCorrection();
}

void SaveDebugCopy(CImage& image, std::string_view folder, std::string_view name, IMF_FORMAT format) {
    if (folder.empty()) return;
    const std::string path = std::string(folder).append(folder.ends_with('/') ? "" : "/").append(name);
    // This also takes away a symbolic link of that name, which would lead the file elsewhere.
    RemoveFile(path);
    // Saving the image itself would give it a new origin.
    if (const ImagePtr copy = CopyOf(image)) ImfSave(path.c_str(), format, copy->Handle(), /*append=*/false);
}

}  // namespace tav
