/*
 * Walks the difference parts that hold missing objects and cuts their unpaired objects into
 * phrases, lengthening the latest phrase object by object.
 */
#include "voting/spell/page/unpaired_text.h"

#include "voting/alignment/object_range.h"

namespace tav::spell {

std::vector<ObjectRange> PartsWithUnpaired(const CVoteSync& sync, const CVoteRes& result) {
    std::vector<ObjectRange> parts;
    const CGetVSync& view = sync.VoteView();
    for (UINT part = 0; view.GetDiffOr(DIFF_MISSING, part); ++part)
        parts.push_back(DifferingObjects(view, part, result));
    return parts;
}

std::vector<Phrase> UnpairedPieces(const SpellRun& run, const CVoteRes& result) {
    const Links& links = run.LinksOf(result);
    std::vector<Phrase> pieces;
    for (const ObjectRange part : PartsWithUnpaired(run.sync12, result)) {
        for (UINT object : part.Indexes()) {
            if (!links.IsUnpaired(object)) continue;
            const bool continues =
                object > part.first && links.IsUnpaired(object - 1) && !result[object - 1].EndsLine();
            // The first unpaired object of a part comes through here, so `pieces` has a phrase to
            // lengthen below. Objects 5 and 6, with no line end on 5, give {5, 7}.
            if (!continues) pieces.emplace_back(result, Run(object, 0));
            ++pieces.back().end;
        }
    }
    return pieces;
}

}  // namespace tav::spell
