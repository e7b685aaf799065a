/*
 * Carries one collected page through a chain of in-place steps. Finish() makes a gray image first
 * if the page is kept in colour, then calls PreprocessAndBinarize(), or for a book
 * PreprocessBook(), which calls it in turn for each half that is kept. Turns and slope are found
 * on the gray image and repeated on the view by the difference, so that the two stay in register.
 * The steps share thread-wide state: the object diverts the progress callback, may switch
 * interpolation off, and puts both back at its end.
 */
#include "preprocess/loading/page_finisher.h"

#include <tav/kernel.h>
#include <tav/page_tools.h>
#include <tav/preprocess.h>

#include <algorithm>
#include <tav/color_binarise.hpp>
#include <tav/deskew.hpp>
#include <tav/inversion.hpp>
#include <tav/locked_bitmap.hpp>
#include <tav/manwin.hpp>

#include "image/binarise/line_converter.h"
#include "image/page/image_support.h"
#include "platform/trace.h"
#include "preprocess/deskew/skew_vector.h"
#include "preprocess/loading/down_sample.h"
#include "preprocess/loading/load_rules.h"
#include "preprocess/loading/pdf_page.h"
#include "preprocess/settings/image_settings.h"

namespace tav {
namespace {

constexpr int kColorDespeckleDpi = 250;
constexpr int kPercentAfterPreprocessing = 70;
constexpr DWORD kInheritedPreprocFlags = 0xFF;

/// `gutterWidth` is the width of the image in which the gutter was found.
tagTAVERR CutInTwo(CImage& spread, const BOOK_GUTTER& gutter, int gutterWidth, ImagePtr& first, ImagePtr& second) {
    // The view may differ in width from the gray image in which the gutter was found. A gutter at
    // 1200 of 2400 cuts a spread that is 1200 wide at 600. The product is taken in 64 bits, so it
    // cannot overflow before the division.
    const auto scale = [&](int x) { return static_cast<int>(int64_t{x} * spread.Width() / gutterWidth); };
    HIMG left = nullptr, right = nullptr;
    const tagTAVERR result = ImgCutInTwo(scale(gutter.x), gutter.pages, scale(gutter.contentLeft),
                                         scale(gutter.contentRight), spread.Handle(), &left, &right);
    // Both handles get an owner before the result is looked at, so a half that was made before a
    // failure is not lost.
    first = Adopt(left);
    second = Adopt(right);
    return result;
}

tagTAVERR MakeGray(CImage& color, ImagePtr& gray) {
    gray.reset(ImageNew(true));
    if (!gray) return GetImgErrorCode();
    return ConvertImage2BW(color, IMG_CONVERSION_GRAY, kEvenBrightness, 0, IMG_RESENH_AUTO, *gray, kMidGray, nullptr,
                           /*progress=*/false);
}

/// Skew detection also finds out whether the print is so small that the picture should be enlarged.
tagTAVERR MeasureCameraPicture(CImage& picture) {
    // The camera resolution must be set before the detection runs. The skew vector itself is not
    // used here; what counts is what the detection records in the picture.
    picture.SetCameraDPI(CAMERA_DPI_HIGH);
    POINT vector;
    const tagTAVERR result = ResultOf(ImageSkewDetect(&picture, IMG_ROTATE_AUTO, &vector));
    DiscardBinImage(picture);
    return result;
}

// The adjusting calls add to what the image already has, so they are given differences. The mask
// brings the turns into 0 to 3: gray 0 and recognition 3 give -3 & 3 = 1, one more quarter turn to
// come full circle.
void InheritPreprocessing(CImage& recognition, const CImage& gray) {
    recognition.AdjustSlope(gray.GetSlope() - recognition.GetSlope());
    recognition.AdjustRotation((gray.GetRotation() - recognition.GetRotation()) & 3);
    InheritFindings(recognition, gray, kInheritedPreprocFlags);
}

void ShowInDebugDisplay(CImage& image) {
    const LockedBitmap bitmap(image);
    const int width = image.Width(), height = image.Height();
    MANWIN* const window =
        bitmap ? MANWIN::create_window("OCR img", 0, 0, width, height, 0, 0, width, height, 0) : nullptr;
    if (!window) return;
    window->image(0, 0, width, height, image.LineSize(), image.BitsPerPixel(), bitmap.Bits(),
                  image.BitsPerPixel() != 1);
    window->update();
}

}  // namespace

PageFinisher::PageFinisher(const FinishRequest& request, ProgressRange range)
    : request_(request), range_(range), clientState_(*TavGetImgTLS()) {
    // The client's state was copied by the initialisers above, before this call replaces the
    // callback. The thread now holds `this`, so the object has to stay at its address until it is
    // destroyed.
    ImgSetCallback2(LoadCallback, this);
}

// Puts back single fields rather than the whole structure, so that other thread data changed
// during the load is kept.
PageFinisher::~PageFinisher() {
    IMGTHREADDATA& thread = *TavGetImgTLS();
    thread.callback = clientState_.callback;
    thread.callback2 = clientState_.callback2;
    thread.callbackContext = clientState_.callbackContext;
    thread.interpolation = clientState_.interpolation;
}

tagTAVERR PageFinisher::LoadCallback(tagPROGRESSMONITOR* progress, void* finisher) {
    PageFinisher& self = *static_cast<PageFinisher*>(finisher);
    const auto [start, end] = self.range_;
    // Maps a stage's own per cent into its range: 50 in the range 40 to 70 gives 40 + 50 * 30 /
    // 100 = 55.
    const int percent = start + std::clamp(progress->percent, 0, 100) * (end - start) / 100;
    // The client sees rising numbers only. A repeated or lower value is answered without asking
    // it, so a wish to cancel takes effect at the next rise.
    if (percent <= self.highestPercent_) return TAV_OK;
    self.highestPercent_ = percent;
    return self.request_.progress.Report(percent) ? TAV_OK : TavSetError(TAV_ERR_CANCELLED, 0, nullptr);
}

tagTAVERR PageFinisher::Finish(ImagePtr collected, bool keepColor, bool isCameraPicture, LoadedPages& pages) {
    // Kept from before turning and cutting, because AddPdfContours() scales the text rectangles by
    // the size of the whole page.
    pageSize_ = collected->Size();
    Page page;
    (keepColor ? page.view : page.image) = std::move(collected);
    // A page without colour goes on with a null view, which later steps take as the sign to skip
    // all work on the view.
    if (const tagTAVERR error = keepColor ? MakeGrayFromView(page, isCameraPicture) : TAV_OK) return error;
    if (!(request_.loadFlags & IMG_LOAD_BOOK)) return PreprocessAndBinarize(std::move(page), pages[0]);

    Trace("PreprocessBook...\n");
    const tagTAVERR result = PreprocessBook(std::move(page), pages);
    if (result != TAV_OK) Trace("PreprocessBook error\n");
    return result;
}

// The cases are tried in order, so a PDF page is converted as it stands even if it is also a
// camera picture.
tagTAVERR PageFinisher::MakeGrayFromView(Page& page, bool isCameraPicture) const {
    CImage& view = *page.view;
    if (request_.pdfInfo) return MakeGray(view, page.image);
    if (isCameraPicture) {
        if (const tagTAVERR error = MeasureCameraPicture(view)) return error;
        return MakeGray(view, page.image);
    }
    if (view.XResolution() < kColorDespeckleDpi) {
        // At this resolution, interpolating once more in deskewing would blur the letters.
        ImgSetInterpolation(false);
        return MakeGray(view, page.image);
    }
    // The despeckling works on a copy, since the view itself is delivered and should keep its
    // pixels.
    const ImagePtr cleaned = CopyOf(view);
    if (!cleaned) return GetImgErrorCode();
    if (const tagTAVERR error = ColorDespeckle(cleaned.get())) return error;
    return MakeGray(*cleaned, page.image);
}

tagTAVERR PageFinisher::PreprocessViewAndOcr(Page& page) {
    CImage& image = *page.image;
    // Only what this pass adds is repeated on the view. A book half comes here a second time, when
    // the image may already carry turns from the spread: 1 before and 2 after means one turn for
    // the view.
    const int slopeBefore = image.GetSlope(), turnsBefore = image.GetRotation();
    // A tagged PDF skips the preprocessing, so both differences stay zero and the view is not
    // moved either.
    if (!request_.isTaggedPdf) {
        IMG_ROTATE& rotation = ThreadImageSettings().rotation;
        const ScopedSetting forBooks(rotation, request_.loadFlags & IMG_LOAD_BOOK ? IMG_ROTATE_AUTO : rotation);
        // The new stage starts where the last one ended, and the maximum keeps it from running
        // backwards. If the last one ended at 75, this one is 75 to 75 and reports nothing new.
        BeginStage(std::max(range_.end, kPercentAfterPreprocessing));
        if (const tagTAVERR error = ImgPreprocess(image.Handle())) return error;
    }
    if (!page.view) return TAV_OK;

    const HIMG view = page.view->Handle();
    const IMG_ROTATE turn = RotationByQuarterTurns(image.GetRotation() - turnsBefore);
    const int slope = image.GetSlope() - slopeBefore;
    if (const tagTAVERR error = turn != IMG_ROTATE_NO ? ImgRotate(view, turn) : TAV_OK) return error;
    if (const tagTAVERR error = slope != 0 ? ImgDeskew(view, slope) : TAV_OK) return error;
    page.view->SetActSlope(image.GetActSlope());
    return TAV_OK;
}

// Owns the page, so its images are freed on an early return; `result` is assigned only once
// everything has succeeded.
tagTAVERR PageFinisher::PreprocessAndBinarize(Page page, PageImages& result) {
    if (request_.pdfInfo) page.image->SetPreprocFlags(PREPROC_PDF_PAGE, PREPROC_PDF_PAGE);
    // Read before preprocessing and written to the recognition image below, over whatever the
    // steps between have set there.
    const int enhancement = page.image->GetResEnh();
    const tagTAVERR preprocessed = PreprocessViewAndOcr(page);
    // Comes before the error test, so that the client's setting is back in force on either
    // outcome.
    ImgSetInterpolation(clientState_.interpolation);
    if (preprocessed != TAV_OK) return preprocessed;
    // Has to be read now: BinarizeLoadedImage() gives `page.image` away or frees it.
    const bool wasInverted = page.image->GetInversion();

    Trace(page.view ? "ColorBinarization...\n" : "Binarization...\n");
    ImagePtr recognition;
    if (const tagTAVERR error = BinarizeLoadedImage(page, recognition)) return error;
    Trace(page.view ? "ColorBinarization OK\n" : "Binarization OK\n");
    recognition->SetResEnh(enhancement);
    // The view is reduced only after binarisation, which reads it at full size.
    if (const tagTAVERR error = page.view ? ReduceView(*page.view) : TAV_OK) return error;

    // The page is delivered as it was printed; the flags tell the later stages that it is light on dark.
    if (wasInverted && !ImageInvert(recognition.get(), nullptr)) return GetImgErrorCode();
    recognition->SetPreprocFlags(PREPROC_INVERSION_MASK, wasInverted ? PREPROC_INVERTED : PREPROC_NOT_INVERSE);
    result = {std::move(recognition), std::move(page.view)};
    Trace("PreprocessAndBinarize OK\n");
    return TAV_OK;
}

tagTAVERR PageFinisher::Binarize(Page& page, ImagePtr& recognition) {
    CImage* made = nullptr;
    tagTAVERR result;
    if (page.view) {
        BeginStage(100);
        result = ColorBinarization(page.view.get(), page.image.get(), &made, request_.pdfInfo);
    } else {
        IMG_RESENH& enhancement = ThreadImageSettings().resolutionEnhancement;
        // An image that was enlarged before deskewing must not be enlarged again here; the setting
        // returns at the end of the block.
        const ScopedSetting alreadyEnlarged(enhancement,
                                            img_load_enhancementbeforedeskew ? IMG_RESENH_NO : enhancement);
        result = ImgBinarizeInZones(page.image.get(), &made);
    }
    recognition.reset(made);
    if (result != TAV_OK || recognition) return result;

    // Reached when binarisation reported success but made no image. An error has already been
    // returned above.
    HIMG plain = nullptr;
    result = ImgConvert2BW(page.image->Handle(), IMG_CONVERSION_AUTO, kEvenBrightness, 0, IMG_RESENH_AUTO, &plain);
    recognition = Adopt(plain);
    return result;
}

tagTAVERR PageFinisher::BinarizeLoadedImage(Page& page, ImagePtr& recognition) {
    const char* const debugFolder = img_load_saveimages.text();
    // A bilevel page is passed on unconverted. In both branches `page.image` is null afterwards.
    if (page.image->BitsPerPixel() == 1) {
        recognition = std::move(page.image);
    } else {
        CImage& gray = *page.image;
        SaveDebugCopy(gray, debugFolder, "downld0.tif", FF_TIFNO);
        if (const tagTAVERR error = Binarize(page, recognition)) return error;
        // HasLetters() is false for a null `pdfInfo`, so the contours are drawn only with page
        // information at hand.
        if (img_load_PDFcontourdiff > 0 && HasLetters(request_.pdfInfo)) {
            if (const tagTAVERR error = AddPdfContours(gray, *recognition, request_.pdfInfo, pageSize_)) return error;
        }
        if (img_load_display) ShowInDebugDisplay(*recognition);
        SaveDebugCopy(gray, debugFolder, "downldg.tif", FF_TIFNO);
        // Must run before the gray image is freed, as it holds the turns, the slope and the
        // findings.
        InheritPreprocessing(*recognition, gray);
        page.image.reset();
    }
    SaveDebugCopy(*recognition, debugFolder, "downldb.tif", FF_TIFG4);
    return TAV_OK;
}

tagTAVERR PageFinisher::ReduceView(CImage& view) const {
    const int factor = GetViewDownSampleFactor(view, request_.loadFlags);
    if (factor != 1) {
        if (const tagTAVERR error = DownSampleImage(view, factor)) return error;
        // Records the reduction as a whole per cent: a factor of 2 gives 50, and 3 gives 33.
        view.SetResEnh(100 / factor);
    }
    Trace("DownSampleImage OK\n");
    return TAV_OK;
}

tagTAVERR PageFinisher::PreprocessBook(Page spread, LoadedPages& pages) {
    if (const tagTAVERR error = PreprocessViewAndOcr(spread)) return error;
    BOOK_GUTTER gutter;
    if (const tagTAVERR error = DetectBook(spread.image->Handle(), &gutter)) return error;
    // No gutter: the spread is treated as a single page and goes into the first slot.
    if (gutter.x < 1) return PreprocessAndBinarize(std::move(spread), pages[0]);

    Page first, second;
    const int width = spread.image->Width();
    if (const tagTAVERR error = CutInTwo(*spread.image, gutter, width, first.image, second.image)) return error;
    if (const tagTAVERR error = spread.view ? CutInTwo(*spread.view, gutter, width, first.view, second.view) : TAV_OK)
        return error;
    // Frees the uncut images before the halves are processed, which lowers the peak of memory.
    spread = {};

    // Moves on only after a half has been delivered, so a right page that is kept alone lands in
    // pages[0], as ImageCount() expects.
    PageImages* next = pages.data();
    const auto deliver = [&](Page& half, BookSide side) {
        if (const tagTAVERR error = PreprocessAndBinarize(std::move(half), *next)) return error;
        next->recognition->SetBookSide(side);
        if (next->view) next->view->SetBookSide(side);
        ++next;
        return TAV_OK;
    };
    if (const tagTAVERR error = gutter.pages != BOOK_RIGHT_PAGE ? deliver(first, BOOK_SIDE_FIRST) : TAV_OK)
        return error;
    return gutter.pages != BOOK_LEFT_PAGE ? deliver(second, BOOK_SIDE_SECOND) : TAV_OK;
}

}  // namespace tav
