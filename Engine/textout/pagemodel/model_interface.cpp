/*
 * Entry points that sort a page's letters, append the page to a text-model file and read a page
 * back. AtmSort, AtmConvert and AtmReadAtm do their work inside TextResultOf, so that failures
 * thrown by the helpers come back as a tagTAVERR. The first two need a preceding AtmInit or
 * AtmReset and an image with zones; AtmReadAtm goes through StartedTxtIO instead and does not look
 * at modelStarted. New letters reach the image through ReplaceLetters, as the last step.
 */
#include <tav/diagnostics.h>
#include <tav/text_model.h>

#include <algorithm>
#include <tav/image.hpp>

#include "platform/file.h"
#include "platform/trace.h"
#include "textout/formats/txt_io.h"
#include "textout/pagemodel/letter_sorting.h"
#include "textout/pagemodel/model_file.h"
#include "textout/stream/text_failure.h"

namespace tav {
namespace {

bool modelStarted = false;

CImage& ImageOf(HIMG handle) {
    // A null handle is reported as a bad argument, an unknown one as a bad handle.
    if (!handle) FailText(TAV_ERR_TXT_ARGUMENT);
    CImage* image = CImage::CheckHandle(handle);
    if (!image) FailText(TAV_ERR_IMG_HANDLE);
    return *image;
}

CImage& ZonedPageOf(HIMG handle) {
    if (!modelStarted) FailText(TAV_ERR_TXT_NOT_STARTED);
    CImage& image = ImageOf(handle);
    if (image.ZoneCount() == 0) FailText(TAV_ERR_TXT_ARGUMENT);
    return image;
}

/// The file states lengths in twips, which need the resolution.
CImage& MeasurablePageOf(HIMG handle) {
    CImage& image = ZonedPageOf(handle);
    if (image.XResolution() < 1) FailText(TAV_ERR_TXT_ARGUMENT);
    return image;
}

void ReplaceLetters(CImage& image, std::span<const tagLETTER> letters, const char* nameInError) {
    // The block stays attached to the image after this call, so it cannot be a local vector. It is
    // allocated and filled before Attach, and a failed allocation leaves the image with its former
    // letters.
    auto* copy = static_cast<tagLETTER*>(TavDiagAlloc(TAV_MEM_DEFAULT, letters.size_bytes()));
    if (!copy) FailText(TAV_ERR_MEMORY, nameInError, static_cast<int>(letters.size_bytes()));
    std::ranges::copy(letters, copy);
    image.Attach(copy, static_cast<LONG>(letters.size()));
}

void SortLetters(CImage& image) {
    const std::span<const tagLETTER> asRead = image.Letters();
    TraceDetail("pChars = %p, nChars = %zu, hImg = %p, nZones = %d\n", asRead.data(), asRead.size(), image.Handle(),
                image.ZoneCount());
    // A missing array is an error, while an array without letters is a success with nothing to do.
    // It must not go on to the sorting, which looks at the last letter.
    if (!asRead.data()) FailText(TAV_ERR_TXT_ARGUMENT);
    if (asRead.empty()) return TraceDetail("nChars == 0\n");

    AtmIO model(image);
    std::vector<tagLETTER> letters(asRead.begin(), asRead.end());
    std::vector<tagLETTER> sorted(letters.size());
    SortIntoReadingOrder(model, letters, sorted);
    // Needs the sorted letters, because it finds the windows by the zone ends that sorting has
    // marked.
    BoldIgazit(sorted.data(), static_cast<int>(sorted.size()));
    ReplaceLetters(image, sorted, "Chars");
}

}  // namespace
}  // namespace tav

using namespace tav;

int AtmGetVer() {
    api_trace_set_module_file("ATMTXT.!");
    TraceDetail("AtmGetVer() = %d, built %s\n", TAV_VERSION, TavGetIntVer(nullptr));
    return TAV_VERSION;
}

tagTAVERR AtmInit() {
    modelStarted = true;
    TraceDetail("AtmInit() = %04X\n", TAV_OK);
    return TAV_OK;
}

tagTAVERR AtmReset() {
    modelStarted = true;
    return TAV_OK;
}

tagTAVERR AtmQuit() {
    TxtBlock().converter.Release();
    modelStarted = false;
    return TAV_OK;
}

tagTAVERR AtmSort(HIMG image) {
    TraceDetail("AtmSort(%p) = ????\n", image);
    const tagTAVERR result = TextResultOf([&] { SortLetters(ZonedPageOf(image)); });
    TraceDetail("AtmSort(%p) = %04X\n", image, result);
    return result;
}

tagTAVERR AtmConvert(HIMG image, const char* fileName, WORD reserved) {
    TraceDetail("AtmConvert(%p, \"%s\", %04X) = ????\n", image, api_trace_str(fileName), reserved);
    const tagTAVERR result = TextResultOf([&] {
        CImage& page = MeasurablePageOf(image);
        if (!fileName) FailText(TAV_ERR_TXT_ARGUMENT);
        AppendPage(page, fileName);
    });
    TraceDetail("AtmConvert(%p, \"%s\", %04X) = %04X\n", image, api_trace_str(fileName), reserved, result);
    return result;
}

tagTAVERR AtmReadAtm(const char* fileName, int page, HIMG image) {
    const tagTAVERR result = TextResultOf([&] {
        StartedTxtIO();
        if (!fileName) FailText(TAV_ERR_TXT_ARGUMENT);
        CImage& target = ImageOf(image);
        RequireSuccess(RefuseWhatIsNoFile(fileName, TAV_ERR_FILE_OPEN));
        const std::vector<tagLETTER> letters = ATM2Letter(fileName, page);
        // A page number past the end of the file, counted from 0, also ends here, and the image
        // keeps its letters.
        if (letters.empty()) FailText(TAV_WARN_NO_TEXT);
        ReplaceLetters(target, letters, "Letter cloud");
    });
    TraceDetail("AtmReadAtm(\"%s\", %d, %p) = %04X\n", api_trace_str(fileName), page, image, result);
    return result;
}
