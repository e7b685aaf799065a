// After recognition, removes the text zones that turned out to hold specks, rules or parts of pictures.
#include <tav/page_tools.h>

#include <new>
#include <tav/manwin.hpp>
#include <tav/pixels.hpp>
#include <tav/thresholds.hpp>

#include "layout/consolidation/letter_verdict.h"
#include "layout/consolidation/surroundings.h"

namespace tav {
namespace {

// When set, skips the whole conversion, including the debug window; ConsolidatePage still applies
// the groups.
INT_THRESHOLD conversionDisabled("_Disable_TextZoneConv", 0);
INT_THRESHOLD zconv_convertinframes("zconv_convertinframes", 1);
INT_THRESHOLD zconv_debug_PDF("zconv_debug_PDF", 0);
INT_THRESHOLD zconv_debug_displaypcon("zconv_debug_displaypcon", 0);

constexpr MW_COLOR kPlainPen{6};
constexpr int kWindowFlags = 19;

// Lilac is for converted groups that are not excluded. Graphics that were not converted are blue,
// and so are converted ones that are excluded.
MW_COLOR PenFor(const CZoneGroup& group) {
    if (group.kind == GroupKind::Noise) return MW_RED;
    if (group.kind != GroupKind::Graphics) return kPlainPen;
    return group.converted && !group.excluded ? MW_LILAC : MW_BLUE;
}

void PconShowZones(const CPageGroups& page) {
    CImage& image = page.Image();
    const int width = image.Width() + 1, height = image.Height() + 1;
    MANWIN* const window =
        MANWIN::create_window("Zones after PCON (red: noise, lilac: changed to graphics, blue: graphics", 0, 0, width,
                              height, 0, 0, width, height, kWindowFlags);
    if (!window) return;
    const PIXELS pixels(image.Handle(), false);
    window->image(0, 0, &pixels);
    window->brush_color(MW_NO_FILL);
    window->pen_color(kPlainPen);
    for (const CZoneGroup& group : page.Groups()) {
        const MW_COLOR pen = PenFor(group);
        // The plain pen is already set and is put back after each coloured group, so text needs no
        // change.
        if (pen != kPlainPen) window->pen_color(pen);
        for (const int zone : group.zones) {
            const RECT& rect = image.Zone(zone).rect;
            window->rectangle(rect.left, rect.top, rect.right, rect.bottom);
        }
        if (pen != kPlainPen) window->pen_color(kPlainPen);
    }
    window->update();
}

// The letters decide where they can; the surroundings are asked only when that verdict is
// doubtful.
GroupKind TrueKindOf(const CPageGroups& page, const CZoneGroup& group) {
    const LetterVerdict verdict = PconTextGroupVerdict(group, page.Image().Resolution());
    if (verdict == LetterVerdict::Doubtful) return PconSurroundVerdict(page, group);
    if (verdict == LetterVerdict::Noise) return GroupKind::Noise;
    return verdict == LetterVerdict::Graphics ? GroupKind::Graphics : GroupKind::Text;
}

void PconConvertZones(CPageGroups& page) {
    if (conversionDisabled) return;
    for (CZoneGroup& group : page.Groups()) {
        if (group.kind != GroupKind::Text || group.excluded) continue;
        if (const GroupKind kind = TrueKindOf(page, group); kind != GroupKind::Text) group.ConvertTo(kind);
    }
    // The passes over the whole page come after the loop, so that they start from the kinds it has
    // settled. Labels are handled on pages with PDF information, or on any page when the debug
    // setting is on.
    if (zconv_convertinframes) PconFramesToGraphics(page);
    if (zconv_debug_PDF || page.Image().GetPdfInfo()) PconLabelsToGraphics(page);
    if (zconv_debug_displaypcon) PconShowZones(page);
}

}  // namespace
}  // namespace tav

// The try block covers the whole function, so running out of memory becomes an error code, while
// other exceptions reach the caller. The image must not be null.
tagTAVERR ConsolidatePage(CImage* image, DWORD mode) try {
    tav::CPageGroups page(*image);
    tav::PconConvertZones(page);
    // The page object is given up to Apply, so this has to be the last step that uses it.
    std::move(page).Apply((mode & CONSOLIDATE_GRAPHICS_MASK) == CONSOLIDATE_DELETE_GRAPHICS);
    return TAV_OK;
} catch (const std::bad_alloc&) {
    return TAV_ERR_MEMORY;
}
