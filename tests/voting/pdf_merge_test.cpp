/*
 * Tests mergePD, which joins the letters of a PDF text layer with those of a recognition of the
 * same page. Most tests build both pages with TextLayer and GridLetters, damage one of them, and
 * compare the merged text through MergedText. Merge keeps the return code in result_ and the
 * report on the text layer in info_, so a test can look at both after the call. Zones, known words
 * and the state of the vote module also affect the result and are set up by each test that depends
 * on them.
 */
#include <gtest/gtest.h>
#include <tav/pdf_merge.h>
#include <tav/vote.h>
#include <tav/zone_list.h>

#include <random>
#include <regex>

#include "imagefile/pdf/pdf_info.h"
#include "platform/rect.h"
#include "voting/experts_fixture.h"
#include "voting/pdfmerge/edit_script.h"

namespace tav::test {
namespace {

/// As the PDF text module delivers them.
Letters TextLayer(std::string_view text) {
    Letters letters = GridLetters(text);
    for (tagLETTER& letter : letters) {
        letter.alternatives[0] = BaseOf(letter.code);
        letter.baseline = letter.height;
        letter.pointSize = 12;
    }
    return letters;
}

Letters Moved(Letters letters, int dx, int dy) {
    for (tagLETTER& letter : letters) SetBox(letter, Shifted(Box(letter), dx, dy));
    return letters;
}

Letters operator+(Letters a, const Letters& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class PdfMerge : public testing::Test, protected ExpertsPage {
protected:
    // A failing _VoteInit is taken to mean that the module was running already. The destructor
    // then starts it again, in case the test has stopped it, and otherwise stops it, so the module
    // is left as it was found.
    PdfMerge() : wasStarted_(_VoteInit() != TAV_OK) {}
    ~PdfMerge() override { wasStarted_ ? _VoteInit() : _VoteQuit(); }

    Letters Merge(const Letters& pdf, const Letters& read, std::vector<RECT> fields = {}) {
        tagLETTER* merged = nullptr;
        WORD count = 0;
        result_ = mergePD(image->Handle(), check, &info_, pdf.data(), pdf.size(), read.data(), read.size(), &merged,
                          &count, fields.data(), fields.size());
        const DiagPtr<tagLETTER[]> owned(merged);
        // The vector is filled before owned frees the buffer. A failure that leaves merged null
        // and count 0 gives an empty vector.
        return {merged, merged + count};
    }

    std::string MergedText(const Letters& pdf, const Letters& read = {}, std::vector<RECT> fields = {}) {
        const std::string text = Plain(Merge(pdf, read, fields));
        EXPECT_EQ(result_, TAV_OK);
        // Drops blanks at the start of the text or of a line and shrinks other runs to one, so "
        // a   b" becomes "a b".
        return std::regex_replace(text, std::regex("(^|\n| ) +"), "$1");
    }

    PDFINFO info_;
    tagTAVERR result_ = TAV_OK;

private:
    bool wasStarted_;
};

TEST(EditScript, PairsTextsAroundTheirEqualStretches) {
    // Each script has one sign per character of its own text: a dot for an equal one, s for a
    // substituted one and i for one that the other text lacks. In the last case r is paired with m
    // and n is left over, while the extra s at the end belongs to the second text.
    const struct {
        std::u16string_view first, second;
        std::string_view firstScript, secondScript;
    } cases[] = {{u"abc", u"abd", "..s", "..s"},
                 {u"abc", u"ac", ".i.", ".."},
                 {u"xy", u"abc", "ss", "ssi"},
                 {u"modernwords", u"modemwordss", "....si.....", "....s.....i"}};
    for (const auto& c : cases) {
        pdfmerge::EditScripts scripts;
        pdfmerge::DiffTexts(scripts, c.first, c.second, 15);
        EXPECT_EQ(scripts.first, c.firstScript);
        EXPECT_EQ(scripts.second, c.secondScript);
    }
}

TEST_F(PdfMerge, TheTextLayerCorrectsTheRecognition) {
    const Letters pdf = TextLayer("the quick brown fox\njumps over it");
    // The reading has one wrong letter in "qu1ck", one too many in "br|own" and one missing in
    // "f_x", where the underscore leaves a cell empty. It also lacks the last word.
    const Letters merged = Merge(pdf, GridLetters("the qu1ck br|own f_x\njumps_ovcr"));
    for (const tagLETTER& letter : merged) {
        EXPECT_EQ(letter.pointSize, 12);
        // TextLayer fills this field, and the merge has to clear it in the letters it returns.
        EXPECT_EQ(letter.alternatives[0], 0);
    }
    EXPECT_EQ(MergedText(pdf, GridLetters("the qu1ck br|own f_x\njumps_ovcr it")),
              "the quick brown fox\njumps over it\n");
    EXPECT_EQ(info_.attributes, 0u);
}

TEST_F(PdfMerge, EveryWrongLetterOfATypesetPageIsCorrected) {
    TestPage sheet;
    sheet.Paragraph({300, 300, 2180, 3200}, Prose(400));
    const ImagePtr page = ToImage(sheet);
    image->Attach(*page);
    AppendTrueZones(*image, sheet);
    Letters pdf = TrueLetters(sheet);
    for (tagLETTER& letter : pdf) letter.alternatives[0] = I2U(letter.code);
    Letters read = TrueLetters(sheet);
    // One letter in twenty is misread, while its box stays right.
    for (size_t i = 0; i < read.size(); i += 20) read[i].code = 'q'_chr;
    EXPECT_EQ(MergedText(pdf, read), Plain(pdf));
}

TEST_F(PdfMerge, LinesWhoseBoxesDoNotFitAreLinkedByText) {
    // A shift of 50 is more than two letter widths, and "modem" is a letter shorter than "modern",
    // so matching boxes would pair the wrong letters.
    EXPECT_EQ(MergedText(Moved(TextLayer("modern type is here"), 50, 0), GridLetters("modem type is hcre")),
              "modern type is here\n");
}

TEST_F(PdfMerge, GarbageLeavesTheRecognitionAndIsReported) {
    EXPECT_EQ(MergedText(TextLayer("wkh txlfn eurzq ira"), GridLetters("the quick brown fox")),
              "the quick brown fox\n");
    EXPECT_EQ(info_.attributes, PDF_ATTRIB_SUSPECT_TEXT);

    // Now the recognition holds the garbage, and with two words of the text layer known, the text
    // layer wins.
    Know({u"quick", u"brown"});
    EXPECT_EQ(MergedText(TextLayer("the quick brown fox"), GridLetters("wkh txlfn eurzq ira")),
              "the quick brown fox\n");
}

TEST_F(PdfMerge, ARejectedLetterIsTakenFromTheRecognition) {
    Letters pdf = TextLayer("a fine day");
    // Letter 2 is the i of "fine", which has to come from the reading. The e that was read as c
    // still comes from the text layer.
    pdf[2].code = CHR_REJECTED;
    EXPECT_EQ(MergedText(pdf, GridLetters("a finc day")), "a fine day\n");
}

TEST_F(PdfMerge, TheTextLayerIsTidied) {
    // Text printed twice with a small offset must come out once.
    const Letters bold = TextLayer("bold - text");
    EXPECT_EQ(MergedText(bold + Moved(bold, 2, 1)), "bold - text\n");
    EXPECT_EQ(MergedText(Moved(TextLayer("below"), 0, 60) + Moved(TextLayer("right"), 200, 0) + TextLayer("left")),
              "left right\nbelow\n");
    EXPECT_EQ(MergedText(TextLayer("in") + Moved(TextLayer("out"), 0, 1100)), "in\n");

    Letters backwards = TextLayer("ab_cd");
    // After the reversal this letter comes first, where an end mark would split the text.
    backwards.back().layout = 0;
    std::ranges::reverse(backwards);
    EXPECT_EQ(MergedText(backwards), "ab cd\n");

    Letters form = TextLayer("aXb XXX c");
    // The form is written with X because GridLetters takes an underscore as an empty cell. The
    // field covers the whole image; the underscore inside a word stays and the word made of
    // underscores alone goes.
    for (tagLETTER& letter : form) letter.code = letter.code == 'X'_chr ? '_'_chr : letter.code;
    EXPECT_EQ(MergedText(form, {}, {image->Bounds()}), "a_b c\n");
}

TEST_F(PdfMerge, LogicalZonesAreReadOnceInWhateverOrderTheirZonesLie) {
    image->Zone(0).rect = {0, 0, 100, 50};
    AppendZone(*image, {100, 0, 400, 200});
    // Gives the new zone the sequence of zone 0, so both are read as one although zone 1 stands
    // between them in the list. Hence "six" comes before "two".
    image->SetZoneSeq(AppendZone(*image, {0, 50, 100, 200}), 0);
    EXPECT_EQ(MergedText(TextLayer("one   two\nsix   ten")), "one\nsix\ntwo\nten\n");
}

/// A letter keeps its box where the zones of its logical zone cover it together, however many of them overlap there,
/// and is cut to its own zone where they leave a gap.
TEST_F(PdfMerge, LettersAreCutToTheirLogicalZoneOnlyWhereItLeavesThemOut) {
    const struct {
        RECT middle, last;
        int width;
    } cases[] = {
        {{15, 0, 25, 100}, {18, 0, 200, 100}, 18},  // all three cover columns 18 and 19
        {{21, 0, 24, 100}, {25, 0, 200, 100}, 10},
    };
    image->Zone(0).rect = {0, 0, 20, 100};
    // Right edges are exclusive, so zone 0 ends at column 19. In the first case the zones cover 10
    // to 27 without a gap and the width stays 18. In the second column 20 is uncovered, so the
    // letter is cut to 10 to 19, a width of 10.
    for (const auto& [middle, last, width] : cases) {
        image->SetZoneSeq(AppendZone(*image, middle), 0);
        image->SetZoneSeq(AppendZone(*image, last), 0);
        const Letters merged = Merge(TextLayer("a"), {});  // columns 10 to 27
        EXPECT_EQ(result_, TAV_OK);
        ASSERT_EQ(merged.size(), 1u);
        EXPECT_EQ(merged[0].width, width) << middle.left;
        while (image->ZoneCount() > 1) ASSERT_EQ(ZoneDelete(image->Handle(), 1), TAV_OK);
    }
}

TEST_F(PdfMerge, LettersWithoutInternalCodesAreConverted) {
    Letters pdf = TextLayer("xxx");
    const WCHAR own[] = {'A', 7, 0xE9};
    // The codes all say x, but the result has to follow alternatives[1]: A stays A, the control
    // character 7 is rejected, and 0xE9 becomes an e with an acute accent.
    for (size_t i = 0; i < pdf.size(); ++i) pdf[i].doubt = 5, pdf[i].alternatives[1] = own[i];
    const Letters merged = Merge(pdf, {});
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[0].code, 'A'_chr);
    EXPECT_EQ(merged[1].code, CHR_REJECTED);
    EXPECT_EQ(merged[2].code, MakeCode('e', CHR_ACCENT_ACUTE));
}

TEST_F(PdfMerge, AWordOverAHardBreakStaysWholeOnlyWhenItIsKnown) {
    Know({u"notebook"});
    Letters pdf = TextLayer("notebook cupboard");
    // Puts word ends after "note" and "cup". Only "notebook" is in the dictionary, so only that
    // break is removed.
    pdf[3].layout = pdf[10].layout = TAV_LETTER_WORD_END;
    EXPECT_EQ(MergedText(pdf, GridLetters("notebook cupboard")), "notebook cup board\n");
}

TEST_F(PdfMerge, ChecksItsArguments) {
    const Letters letters = GridLetters("abc");
    tagLETTER* merged = nullptr;
    WORD count = 0;
    const auto merge = [&](const tagLETTER* pdf, tagLETTER** output) {
        return mergePD(image->Handle(), check, nullptr, pdf, 3, letters.data(), 3, output, &count, nullptr, 0);
    };
    EXPECT_EQ(merge(letters.data(), nullptr), TAV_ERR_ARGUMENT);
    EXPECT_EQ(merge(nullptr, &merged), TAV_ERR_ARGUMENT);
    EXPECT_EQ(MergedText({}, letters), "abc\n");
    // Moved 2000 down, the text layer lies outside the page, and the reading comes back as if
    // there were no text layer.
    EXPECT_EQ(MergedText(Moved(letters, 0, 2000), letters), "abc\n");
    // Comes last, since no merge succeeds once the module has stopped.
    _VoteQuit();
    EXPECT_EQ(merge(letters.data(), &merged), TAV_ERR_POINTER);
}

TEST_F(PdfMerge, LettersAreCutToTheImageWhichTheyNeed) {
    // This zone lies beyond the image, which is 1000 wide, so that the b has a zone at all. The a
    // spans 985 to 1002 and is cut to 15 columns; the b starts at 1005 and keeps none, yet stays
    // in the result.
    AppendZone(*image, {1000, 0, 1200, 1000});
    const Letters merged = Merge(Moved(TextLayer("ab"), 975, 0), {});
    EXPECT_EQ(result_, TAV_OK);
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].width, 15);
    EXPECT_EQ(merged[1].width, 0) << "it begins beyond the right edge";

