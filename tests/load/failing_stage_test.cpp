// A cancel, a time-out or a full disk ends the page with its code, and leaves nothing that harms the next one.

#include <algorithm>
#include <thread>

#include "load/load_fixture.h"
#include "support/full_medium.h"

namespace tav::test {
namespace {

// ReadFirstPage records the text and the number of temporary files of an undisturbed run.
// ExpectNextPageSucceeds compares with these after a failure, so it must come second.
class FailingStage : public LoadTest {
protected:
    tagTAVERR ProcessPage() const {
        // An old document would hide a run that wrote none.
        std::filesystem::remove(document_);
        // Goes back to the first page, so that repeated calls read the same one.
        TavSetImgFilePage(0);
        return TavProcessPages(document_.c_str(), nullptr, nullptr);
    }

    /// Reads a page with nothing in its way, and keeps what that gives.
    void ReadFirstPage() {
        // WritePages appends to a file that exists, so without this a second call would make a
        // file of two pages.
        std::filesystem::remove(folder_.Path("in.tif"));
        WritePages("in.tif", 1);
        ASSERT_EQ(ProcessPage(), TAV_OK);
        text_ = ReadFileText(document_);
        tempFiles_ = TempFileCount();
    }

    void ExpectNextPageSucceeds() const {
        // Counted before the next page runs, so that a leftover is laid to the page that failed.
        EXPECT_EQ(TempFileCount(), tempFiles_);
        EXPECT_EQ(ProcessPage(), TAV_OK);
        EXPECT_EQ(ReadFileText(document_), text_);
    }

    std::string text_;
    std::ptrdiff_t tempFiles_ = 0;
};

TEST_F(FailingStage, ACancelIsHeardAtEveryReport) {
    if (!Start()) return;
    static std::vector<tagPROGRESSMONITOR> reports;
    static size_t cancelFrom = SIZE_MAX;
    TavSetCBProgMon([](tagPROGRESSMONITOR* report) {
        reports.push_back(*report);
        // The report is stored before the count is compared, so cancelFrom = 0 already cancels the
        // first report. Later ones are cancelled too, and SIZE_MAX cancels none.
        return reports.size() > cancelFrom ? TAV_ERR_CANCELLED : TAV_OK;
    });
    ReadFirstPage();
    reports.clear();
    ASSERT_EQ(ProcessPage(), TAV_OK);
    const auto all = reports;
    for (const tagPROCESSID stage : {TAV_PROCESS_LOAD, TAV_PROCESS_PREPROCESS, TAV_PROCESS_LOCATE_ZONES,
                                     TAV_PROCESS_RECOGNIZE_2, TAV_PROCESS_WRITE_DOCUMENT}) {
        EXPECT_GT(std::ranges::count(all, stage, &tagPROGRESSMONITOR::process), 0) << stage;
    }
    // One run for each report of a complete page, with that report as the first to be answered by
    // a cancel.
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "process " << all[i].process << " at " << all[i].percent << " %");
        reports.clear();
        cancelFrom = i;
        EXPECT_EQ(ProcessPage(), TAV_ERR_CANCELLED);
        cancelFrom = SIZE_MAX;
        ExpectNextPageSucceeds();
    }
}

TEST_F(FailingStage, AnEngineThatTakesTooLongEndsItsPageInBothDrivers) {
    if (!Start()) return;
    for (const char* name : {"1.tif", "2.tif", "3.tif"}) WritePages(name, 1);
    // Comes after the other files because WritePages also makes its file the image source.
    ReadFirstPage();
    // This engine delivers its letter every 10 ms until the answer is no longer TAV_OK, so it ends
    // by being told to, not by itself.
    script_->readers["CoreRecognize"] = [](EngineCall& call) {
        while (call.deliver(call.letters.data()) == TAV_OK) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return TAV_OK;
    };
    OcrSetRMTimeOut(200);
    EXPECT_EQ(ProcessPage(), TAV_ERR_TIMEOUT);
    TavSetImgFileName(folder_.Path("*.tif").c_str());
    // The job over several files ends with TAV_OK although the slow engine is still installed: a
    // time-out here costs the page and not the job.
    EXPECT_EQ(TavProcessPagesEx("unused", nullptr, nullptr), TAV_OK);

    // Engine, time-out and image source go back to what they were for the recorded text.
    script_->readers.clear();
    OcrSetRMTimeOut(180'000);
    TavSetImgFileName(folder_.Path("in.tif").c_str());
    ExpectNextPageSucceeds();
}

/// Runs `work` while no file can grow beyond `bytes`.
tagTAVERR WithRoomFor(rlim_t bytes, const auto& work) {
    const FullMedium medium(bytes);
    return work();
}

TEST_F(FailingStage, AFullDiskIsNeverTakenForSuccess) {
    if (!Start()) return;
    for (const char* format : {"Text - Standard", "RTF Word 97"}) {
        ASSERT_EQ(TavSetTextFormat(format), TAV_OK);
        ReadFirstPage();
        // As the room grows, each file on the page's road is cut short in turn.
        rlim_t room = 0;
        // Ends at the first run that returns TAV_OK, which is zero.
        while (const tagTAVERR result = WithRoomFor(room, [&] { return ProcessPage(); })) {
            EXPECT_EQ(result, TAV_ERR_DISK_FULL) << format << " with room for " << room;
            // A small step makes the cut fall at many places within a file. The bound below keeps
            // a page that fails for ever from looping without end.
            room += 61;
            ASSERT_LT(room, 10'000u);
            ExpectNextPageSucceeds();
        }
        // At least one run must have failed, or the limit did not bite.
        EXPECT_GT(room, 0u);
        EXPECT_EQ(ReadFileText(document_), text_) << format << " with room for " << room;
    }
}

TEST_F(FailingStage, AStartOnAFullDiskLeavesNoEmptyListOfConverters) {
    if (!Start()) return;
    RemoveFromHome("CONVLIST.TXT");
    EXPECT_EQ(WithRoomFor(0, TxtReset), TAV_ERR_DISK_FULL);
    // A list left empty by the failed start would be found here, and the format below would be
    // missing from it.
    EXPECT_EQ(TxtReset(), TAV_OK);
    EXPECT_EQ(TavSetTextFormat("Text - Standard"), TAV_OK);
}

TEST_F(FailingStage, ADocumentOnAFullDeviceFailsAndLeavesTheDevice) {
    if (!Start()) return;
    ReadFirstPage();
    const std::string link = folder_.Path("full");
    std::filesystem::create_symlink("/dev/full", link);
    TavSetImgFilePage(0);
    EXPECT_EQ(TavProcessPages(link.c_str(), nullptr, nullptr), TAV_ERR_DISK_FULL);
    // Follows the link, so it holds only if both the link and the device behind it are still
    // there.
    EXPECT_TRUE(std::filesystem::is_character_file(link));
    ExpectNextPageSucceeds();
}

}  // namespace
}  // namespace tav::test
