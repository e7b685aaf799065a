/*
 * Makes one result out of an aligned text layer and recognised page, in two opposite ways. The
 * letter merge copies the recognised page and exchanges differing parts for objects of the text
 * layer, while the word-end merge copies the text layer and alters nothing but word-end marks.
 * Both decide by the link tables, so the alignment must be finished before either runs. The letter
 * merge goes from front to back and finds each place by counting from the end, which holds only
 * while nothing behind the current part has changed.
 */
#include "voting/pdfmerge/merge_rules.h"

#include "platform/stop.h"

namespace tav::pdfmerge {
namespace {

// Four words still make a small part: three word ends before the last object give 1 + 3 = 4, which
// is not above the limit, and a fourth makes the part large.
constexpr int kMostReorderedWords = 4;

std::u16string_view TextOf(const CVoteRes& result, ObjectRange range) {
    return result.Text(range.first, range.Count());
}

/// The one partner of an object that has no other and reads the same, or VOTE_NO_INDEX.
UINT TwinOf(UINT object, const CVoteRes& result, const CVSyncArray& links, const CVoteRes& other,
            const CVSyncArray& otherLinks) {
    if (links.GetSyncNum(object) != 1) return VOTE_NO_INDEX;
    const UINT partner = links.Partners(object).front();
    return otherLinks.GetSyncNum(partner) == 1 && other.Text(partner) == result.Text(object) ? partner : VOTE_NO_INDEX;
}

/// Starts from the recognised page, and puts the text layer's objects into it, part after part.
class LetterMerge : AlignedPage {
public:
    explicit LetterMerge(const CVoteSync& sync) : AlignedPage(sync), words_(sync.WordView()) {}

    CVoteRes Run() {
        merged_.AddObjs(read, 0, read.GetObjNum());
        // This has to come before the first exchange, while an index in merged_ still means the
        // same object as in read.
        TakeConfidences();
        for (UINT part = 0; part < words_.GetDiffPartNum(); ++part) {
            ThrowIfStopped();
            const ObjectRange pdfPart = DifferingObjects(words_, part, pdf);
            const ObjectRange readPart = DifferingObjects(words_, part, read);
            if (words_.GetDiffType(part) & DIFF_ANY_ORDER && IsLarge(pdfPart, readPart)) {
                MergeObjects(readPart);
            } else {
                MergeWords(pdfPart, readPart);
            }
        }
        return merged_;
    }

private:
    void TakeConfidences() {
        for (UINT object = 0; object < read.GetObjNum(); ++object) {
            const UINT twin = TwinOf(object, read, readLinks, pdf, pdfLinks);
            if (twin != VOTE_NO_INDEX) merged_[object].confidence = pdf[twin].confidence;
        }
    }

    /// Where a recognised object stands now, as long as all changes so far lie before it.
    UINT PlaceOf(UINT readObject) const { return merged_.GetObjNum() - (read.GetObjNum() - readObject); }

    /// Returns the place of the new objects.
    UINT Replace(ObjectRange readObjects, ObjectRange pdfObjects) {
        // With 10 recognised objects, of which an earlier part exchanged 2 for 3, merged_ has 11,
        // and object 5 stands at 11 - (10 - 5) = 6. The place must be taken before the removal,
        // which changes the count it is derived from.
        const UINT place = PlaceOf(readObjects.first);
        if (!readObjects.IsEmpty()) merged_.RemoveObjs(place, readObjects.Count());
        merged_.InsertObjs(place, pdf, pdfObjects.first, pdfObjects.Count());
        return place;
    }

    bool HoldsRejected(UINT pdfObject) const { return std::ranges::count(pdf.Text(pdfObject), CHR_REJECTED) > 0; }

    // ---- Reordered parts: the order of the recognition holds ----