    tagLETTER* letters = nullptr;
    WORD count = 0;
    const Letters pdf = TextLayer("ab");
    const auto stranger = reinterpret_cast<HIMG>(&count);
    EXPECT_EQ(mergePD(stranger, check, nullptr, pdf.data(), 2, pdf.data(), 2, &letters, &count, nullptr, 0),
              TAV_ERR_IMG_HANDLE);
    EXPECT_EQ(letters, nullptr);
    // With an empty text layer the same false handle does no harm, as the letters of the reading
    // are returned without the image.
    EXPECT_EQ(mergePD(stranger, check, nullptr, nullptr, 0, pdf.data(), 2, &letters, &count, nullptr, 0), TAV_OK);
    const DiagPtr<tagLETTER[]> owned(letters);
    EXPECT_EQ(count, 2);
}

TEST_F(PdfMerge, DamagedPagesEndWithLettersOrACode) {
    std::mt19937 random(1);
    const auto damaged = [&](Letters letters) {
        // At most 11 edits fall on 49 letters, so erasing cannot empty the page and the modulus by
        // its size is never zero.
        for (int edit = random() % 12; edit > 0; --edit) {
            tagLETTER& letter = letters[random() % letters.size()];
            switch (random() % 6) {
                case 0:
                    letter.code = CHR_REJECTED;
                    break;
                case 1:
                    letter.width = random() % 60;
                    break;
                case 2:
                    letter.spaces ^= 1;
                    break;
                case 3:
                    letter.layout ^= TAV_LETTER_LINE_END;
                    break;
                case 4:
                    std::swap(letter, letters[random() % letters.size()]);
                    break;
                default:
                    letters.erase(letters.begin() + (&letter - letters.data()));
            }
        }
        return Moved(letters, random() % 12, 0);
    };
    const Letters page = TextLayer("the quick brown fox\njumps over the lazy\ndog and runs far away");
    int failures = 0;
    for (int round = 0; round < 500; ++round) {
        EXPECT_EQ(Merge(damaged(page), damaged(page)).empty(), result_ != TAV_OK);
        // Damage may make a merge give up, but only with this one code.
        EXPECT_TRUE(result_ == TAV_OK || result_ == TAV_ERR_GENERAL) << result_;
        failures += result_ != TAV_OK;
    }
    // Keeps giving up rare: fewer than 25 of the 500 rounds, which is below five percent.
    EXPECT_LT(failures, 25);
}

}  // namespace
}  // namespace tav::test
