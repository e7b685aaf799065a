// The zoning module: the library's own page decomposition behind the entries of an outside zoning engine.
//
// Recognition revises the zones of an outside engine by the letters that it has read: it finds tables without rule
// lines in them and weeds out noise. This module is what gives a page that revision. It reads no text itself.
#include <tav/engine_module.h>
#include <tav/image_ops.h>

#include <tav/decomposition.hpp>
#include <tav/image.hpp>

#include "cut_words.h"
#include "salt.h"

namespace {

/// Stands between the decomposition, which ignores the answers to its reports, and a caller that may cancel.
class ProgressRelay {
public:
    explicit ProgressRelay(LPCALLBACKFN progress) : progress_(progress) {
        current_ = this;
        DecompSetCallback(Report);
    }
    ProgressRelay(const ProgressRelay&) = delete;
    ProgressRelay& operator=(const ProgressRelay&) = delete;
    /// The library must not keep a callback into a module that may be unloaded.
    ~ProgressRelay() {
        DecompSetCallback(progress_);
        current_ = nullptr;
    }

    bool WasCancelled() const { return cancelled_; }

private:
    static tagTAVERR Report(tagPROGRESSMONITOR* report) {
        ProgressRelay* relay = current_;
        if (relay && relay->progress_ && !relay->cancelled_) {
            relay->cancelled_ = relay->progress_(report) == TAV_ERR_CANCELLED;
        }
        return TAV_OK;
    }

    static inline thread_local ProgressRelay* current_ = nullptr;
    LPCALLBACKFN progress_;
    bool cancelled_ = false;
};

bool IsText(const CZone& zone) {
    return zone.type != ZONE_TYPE_TABLE && zone.type != ZONE_TYPE_GRAPHICS && zone.type != ZONE_TYPE_LARGE_GRAPHICS;
}

}  // namespace

tagTAVERR LocatePlinxZones(HIMG handle, int, int, int, const RECT* rect, DWORD flags, LPCALLBACKFN progress) {
    CImage* image = CImage::CheckHandle(handle);
    if (!image) return TAV_ERR_NO_IMAGE;

    ProgressRelay relay(progress);
    const std::unique_ptr<CImage> cleaned = tav::zoning::WithoutSalt(*image);
    CImage* const decomposed = cleaned ? cleaned.get() : image;
    const tagTAVERR result = DecompLocate(decomposed, flags == PLINX_SINGLE_COLUMN, rect);
    if (cleaned && !image->CopyZones(cleaned.get(), 1)) return TAV_ERR_MEMORY;
    if (relay.WasCancelled()) {
        image->FreeZoneBuffer();
        return TAV_ERR_CANCELLED;
    }
    // The revision looks only at plain text.
    for (CZone& zone : image->Zones()) {
        if (IsText(zone)) zone.type = ZONE_TYPE_TEXT;
    }
    CImage* const print = result == TAV_OK ? GetBinImg(decomposed, BIN_IMAGE_UNENHANCED) : nullptr;
    // That of a camera picture is enlarged, and has other coordinates than the zones.
    if (print && print->Width() == image->Width()) tav::zoning::MendCutWords(*image, *print, rect);
    return result;
}

// Nothing to do: at the time-out the library stops its own decomposition, wherever that was called from.
void LocatePlinxZonesReset() {}
