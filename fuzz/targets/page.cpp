// A page through preprocessing and zoning. Random pixels would never look like text or a table, so the input is a
// recipe: the page's size and settings, then things to draw.
#include <tav/image_settings.h>
#include <tav/preprocess.h>
#include <tav/zones.h>

#include <random>

#include "support/page_image.h"
#include "support/target.h"

namespace tav::fuzz {
namespace {

using test::TestPage;

// Consume reads the input as a stream of small choices: first the size, resolution, depth, skew
// and settings, then drawings until the bytes or the allowance run out. Recipe turns each choice
// into a value within its range, so no input has to be rejected. The finished page becomes an
// image, is preprocessed if the recipe says so, and goes on to zoning; the table search follows
// only if zoning succeeds. Adding or moving a read changes what all later bytes of an existing
// input mean.
constexpr int kLongestSide = 1000;
constexpr int kMostDrawings = 24;

/// Takes numbers off the front of the input; zeros once it is used up.
class Recipe {
public:
    explicit Recipe(std::string_view bytes) : bytes_(bytes) {}

    bool IsUsedUp() const { return bytes_.empty(); }

    // The limit must be above 0. Up to 256 one byte is used, beyond that two, the low one first:
    // 0x34 0x12 is 4660, which under a limit of 1000 gives 660.
    int Below(int limit) {
        const int low = Byte();
        return (limit > 256 ? low | Byte() << 8 : low) % limit;
    }

    bool Flag() { return Below(2); }

    // Repeating a value makes it likelier: with {1, 1, 1, 1, 8, 24}, about two bytes in three
    // choose 1. The first value is also what a used-up recipe gets.
    template <class Value>
    Value OneOf(std::initializer_list<Value> values) {
        return values.begin()[Below(static_cast<int>(values.size()))];
    }

    /// Never empty.
    RECT Area(SIZE page) {
        const int left = Below(page.cx), top = Below(page.cy);
        // The width is at most what is left of the page: on one 100 wide, a left of 90 allows a
        // right of 91 to 100. Both page sides must be at least 1. Braces fix the order of the
        // reads, right before bottom.
        return {left, top, left + 1 + Below(page.cx - left), top + 1 + Below(page.cy - top)};
    }

    test::TextStyle Style() { return {.points = OneOf({4., 6., 8., 11., 24.}), .justified = Flag(), .ink = Ink()}; }

private:
    BYTE Ink() { return OneOf<BYTE>({0, 0, 0, 0, 120, 255}); }

    uint8_t Byte() {
        if (bytes_.empty()) return 0;
        const char byte = bytes_.front();
        bytes_.remove_prefix(1);
        // The unsigned return type turns a negative char into 128 to 255; otherwise the remainder
        // in Below could be negative, and OneOf would index before its list.
        return byte;
    }

    std::string_view bytes_;
};

// Count must stay last, as it is the limit for choosing a kind. A new kind without a case of its
// own in Draw would come out as specks.
enum class Drawing { Paragraph, Table, HorizontalRule, VerticalRule, Picture, Fill, Specks, Count };

void DrawTable(TestPage& page, const RECT& area, Recipe& recipe) {
    test::CellTexts texts(1 + recipe.Below(8), std::vector<std::string>(1 + recipe.Below(5)));
    for (auto& row : texts)
        for (std::string& cell : row) cell = recipe.OneOf({"", "12.50", "Total", "Two words", "Two\nlines"});
    const auto ruling = recipe.OneOf({test::Ruling::None, test::Ruling::Rows, test::Ruling::Grid});
    page.Table(area, texts, {ruling, 1 + recipe.Below(4), recipe.Style()});
}

void Draw(TestPage& page, Recipe& recipe) {
    const auto drawing = static_cast<Drawing>(recipe.Below(static_cast<int>(Drawing::Count)));
    // Read for every kind, even for specks, which do not use it.
    RECT area = recipe.Area(page.Size());
    switch (drawing) {
        case Drawing::Paragraph: {
            // Read before the call, because the order in which a call's arguments are evaluated is
            // not fixed and Style reads from the recipe too.
            const std::string text = test::Prose(1 + recipe.Below(200));
            page.Paragraph(area, text, recipe.Style());
            break;
        }
        case Drawing::Table:
            DrawTable(page, area, recipe);
            break;
        case Drawing::HorizontalRule:
            // One to six pixels thick, but never beyond the area: top 10, bottom 12 and a
            // thickness of 6 leave the bottom at 12.
            area.bottom = std::min(area.bottom, area.top + 1 + recipe.Below(6));
            page.Rule(area);
            break;
        case Drawing::VerticalRule:
            area.right = std::min(area.right, area.left + 1 + recipe.Below(6));
            page.Rule(area);
            break;
        case Drawing::Picture:
            page.Picture(area, recipe.Flag());
            break;
        case Drawing::Fill:
            page.Fill(area, static_cast<BYTE>(recipe.Below(256)));
            break;
        default: {
            const int count = recipe.Below(2000);
            page.Speckle(count, 1 + recipe.Below(5));
        }
    }
}

// The settings outlast a single input, so each is set anew every time, and none of these is
// carried over from the input before.
void ChooseSettings(Recipe& recipe) {
    TavSetImgBinarizationMode(static_cast<IMG_CONVERSION>(recipe.Below(5)));
    TavSetImgResolEnhancement(static_cast<IMG_RESENH>(recipe.Below(3)));
    TavSetImgInvert(static_cast<IMG_INVERT>(recipe.Below(3)));
    TavSetImgDeskew(static_cast<IMG_DESKEW>(recipe.Below(3)));
    TavSetImgRotation(static_cast<IMG_ROTATE>(recipe.Below(5)));
    TavSetImgDespeckleMode(recipe.Flag());
    TavSetDecompMethod(recipe.OneOf({DECOMP_LEGACY, DECOMP_LEGACY, DECOMP_STANDARD, DECOMP_FAST}));
    TavSetNongriddedTableDetect(recipe.Flag());
    // On for one byte in four, and off once the recipe is used up, since 0 is not 1.
    TavSetForceSingleColumn(recipe.Below(4) == 1);
}

}  // namespace

void Consume(std::string_view input) {
    Recipe recipe(input);
    const SIZE size = {1 + recipe.Below(kLongestSide), 1 + recipe.Below(kLongestSide)};
    TestPage page(size, recipe.OneOf({75, 100, 150, 200, 300, 600}));
    const int depth = recipe.OneOf({1, 1, 1, 1, 8, 24});
    const double skew = recipe.OneOf({0., 0., 0., 0., 0.4, -2., 9., 90.});
    const bool isPreprocessed = recipe.Flag();
    ChooseSettings(recipe);
    for (int count = 0; count < kMostDrawings && !recipe.IsUsedUp(); ++count) Draw(page, recipe);
    if (skew != 0 && std::min(size.cx, size.cy) > 1) page.Skew(skew);  // turning interpolates between pixels

    const test::ImagePtr image = test::ToImage(page, depth);
    if (isPreprocessed) Succeeds(TavPreprocessImg(image->Handle()));
    if (Succeeds(TavLocateZones(image->Handle(), nullptr))) Succeeds(TavLocateTable(image->Handle(), 0, true));
}

/// Any bytes are a recipe.
std::vector<std::string> MakeSeeds() {
    // The default seed gives the same seeds on every run.
    std::minstd_rand random;
    std::vector<std::string> seeds(24);
    for (std::string& seed : seeds)
        for (size_t length = 40 + random() % 120; seed.size() < length;) seed += static_cast<char>(random() >> 8);
    return seeds;
}

}  // namespace tav::fuzz
