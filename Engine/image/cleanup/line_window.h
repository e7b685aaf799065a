// A window of three lines that slides down a 1-bit page, for filters that work on 64 pixels at a time. It holds copies
// of its lines, so the page may be rewritten under it.
#pragma once

#include <tav/locked_bitmap.hpp>

#include <utility>
#include <vector>

#include "image/binarise/image_errors.h"
#include "image/raster/pixel_words.h"

namespace tav {

/// A line as words, white beyond both of its ends.
class WordLine {
public:
    explicit WordLine(int width) : width_(width), words_(PiecesOf(width, kWordPixels) + 2) {}

    int WordCount() const { return static_cast<int>(words_.size()) - 2; }
    /// The pixels of a word that lie inside the line.
    PixelWord Inside(int word) const { return FirstPixels(width_ - word * kWordPixels); }

    PixelWord& operator[](int word) { return words_[word + 1]; }
    PixelWord operator[](int word) const { return words_[word + 1]; }
    /// The word in which each pixel has the value of its left (right) neighbour.
    PixelWord Left(int word) const { return (*this)[word] >> 1 | (*this)[word - 1] << (kWordPixels - 1); }
    PixelWord Right(int word) const { return (*this)[word] << 1 | (*this)[word + 1] >> (kWordPixels - 1); }
    /// Where a pixel and both its neighbours are black, and where any of the three is.
    PixelWord AllOfThree(int word) const { return Left(word) & (*this)[word] & Right(word); }
    PixelWord AnyOfThree(int word) const { return Left(word) | (*this)[word] | Right(word); }

    void Load(const BYTE* line) {
        for (int word = 0; word < WordCount(); ++word) {
            (*this)[word] = LoadPixels(line + 8 * word, width_ - word * kWordPixels) & Inside(word);
        }
        words_.back() = 0;
    }

    void Fill(PixelWord pixels) {
        for (int word = 0; word < WordCount(); ++word) (*this)[word] = pixels & Inside(word);
    }

    /// Gives the pixel after the end the value of the last one.
    void RepeatLastPixel() {
        const auto pixelBit = [](int x) { return FirstPixels(1) >> x % kWordPixels; };
        if ((*this)[(width_ - 1) / kWordPixels] & pixelBit(width_ - 1))
            (*this)[width_ / kWordPixels] |= pixelBit(width_);
    }

private:
    int width_;
    std::vector<PixelWord> words_;
};

/// Replaces the pixels under `mask` in one word of a line of `width` pixels. The line's spare bits stay.
inline void MergeWord(BYTE* line, int width, int word, PixelWord pixels, PixelWord mask = kAllPixels) {
    const int count = width - word * kWordPixels;
    mask &= FirstPixels(count);
    StorePixels(line + 8 * word, count, (LoadPixels(line + 8 * word, count) & ~mask) | (pixels & mask));
}

struct LineWindow {
    WordLine above;
    WordLine centre;
    WordLine below;

    PixelWord Eroded8(int word) const {
        return above.AllOfThree(word) & centre.AllOfThree(word) & below.AllOfThree(word);
    }
    PixelWord Dilated8(int word) const {
        return above.AnyOfThree(word) | centre.AnyOfThree(word) | below.AnyOfThree(word);
    }
};

/// What a window sees outside the page.
enum class Border {
    White,
    BlackAboveAndBelow,
    RepeatBelowAndRight,  ///< as filter tables expect
};

/// Calls `use(y, window)` for each line from the top.
template <class Use>
void SlideWindow(const LockedBitmap& page, Border border, Use use) {
    const WordLine blank(page.Width());
    LineWindow window = {blank, blank, blank};
    const auto load = [&](WordLine& line, int y) {
        if (border == Border::RepeatBelowAndRight && y >= 0) {
            line.Load(page.Row(std::min(y, page.Height() - 1)));
            line.RepeatLastPixel();
        } else if (y >= 0 && y < page.Height()) {
            line.Load(page.Row(y));
        } else {
            line.Fill(border == Border::BlackAboveAndBelow ? kAllPixels : 0);
        }
    };
    load(window.centre, -1);
    load(window.below, 0);
    for (int y = 0; y < page.Height(); ++y) {
        std::swap(window.above, window.centre);
        std::swap(window.centre, window.below);
        load(window.below, y + 1);
        use(y, std::as_const(window));
    }
}

}  // namespace tav