    /// Whether the disorder reaches over a line end, or the text layer's side has several lines or many words.
    bool IsLarge(ObjectRange pdfPart, ObjectRange readPart) const {
        ObjectRange disorder;
        for (UINT object : readPart.Indexes()) {
            if (readLinks.HasAny(object, DIFF_ANY_ORDER)) disorder.Include({object, object + 1});
        }
        // A line or word end on the last object lies at the border and not within the range, so it
        // does not count. An empty range needs its own case, as it has no Count() - 1.
        const auto allButLast = [](const CVoteRes& result, ObjectRange range) {
            return result.Objects(range.first, range.IsEmpty() ? 0 : range.Count() - 1);
        };
        return std::ranges::any_of(allButLast(read, disorder), &CVoteObj::EndsLine) ||
               std::ranges::any_of(allButLast(pdf, pdfPart), &CVoteObj::EndsLine) ||
               1 + std::ranges::count_if(allButLast(pdf, pdfPart), &CVoteObj::EndsWord) > kMostReorderedWords;
    }

    static bool LinkOnlyInto(const CVSyncArray& links, ObjectRange objects, ObjectRange partners) {
        return partners.Contains(RangeAround(links.Partners(objects.first, objects.Count())));
    }

    void MergeObjects(ObjectRange readPart) {
        // MergeObject returns an index beyond the one it was given, whether it exchanged anything
        // or not, so the walk ends.
        for (UINT object = readPart.first; object < readPart.end;) object = MergeObject(object, readPart.end);
    }

    /// Exchanges one object for one or several, or several for one. Returns the next object.
    UINT MergeObject(UINT object, UINT partEnd) {
        const std::span<const UINT> partners = readLinks.Partners(object);
        if (partners.empty() || std::ranges::any_of(partners, [this](UINT p) { return HoldsRejected(p); })) {
            return object + 1;
        }
        // The partners are taken as one unbroken run. Partners 7 and 9 give a range of 7 and 8,
        // which lacks 9, so the test for a closed group then fails.
        const ObjectRange pdfObjects{partners.front(), partners.front() + readLinks.GetSyncNum(object)};
        const ObjectRange readObjects{object, object + pdfLinks.GetSyncNum(partners.front())};
        const bool oneToOne = pdfObjects.Count() == 1 && readObjects.Count() == 1;
        const auto isClosedGroup = [&] {
            // One object may stand for several, but two for two is refused. The ends are compared
            // before the links of the ranges are read, because both ranges come from counts and
            // could reach too far.
            return std::min(pdfObjects.Count(), readObjects.Count()) == 1 && readObjects.end <= partEnd &&
                   pdfObjects.end <= pdf.GetObjNum() && LinkOnlyInto(readLinks, readObjects, pdfObjects) &&
                   LinkOnlyInto(pdfLinks, pdfObjects, readObjects);
        };
        if (!oneToOne && !isClosedGroup()) return object + 1;

        const std::span<CVoteObj> copies = merged_.Objects(Replace(readObjects, pdfObjects), pdfObjects.Count());
        const CVoteObj& lastRead = read[readObjects.end - 1];
        // Where the text layer breaks its line, its word end says little about the recognised
        // page, so the recognised object decides. Both marks must be read before the borders are
        // cleared.
        const bool endsWord = copies.back().EndsLine() ? lastRead.EndsWord() : copies.back().EndsWord();
        for (CVoteObj& copy : copies) copy.SetMarks(VOTE_MARK_BORDERS, false);
        copies.back().SetMarks(VOTE_MARK_WORD_END, endsWord);
        copies.back().SetMarks(VOTE_MARK_LINE_END, lastRead.EndsLine());
        return readObjects.end;
    }

    // ---- All other parts: the words of the text layer hold ----

    void MergeWords(ObjectRange pdfPart, ObjectRange readPart) {
        if (pdfPart.IsEmpty()) return;
        if (readPart.IsEmpty()) {
            if (!StartsRejected(pdfPart.first)) Replace(readPart, pdfPart);
            return;
        }
        const std::u16string_view text = TextOf(pdf, pdfPart);
        if (text.find_first_not_of(WCHAR{CHR_REJECTED}) == text.npos) return;

        const UINT place = Replace(text == TextOf(read, readPart) ? readPart : WithoutUnpairedEnds(readPart), pdfPart);
        // GiveBack may put several objects, or none, in the place of one, so going backwards keeps
        // the places of the objects still to come valid.
        for (UINT object : pdfPart.Indexes() | std::views::reverse) {
            if (pdfLinks.GetSyncNum(object) == 0 || !HoldsRejected(object)) continue;
            GiveBack(place + (object - pdfPart.first), object, object + 1 == pdfPart.end);
        }
    }

