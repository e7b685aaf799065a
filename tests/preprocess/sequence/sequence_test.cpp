/*
 * Runs whole-page operations through image handles and checks the picture, the stored settings and
 * the progress calls that come out. Most cases use the fixture, which holds a started library for
 * the length of a test and takes the progress callback away at its end. The last case starts only
 * a part of the library, so it stays outside the fixture.
 */
#include <tav/engine_settings.h>
#include <tav/image_ops.h>
#include <tav/images.h>
#include <tav/preprocess.h>

#include <thread>

#include "image/pixel_grid.h"
#include "support/page_image.h"
#include "support/rect_printing.h"
#include "support/started_library.h"

namespace tav::test {
namespace {

// Passed to the library as the callback's context; its answer decides whether the running
// operation goes on.
struct Listener {
    std::vector<int> percents;
    std::thread::id thread;
    tagTAVERR answer = TAV_OK;

    static tagTAVERR Hear(tagPROGRESSMONITOR* progress, void* context) {
        auto& self = *static_cast<Listener*>(context);
        self.percents.push_back(progress->percent);
        self.thread = std::this_thread::get_id();
        return self.answer;
    }
};

class Sequence : public testing::Test {
protected:
    // The callback's context points at a listener on the stack of a test body, which is gone by
    // now. The library is still started here, because members are destroyed after this body has
    // run.
    ~Sequence() override { TavSetCallback2(nullptr, nullptr); }

    static TestPage TextPage() {
        TestPage page({1500, 1800}, 300);
        page.Paragraph({200, 200, 1300, 1600}, Prose(400));
        return page;
    }

    StartedLibrary library_;
};

TEST_F(Sequence, ReportsOnTheCallersThreadAndCanBeCancelled) {
    Listener listener;
    TavSetCallback2(Listener::Hear, &listener);
    TavSetImgDeskew(IMG_DESKEW_NO);
    TavSetImgRotation(IMG_ROTATE_RIGHT);
    const ImagePtr image = BlankImage({300, 200});
    EXPECT_EQ(TavPreprocessImg(image->Handle()), TAV_OK);
    // With deskewing off and the rotation fixed, the steps are the same on each run; 100 arrives
    // twice.
    EXPECT_EQ(listener.percents, (std::vector{8, 16, 91, 100, 100}));
    EXPECT_EQ(listener.thread, std::this_thread::get_id());
    EXPECT_EQ(image->Size(), (SIZE{200, 300}));

    // The caller gets the cancel code, not the listener's own. The size stays 200 by 300, where
    // another quarter turn would have made it 300 by 200.
    listener.answer = TAV_ERR_GENERAL;
    EXPECT_EQ(TavPreprocessImg(image->Handle()), TAV_ERR_CANCELLED);
    EXPECT_EQ(image->Size(), (SIZE{200, 300}));
    EXPECT_EQ(TavPreprocessImg(nullptr), TAV_ERR_IMG_HANDLE);
}

TEST_F(Sequence, MakesAPageUprightLevelAndDarkOnLightAndCanRepeatThat) {
    TestPage page = TextPage();
    page.Skew(2);
    page.Invert();
    // The twin gets the same input, so that the corrections recorded for the first image can be
    // replayed on it and compared pixel by pixel.
    const ImagePtr image = ToImage(page), twin = ToImage(page);
    for (CImage* each : {image.get(), twin.get()}) {
        ImgRotate(each->Handle(), IMG_ROTATE_LEFT);
        ImgSetPathName(each->Handle(), "page.tif", 0);
    }
    ASSERT_EQ(TavPreprocessImg(image->Handle()), TAV_OK);

    IMGPREPROCINFO done;
    ImgGetPreproc(image->Handle(), &done);
    EXPECT_EQ(done.rotation, IMG_ROTATE_RIGHT);
    // A skew of 2 degrees has a tangent of 0.0349, about 35 in a thousand.
    EXPECT_NEAR(std::abs(done.slope), 35, 4);
    EXPECT_TRUE(done.inverted);
    int slope;
    IMG_ROTATE rotation;
    EXPECT_EQ(TavDetectImgSkew(image->Handle(), &slope, &rotation), TAV_OK);
    EXPECT_LE(std::abs(slope), 5);

    EXPECT_EQ(ImgDoPreproc(twin->Handle(), &done), TAV_OK);
    EXPECT_TRUE(GridOf(*twin) == GridOf(*image));
}

TEST_F(Sequence, DoublesAFaxWithItsZones) {
    const ImagePtr image = BlankImage({400, 100});
    image->SetResolution({204, 98});
    AppendZone(*image, {10, 20, 110, 90});
    ASSERT_EQ(ImgFaxCorrection(image->Handle()), TAV_OK);
    // The second call must change nothing, or the height would reach 400. Only the vertical axis
    // doubles: 98 dpi becomes 196, and the zone's 20 to 90 becomes 40 to 180.
    ASSERT_EQ(ImgFaxCorrection(image->Handle()), TAV_OK);
    EXPECT_EQ(image->Size(), (SIZE{400, 200}));
    EXPECT_EQ(image->Resolution(), (SIZE{204, 196}));
    EXPECT_EQ(image->Zone(0).rect, (RECT{10, 40, 110, 180}));
    EXPECT_TRUE(image->GetFaxCorrection());
}

TEST_F(Sequence, ATimeOutLeavesTheImageUnlockedAndUsable) {
    TestPage page;
    page.Paragraph({200, 200, 2200, 3200}, Prose(900));
    const ImagePtr image = ToImage(page, 24);
    TavSetTimeOut(1);
    EXPECT_EQ(TavPreprocessImg(image->Handle()), TAV_ERR_TIMEOUT);
    EXPECT_EQ(image->GetLockCounter(), 0);
    // The limit outlasts the call that it stopped, so it is raised before the same image is tried
    // again.
    TavSetTimeOut(180000);
    EXPECT_EQ(TavPreprocessImg(image->Handle()), TAV_OK);
}

TEST(SequenceInPart, WaitsAlthoughTheToolkitHasNoTimeOutYet) {
    ASSERT_EQ(TavInitPart(TAV_LEVEL_NO_RECOGNITION), TAV_OK);
    EXPECT_EQ(TavPreprocessImg(BlankImage({2000, 2000})->Handle()), TAV_OK);
    EXPECT_EQ(TavQuitPart(), TAV_OK);
}

}  // namespace
}  // namespace tav::test
