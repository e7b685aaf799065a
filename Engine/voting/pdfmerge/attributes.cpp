// What the text layer knows better than the recognition, even where the recognised letters stay.
#include "voting/alignment/linked_group.h"
#include "voting/pdfmerge/merge_rules.h"

namespace tav::pdfmerge {
namespace {

// Only these two styles pass over from the PDF; other styles of the recognised object stay as they
// were read.
constexpr BYTE kStylesOfPdf = TAV_STYLE_ITALIC | TAV_STYLE_UNDERLINE;

// Language, point size and leader are replaced, but styles are only added: a recognised italic
// stays italic even where the PDF object is upright.
void CopyAttributes(CVoteObj& read, const CVoteObj& pdf) {
    read.engineWord = kInfoLanguage.With(read.engineWord, kInfoLanguage.Get(pdf.engineWord));
    read.style |= pdf.style & kStylesOfPdf;
    read.pointSize = pdf.pointSize;
    read.leader = pdf.leader;
}

/// An object without partners looks to the partners of its neighbours, within its own words.
void CopyFromNeighbours(const AlignedPage& page, ObjectRange pdf, ObjectRange read) {
    if (pdf.IsEmpty() || page.StartsRejected(pdf.first)) return;
    for (UINT object : read.Indexes()) {
        if (page.readLinks.GetSyncNum(object) > 0) continue;
        const std::span<const UINT> before = page.readLinks.Partners(0, object);
        const UINT after = *page.readLinks.GetFirstItem(object);
        // The partner before wins over the one after, and either counts only inside the PDF range.
        // With a range of 5 up to 8, a partner 6 before is taken; with 3 before and 7 after, 7 is
        // taken; with 3 and 8, nothing is copied.
        if (!before.empty() && before.back() >= pdf.first) {
            CopyAttributes(page.read[object], page.pdf[before.back()]);
        } else if (after < pdf.end) {
            CopyAttributes(page.read[object], page.pdf[after]);
        }
    }
}

}  // namespace

void TakePdfAttributes(const CVoteSync& sync) {
    const AlignedPage page(sync);
    // Clearing comes first, so an object that neither pass below reaches ends with language 0, not
    // with the language it was recognised with.
    for (CVoteObj& object : page.read.Objects()) object.engineWord = kInfoLanguage.With(object.engineWord, 0);
    for (UINT object = page.pdf.GetObjNum(); object-- > 0;) {
        if (page.StartsRejected(object)) continue;
        for (const auto [pdf, read] : PairLinkedGroup(sync, object)) CopyAttributes(page.read[read], page.pdf[pdf]);
    }
    const CGetWSync& words = sync.WordView();
    for (UINT part = 0; words.GetDiffOr(DIFF_MISSING, part); ++part) {
        CopyFromNeighbours(page, DifferingObjects(words, part, page.pdf), DifferingObjects(words, part, page.read));
    }
}

}  // namespace tav::pdfmerge
