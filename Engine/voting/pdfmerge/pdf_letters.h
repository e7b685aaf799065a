// The letters of a PDF's text layer come in drawing order, without zones, and sometimes twice. These steps make a page
// of them that can be aligned with the recognised one, and tidy up the merged letters afterwards.
#pragma once

#include <span>
#include <tav/letter.hpp>
#include <vector>

class CImage;

namespace tav::pdfmerge {

using Letters = std::vector<tagLETTER>;
using LetterRun = std::span<tagLETTER>;

/// The zone of a letter that is to be removed.
inline constexpr WORD kDroppedZone = 0xFFFF;
/// The layout bits of a letter after which the text goes on elsewhere.
inline constexpr BYTE kHardBreak = TAV_LETTER_LINE_END | TAV_LETTER_WORD_END;

inline WCHAR UnicodeOf(const tagLETTER& letter) { return letter.alternatives[0]; }
inline void StartWordAt(tagLETTER& letter) { letter.spaces += !HasSpaceBefore(letter); }
inline void TakeBreaks(tagLETTER& letter, const tagLETTER& from) { letter.layout |= from.layout & kHardBreak; }

/// Cuts letters between every two neighbours for which `areApart` holds.
template <class Predicate>
std::vector<LetterRun> CutBetween(LetterRun letters, Predicate areApart) {
    std::vector<LetterRun> runs;
    for (size_t start = 0, end = 1; end <= letters.size(); ++end) {
        if (end < letters.size() && !areApart(letters[end - 1], letters[end])) continue;
        runs.push_back(letters.subspan(start, end - start));
        start = end;
    }
    return runs;
}
inline std::vector<LetterRun> CutIntoLines(LetterRun letters) {
    return CutBetween(letters, [](const tagLETTER& letter, const tagLETTER&) { return EndsLine(letter); });
}

/// The letters that were drawn as one glyph with the first.
std::span<const tagLETTER> LeadingGlyph(std::span<const tagLETTER> letters);

// ---- Before the merge, in this order ----

/// Gives internal codes to the letters that only have the PDF's own. Throws TAV_ERR_MEMORY.
Letters PreparePdfLetters(std::span<const tagLETTER> source);
/// Puts the words of each line, and the letters of words that were drawn backwards, in order from left to right.
Letters OrderPdfLines(const CImage& image, Letters letters);
/// A letter outside all text zones gets the zone count.
void AssignPdfZones(LetterRun letters, const CImage& image);
/// Marks the underscores that only draw the line of a form field.
void DropFieldUnderscores(LetterRun letters, std::span<const RECT> fields, const CImage& image);
/// The letters that have a zone, logical zone after logical zone, with their lines found anew and sorted.
Letters RelinePdfZones(const CImage& image, std::span<const tagLETTER> source);
/// Of a letter that is drawn several times, as for a bold or shadowed look, the last copy stays.
void RemoveOverprints(Letters& letters);
void JoinRowLines(LetterRun letters, const CImage& image);

/// Whether `letter` only draws the letter before it again.
bool RepeatsPrevious(const tagLETTER& letter, const tagLETTER& previous);

// ---- After it ----

void SpreadUnknownLanguage(LetterRun letters);
/// All letters of a line get one zone.
void AssignLineZones(LetterRun letters, const CImage& image);
/// Cuts the boxes that stick out of their logical zone.
void ClipToZoneGroup(LetterRun letters, const CImage& image);

}  // namespace tav::pdfmerge
