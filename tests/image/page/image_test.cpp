/*
 * Checks the image object: its handle, bitmap, palette, zones, letters and black-and-white
 * partner. Much of it is about ownership, that is, who frees a bitmap or partner and what is
 * refused while a lock is held. HostImage supplies its own bitmap memory, so that attaching can be
 * tried within a class and between two. Letter editing is compared with a plain vector after
 * thousands of random steps.
 */
#include <tav/diagnostics.h>
#include <tav/images.h>

#include <cstring>
#include <memory>

#include "image/pixel_grid.h"
#include "support/started_library.h"

namespace tav::test {
namespace {

constexpr SIZE kDpi = {300, 300};

/// A host's image class, which keeps its bitmap in dirty memory of its own.
class HostImage : public CImage {
public:
    using CImage::CImage;
    // Must run here: once the base destructor starts, virtual calls no longer reach this class,
    // and the base would find a pointer into memory_, which is gone by then.
    ~HostImage() override { FreeBitmap(); }
    const char* GetClassNameA(int level) const override { return level ? CImage::GetClassNameA(level - 1) : "Host"; }
    const char* GetAllocClassName() const override { return "Host"; }

protected:
    BYTE* AllocBitmap(DWORD bytes) override {
        // The non-zero fill exposes any code that takes fresh bitmap memory to be cleared.
        memory_.assign(bytes, 0xAA);
        return bitmap_.bits = memory_.data();
    }
    void FreeBitmap() override { bitmap_.bits = nullptr; }

private:
    std::vector<BYTE> memory_;
};

TEST(Image, HandleCheckAcceptsOnlyLiveImages) {
    HostImage derived;
    EXPECT_EQ(CImage::CheckHandle(derived.Handle()), &derived);

    CImage* const image = ImageNew(0);
    const HIMG freed = image->Handle();
    delete image;
    int foreign = 0;
    // Null, a deleted image, memory that holds no image and an address that cannot be read must
    // all be refused without a crash.
    for (const HIMG handle : {HIMG{}, freed, reinterpret_cast<HIMG>(&foreign), reinterpret_cast<HIMG>(16)})
        EXPECT_EQ(FailureOf(CImage::CheckHandle(handle)), TAV_ERR_IMG_HANDLE);
}

TEST(Image, HostFactoryServesUntilTheNextStartAndQuitDeletesJoinedImages) {
    ImageSetCreateImgCallback([](int, int, CImage**) { return TAV_ERR_BUSY; });
    EXPECT_EQ(FailureOf(ImageNew(0)), TAV_ERR_BUSY);
    HIMG forgotten = nullptr;
    {
        const StartedLibrary library;
        // Nothing here deletes this image; its handle must be dead once the library's scope has
        // closed. That the call works at all shows that the start dropped the failing factory.
        forgotten = ImageNew(1)->Handle();
    }
    EXPECT_EQ(CImage::CheckHandle(forgotten), nullptr);
}

TEST(Image, CreateRefusesBadAndOversizedGeometry) {
    // The last two sizes overflow 32 bits. At three bytes a pixel, 0x55555556 pixels take 2^32 + 2
    // bytes, which would wrap to 2.
    const struct {
        SIZE size, dpi;
        WORD depth;
        tagTAVERR code;
    } cases[] = {
        {{10, 10}, kDpi, 25, TAV_ERR_ARGUMENT},      {{10, 10}, {0, 300}, 1, TAV_ERR_ARGUMENT},
        {{0, 10}, kDpi, 1, TAV_ERR_ARGUMENT},        {{10, -1}, kDpi, 1, TAV_ERR_ARGUMENT},
        {{65536, 65537}, kDpi, 8, TAV_ERR_MEMORY},  // wraps to 64 KB in 32 bits
        {{0x55555556, 1}, kDpi, 24, TAV_ERR_MEMORY},
    };
    CImage image;
    for (const auto& c : cases) EXPECT_EQ(FailureOf(image.Create(c.size, c.dpi, c.depth)), c.code) << c.size.cx;

    // A height of zero is accepted, unlike a width of zero: the image has a line size but no
    // bitmap. 100 pixels need 13 bytes, which are rounded up to 16.
    ASSERT_TRUE(image.Create({100, 0}, kDpi, 1));
    EXPECT_EQ(image.LineSize(), 16);
    EXPECT_EQ(FailureOf(image.GetLineAddress(0)), TAV_ERR_IMG_NO_BITMAP);

    ASSERT_TRUE(image.Create({100, 2}, kDpi, 1));
    const LockedBitmap lock(image);
    // A new bitmap would leave the holder of the lock with a stale address.
    EXPECT_EQ(FailureOf(image.Create({1, 1}, kDpi, 1)), TAV_ERR_IMG_LOCKED);
}

TEST(Image, AdoptsACallersBitmapOnlyWithLinesThatHoldTheWidth) {
    // Declared before the image, so the bytes outlive the object that points to them.
    BYTE bits[] = {1, 2, 3, 4, 5, 6};
    CImage image;
    EXPECT_EQ(FailureOf(image.Attach(tagIMAGE{bits, {4, 2}, 3, kDpi, 8})), TAV_ERR_ARGUMENT);
    ASSERT_TRUE(image.Attach(tagIMAGE{bits, {3, 2}, 3, kDpi, 8}));
    image.SetFormat(IMAGE_BOTTOM_UP);
    EXPECT_EQ(image.GetLineAddress(0), bits + 3);
    EXPECT_EQ(GridOf(image), (PixelGrid{{4, 5, 6}, {1, 2, 3}}));
}

TEST(Image, AttachMovesThePageWithinAClassAndCopiesItBetweenClasses) {
    CImage plain;
    HostImage host;
    for (CImage* const target : std::initializer_list<CImage*>{&plain, &host}) {
        const PixelGrid pixels = {{1, 2, 3}, {4, 5, 6}};
        CImage source;
        Paint(source, pixels, 8);
        source.SetPalette(CImage::GrayRamp());
        source.SetPathName("page.tif", 3);
        source.AdjustSlope(-7);
        const CZone zone;
        const tagLETTER letter = {};
        source.InsertZone(-1, &zone);
        source.InsertLetter(0, &letter);
        const BYTE* const bits = source.GetBitmapAddress();

        ASSERT_TRUE(target->Attach(source));
        // The plain target takes over the very same bitmap, while the host target gets a copy in
        // its own memory. The source ends up empty in both cases.
        EXPECT_EQ(target->GetBitmapAddress() == bits, target == &plain);
        EXPECT_EQ(GridOf(*target), pixels);
        EXPECT_STREQ(target->GetPathName(), "page.tif");
        EXPECT_EQ(target->GetPage(), 3);
        EXPECT_EQ(target->GetSlope(), -7);
        EXPECT_EQ(target->GetPaddingValue(), 255u);
        EXPECT_TRUE(target->IsPalette() && target->ZoneCount() == 1 && target->Letters().size() == 1);
        EXPECT_FALSE(source.IsBitmap() || source.IsPalette() || source.ZoneCount() || source.Letters().size());
    }
    EXPECT_EQ(FailureOf(plain.AttachBitmap(host)), TAV_ERR_IMG_LOCKED);
    ASSERT_TRUE(host.Create({2, 1}, kDpi, 8));
    // The memory was filled with 0xAA just before, so the zeros show that Create() clears it.
    EXPECT_EQ(GridOf(host), (PixelGrid{{0, 0}}));
}

TEST(Image, BlackAndWhitePartnerGetsScaledZonesAndDiesWithItsOwner) {
    CImage gray;
    gray.Create({100, 100}, kDpi, 8);
    gray.SetPathName("gray.png", 2);
    CZone zone;
    zone.rect = {10, 20, 100, 50};
    gray.InsertZone(-1, &zone);

    CImage* bin = ImageNew(1);
    // 599 / 300 is about 1.997 and is snapped to 2, so coordinates and zones double exactly. On
    // the way back 21 / 2 is cut to 10.
    bin->Create({200, 200}, {599, 599}, 1);
    gray.AttachBin(bin, 0, 77);
    EXPECT_EQ(gray.Or2Bn(10), 20);
    EXPECT_EQ(gray.Bn2Or(21), 10);
    EXPECT_EQ(bin->Zone(0).rect, (RECT{20, 40, 200, 100}));
    EXPECT_EQ(bin->GetBinmode(), 77);
    EXPECT_FALSE(bin->GetAutoCompress());
    EXPECT_STREQ(bin->GetGrayPathName(), "gray.png");
    EXPECT_EQ(FailureOf(gray.GetImageArea(bin, nullptr, nullptr, IMG_STRETCH_DELETE)), TAV_ERR_ARGUMENT);

    bin->LockBitmap();
    EXPECT_EQ(FailureOf(gray.AttachBin(nullptr, 0, 0)), TAV_ERR_IMG_LOCKED);
    // Deleting the partner directly must also clear the owner's pointer to it. In the second round
    // below the owner goes first and takes the partner along.
    delete bin;
    EXPECT_EQ(gray.GetBin(), nullptr);

    bin = ImageNew(0);
    const HIMG handle = bin->Handle();
    gray.AttachBin(bin, 1, 0);
    gray.Free();
    EXPECT_EQ(CImage::CheckHandle(handle), nullptr);
}

TEST(Image, ArithmeticOfTheAttributes) {
    CImage image;
    image.AdjustSlope(32767);
    // The slope is kept in 16 bits, so 32767 + 1 wraps round.
    image.AdjustSlope(1);
    EXPECT_EQ(image.GetSlope(), -32768);
    image.SetResEnh(33);
    EXPECT_EQ(image.GetResEnh(), 33);
    EXPECT_FLOAT_EQ(SnapDpiRatio(401, 300), 401.0f / 300);
    EXPECT_EQ(SnapDpiRatio(299, 300), 1.0f);

    // The padding is the brightest entry by perceived brightness, not by the largest channel:
    // green 200 weighs about 117 and 255 in an outer channel at most 76. Of the two equal greens
    // the first wins.
    BYTE palette[CImage::kPaletteBytes] = {255, 0, 0, 0, 200, 0, 0, 200, 0};
    EXPECT_EQ(FailureOf(image.SetPalette(palette)), TAV_ERR_ARGUMENT);
    image.Create({1, 1}, kDpi, 8);
    image.SetPalette(palette);
    EXPECT_EQ(image.GetPaddingValue(), 1u);
}

TEST(Image, OnlyEightBitImagesTakeAPaletteAndTheOthersSaySo) {
    BYTE ramp[CImage::kPaletteBytes];
    for (int i = 0; i < CImage::kPaletteBytes; ++i) ramp[i] = BYTE(i / 3);
    for (const WORD depth : {1, 4, 8, 24}) {
        HIMG image = nullptr;
        ASSERT_EQ(TavCreateImg(4, 2, 300, 300, depth, &image), TAV_OK);
        const tagTAVERR expected = depth == 8 ? TAV_OK : TAV_ERR_ARGUMENT;
        EXPECT_EQ(TavSetImgPalette(image, ramp), expected) << depth;
        // Neither TRUE nor FALSE, so the call has to write the answer itself.
        BOOL kept = -1;
        BYTE palette[CImage::kPaletteBytes] = {};
        EXPECT_EQ(TavIsImgPalette(image, &kept), TAV_OK);
        EXPECT_EQ(kept, depth == 8) << depth;
        EXPECT_EQ(TavGetImgPalette(image, palette), expected) << depth;
        EXPECT_EQ(std::memcmp(palette, ramp, sizeof ramp) == 0, depth == 8) << depth;
        EXPECT_EQ(TavFreeImg(image), TAV_OK);
    }
}

TEST(Image, LetterEditsMatchAVector) {
    std::mt19937 random(1);
    CImage image;
    std::vector<WORD> model;
    // The first 2500 steps only insert. After that, inserting one and deleting two are about
    // equally likely, so the list shrinks on average. The step number in left identifies each
    // letter.
    for (WORD step = 0; step < 6000; ++step) {
        const int index = random() % (model.size() + 1);
        if (step < 2500 || random() % 2) {
            tagLETTER letter = {};
            letter.left = step;
            ASSERT_TRUE(image.InsertLetter(index, &letter));
            model.insert(model.begin() + index, step);
        } else if (index < std::ssize(model)) {
            ASSERT_TRUE(image.DeleteLetters(index, 2));
            // A deletion of two at the last letter removes just that one, hence the limit.
            model.erase(model.begin() + index, model.begin() + std::min<int>(index + 2, model.size()));
        }
    }
    EXPECT_TRUE(std::ranges::equal(image.Letters(), model, {}, [](const tagLETTER& l) { return l.left; }));

    LONG count = 0;
    tagLETTER* const letters = image.GetText(&count);
    EXPECT_EQ(FailureOf(image.InsertLetter(count + 1, letters)), TAV_ERR_ARGUMENT);
    EXPECT_EQ(FailureOf(image.DeleteLetter(count)), TAV_ERR_ARGUMENT);
    // Hands the image its own array back with a count of 5. The next insertion then takes its
    // source from that same array, so the letter must be read before the others are moved.
    image.Attach(letters, 5);
    EXPECT_EQ(image.InsertLetter(0, letters + 4)->left, model[4]);
    // Detach() passes the array to the caller, who has to free it; the five letters and the one
    // inserted make 6.
    EXPECT_TRUE(TavDiagFree(image.Detach(&count)));
    EXPECT_EQ(count, 6);
}

}  // namespace
}  // namespace tav::test
