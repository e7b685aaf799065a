// A phrase as the recogniser sees it: its own ink alone, levelled, in gray and at the height that the models read.
#pragma once

#include <vector>

#include "reader/phrase.h"

namespace tav::engine {

struct LinePicture {
    int width = 0;
    int height = 0;
    std::vector<BYTE> gray;  ///< row by row; 0 is black
    double pageLeft = 0;
    double scaleX = 1;

    double PageX(double x) const { return pageLeft + x / scaleX; }
};

/// `stretch` widens the picture, or narrows it when below 1.
LinePicture DrawPhrase(const Phrase& phrase, double stretch);
/// The width of the picture that DrawPhrase draws, which the recogniser's time is nearly proportional to.
int PictureWidth(const Phrase& phrase, double stretch);

}  // namespace tav::engine
