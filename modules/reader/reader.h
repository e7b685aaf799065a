// The line reader that all machine-print engines share (docs/engines.md).
//
// It finds the lines of the zones, has them read on as many threads as there are processors, and delivers the letters
// in reading order on the calling thread. What a line reads as does not depend on the thread that takes it.
#pragma once

#include "reader/hints.h"
#include "support/delivery.h"
#include "support/page.h"

namespace tav::engine {

/// What sets one engine's reading apart from another's.
struct View {
    tagRECOGNITIONMODULE engine;
    double stretch = 1;                     ///< of the width of the lines
    tagCHR_FILTER filter = FILTER_DEFAULT;  ///< narrows the zones' character sets further
    bool dotted = false;                    ///< all zones are the print of a needle printer, whatever they say
    bool vouches = false;                   ///< words that it is sure of are protected from the vote
    bool keepsNoise = false;                ///< lines that read as nonsense are delivered too
    const Hints* hints = nullptr;
};

/// TAV_ERR_SPELL_LANGUAGE, with the package to install as the text of the last error, for a missing model.
tagTAVERR ReadPage(const Page& page, const View& view, Delivery& delivery);
/// The same for the chosen zones of an image.
tagTAVERR ReadImage(HIMG image, const ZoneChoice& isChosen, const View& view, Delivery& delivery);

/// Frees the models, which the next reading loads again.
tagTAVERR QuitReader();

}  // namespace tav::engine
