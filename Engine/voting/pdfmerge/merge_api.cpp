// The road of a PDF's text layer into the recognised page.
#include <tav/pdf.h>
#include <tav/pdf_merge.h>
#include <tav/vote_routes.h>

#include <optional>
#include <tav/image.hpp>

#include "platform/trace.h"
#include "voting/entry/vote_guard.h"
#include "voting/entry/vote_machinery.h"
#include "voting/entry/vote_tunables.h"
#include "voting/entry/voted_letters.h"
#include "voting/pdfmerge/merge_rules.h"
#include "voting/pdfmerge/pdf_letters.h"

using namespace tav;
using namespace tav::pdfmerge;

namespace {

/// The bits of PD_Checker_CP.
enum MergeStep { kConvertCodes = 1, kMergeLetters = 2, kMergeWordEnds = 4 };

bool IsOn(MergeStep step) { return PD_Checker_CP & step; }

// Holds only views and handles, so the caller's arrays must stay alive until the merge is done.
struct PdfPage {
    HIMG image;
    void* check;
    PDFINFO* info;
    std::span<const tagLETTER> textLayer;
    std::span<const tagLETTER> recognised;
    std::span<const RECT> fields;
};

Letters TidyTextLayer(const PdfPage& page, const CImage& image) {
    Letters letters = OrderPdfLines(image, IsOn(kConvertCodes) ? PreparePdfLetters(page.textLayer)
                                                               : Letters(page.textLayer.begin(), page.textLayer.end()));
    // Zones come before the underscores are dropped: this call gives every letter a zone and would
    // otherwise undo the dropping.
    AssignPdfZones(letters, image);
    if (!page.fields.empty()) DropFieldUnderscores(letters, page.fields, image);
    letters = RelinePdfZones(image, letters);
    RemoveOverprints(letters);
    JoinRowLines(letters, image);
    // From here on these fields would be taken for other readings.
    for (tagLETTER& letter : letters) letter.alternatives[0] = letter.alternatives[1] = 0;
    DumpCucc(DUMP_PDF_TEXT, page.image, letters.data(), std::ssize(letters));
    return letters;
}

/// False when the result has not taken all letters.
bool Read(CVoteRes& result, std::span<const tagLETTER> letters, const PdfPage& page) {
    if (result.readLetters(letters.data(), letters.size()) != letters.size()) return false;
    result.SetImage(page.image);
    result.SetCheck(page.check);
    return true;
}

// The old attributes are read first so that the new bit joins them; if they cannot be read, the
// bit is set alone.
void NoteSuspectText(PDFINFO* info) {
    DWORD attributes = 0;
    if (ImfGetAttribsFromPdfInfo(info, &attributes) != TAV_OK) attributes = 0;
    ImfSetAttribsToPdfInfo(info, attributes | PDF_ATTRIB_SUSPECT_TEXT);
}

// The letter merge takes precedence: with both merge bits set, the word-end merge does not run.
// Attributes are copied before the letters are merged, and only on that path, so the other two
// leave the recognised objects as they were read.
VotedLetters MergeAligned(const CVoteSync& sync) {
    if (IsOn(kMergeLetters)) {
        TakePdfAttributes(sync);
        const CVoteRes merged = MergePdfLetters(sync);
        Trace("merge: pdf_merge\n");
        return LettersOfResult(merged);
    }
    if (IsOn(kMergeWordEnds)) {
        const CVoteRes merged = MergePdfWordEnds(sync);
        Trace("merge: pdf_mergeWE\n");
        return LettersOfResult(merged);
    }
    Trace("merge: copied\n");
    return LettersOfResult(sync.Result(VOTE_SIDE_FIRST));
}

/// Nothing when a side could not be read whole.
std::optional<VotedLetters> MergeWithRecognised(const PdfPage& page, std::span<const tagLETTER> textLayer) {
    GetGlobal()->SetWorkFile(nullptr);
    CVoteRes recognised;
    CVoteRes pdf;
    if (!Read(recognised, page.recognised, page) || !Read(pdf, textLayer, page)) return std::nullopt;
    // The words are split before the alignment, which then pairs the objects that the merge will
    // work on.
    if (IsOn(kMergeLetters)) SplitPdfWords(pdf);

    // Declared after both results, so it is destroyed before the objects whose addresses it is
    // given.
    CVoteSync sync;
    sync.SynchronizePDF(&pdf, &recognised);
    sync.Differ();
    // A suspect text layer is only noted in the PDF info; the merge goes on with it all the same.
    if (CheckPdfText(sync, IsOn(kConvertCodes)) > 0) NoteSuspectText(page.info);
    return MergeAligned(sync);
}

// Without a text layer the recognised letters are copied with their language reset, and neither
// image nor zones are looked at. Without recognised letters the tidied text layer takes the place
// of the merge, but still passes through the closing steps.
std::optional<VotedLetters> MergePage(const PdfPage& page) {
    if (page.textLayer.empty()) {
        VotedLetters copy = CopyOfLetters(page.recognised);
        for (tagLETTER& letter : copy.Span()) StampLanguage(letter, LANG_NONE);
        return copy;
    }
    const CImage* image = CImage::CheckHandle(page.image);
    if (!image) throw TAV_ERR_IMG_HANDLE;
    const Letters textLayer = TidyTextLayer(page, *image);
    std::optional<VotedLetters> merged =
        page.recognised.empty() ? CopyOfLetters(textLayer) : MergeWithRecognised(page, textLayer);
    if (!merged) return std::nullopt;
    SpreadUnknownLanguage(merged->Span());
    // Clipping reads the zone of each letter, so the zones of the lines must be settled first.
    AssignLineZones(merged->Span(), *image);
    ClipToZoneGroup(merged->Span(), *image);
    return merged;
}

// The outputs are cleared before anything can fail, so every error from here leaves null and 0. A
// page empty on both sides succeeds even when voting has not been started.
tagTAVERR MergeInto(tagLETTER*& letters, WORD& count, const PdfPage& page) {
    letters = nullptr;
    count = 0;
    if (page.textLayer.empty() && page.recognised.empty()) return TAV_OK;
    if (!IsVotingStarted()) return TAV_ERR_POINTER;
    // Starts true so that an exception is not taken for an unreadable page: if the merge throws,
    // the flag is untouched and the caught failure is returned.
    bool isRead = true;
    const auto merge = [&] {
        std::optional<VotedLetters> merged = MergePage(page);
        if ((isRead = merged.has_value())) {
            // Ownership passes to the caller here, after the last step of the merge, so a failure
            // on the way leaves no half-made array in the outputs.
            letters = merged->letters.release();
            count = merged->count;
        }
    };
    const std::optional<tagTAVERR> failure = CatchVoteFailure("mergePD/b", merge, "merge");
    // A page that the voting cannot read whole ends without the closing line.
    if (!isRead) return TAV_ERR_FILE_READ;
    Trace("mergePD() - quit\n");
    return failure.value_or(TAV_OK);
}

}  // namespace

tagTAVERR mergePD(HIMG image, void* check, PDFINFO* info, const tagLETTER* pdf, WORD pdfCount,
                  const tagLETTER* recognised, WORD recognisedCount, tagLETTER** merged, WORD* mergedCount,
                  const RECT* fields, int fieldCount) {
    Trace("mergePD(img=%x,check=%x,pdf=%p,npdf=%d,rec=%p,nrec=%d,merged=%p,nmerged=%p)\n", ForTrace(image),
          ForTrace(check), pdf, pdfCount, recognised, recognisedCount, merged, mergedCount);
    // A null array is accepted as long as its count is 0. On a bad argument the outputs are not
    // touched.
    if (!merged || !mergedCount || (!pdf && pdfCount > 0) || (!recognised && recognisedCount > 0)) {
        return api_trace_return(TAV_ERR_ARGUMENT);
    }
    // Null fields or a negative count give an empty span, and then no underscores are dropped.
    const std::span<const RECT> givenFields(fields, fields ? std::max(fieldCount, 0) : 0);
    const PdfPage page{image, check, info, {pdf, pdfCount}, {recognised, recognisedCount}, givenFields};
    return api_trace_return(MergeInto(*merged, *mergedCount, page));
}