    // If no object of the range is paired, first moves up to the end, and the text layer's objects
    // are inserted after all of them.
    ObjectRange WithoutUnpairedEnds(ObjectRange objects) const {
        while (!objects.IsEmpty() && readLinks.HasAny(objects.first, DIFF_MISSING)) ++objects.first;
        while (!objects.IsEmpty() && readLinks.HasAny(objects.end - 1, DIFF_MISSING)) --objects.end;
        return objects;
    }

    /// The leading partners of an object that follow one another within a word, and that the next object lacks.
    ObjectRange OwnPartners(UINT pdfObject, bool isLastOfPart) const {
        const std::span<const UINT> partners = pdfLinks.Partners(pdfObject);
        ObjectRange own{partners.front(), partners.front() + 1};
        // Partners 4, 5 and 7 give 4 and 5, since 7 does not follow. If the next object is linked
        // with 5 too, the second loop leaves only 4, so that 5 is not represented twice. The range
        // can even become empty.
        while (own.Count() < partners.size() && partners[own.Count()] == own.end &&
               !read[own.end - 1].EndsWordOrLine()) {
            ++own.end;
        }
        while (!isLastOfPart && !own.IsEmpty() && pdfLinks.IsItemInArr(pdfObject + 1, own.end - 1) != VOTE_NO_INDEX) {
            --own.end;
        }
        return own;
    }

    /// Puts the recognised objects in the place of a rejected one.
    void GiveBack(UINT place, UINT pdfObject, bool isLastOfPart) {
        const ObjectRange own = OwnPartners(pdfObject, isLastOfPart);
        merged_.RemoveObjs(place, 1);
        merged_.InsertObjs(place, read, own.first, own.Count());

        const ObjectRange skipped{own.end, pdfLinks.GetFirstItem(pdfObject)[own.Count()]};
        if (!readLinks.Partners(skipped.first, skipped.Count()).empty()) return;
        for (const CVoteObj& object : read.Objects(skipped.first, skipped.Count())) {
            merged_[place + own.Count() - 1].SetMarks(object.marks & VOTE_MARK_BORDERS, true);
        }
    }

    const CGetWSync& words_;
    CVoteRes merged_;
};

/// Before text that the recognition lacks, a blank may only go, and not even that before an underscore.
bool MayChangeWordEnd(const AlignedPage& page, UINT object) {
    if (page.pdf[object].hardBreak) return false;
    const UINT next = object + 1;
    if (next == page.pdf.GetObjNum() || !page.pdfLinks.HasAny(next, DIFF_MISSING)) return true;
    return page.pdf.FirstCode(next) != '_'_chr && page.pdf[object].EndsWord();
}

}  // namespace

CVoteRes MergePdfLetters(const CVoteSync& sync) { return LetterMerge(sync).Run(); }

CVoteRes MergePdfWordEnds(const CVoteSync& sync) {
    const AlignedPage page(sync);
    CVoteRes merged;
    merged.AddObjs(page.pdf, 0, page.pdf.GetObjNum());
    for (UINT object = 0; object < page.pdf.GetObjNum(); ++object) {
        // The marks are judged on the unchanged text layer and set in the copy, so no decision
        // depends on an earlier one.
        if (!page.pdfLinks.HasAny(object, DIFF_WORDEND) || !MayChangeWordEnd(page, object)) continue;
        const UINT twin = TwinOf(object, page.pdf, page.pdfLinks, page.read, page.readLinks);
        if (twin != VOTE_NO_INDEX) merged[object].SetMarks(VOTE_MARK_WORD_END, page.read[twin].EndsWord());
    }
    return merged;
}

}  // namespace tav::pdfmerge
