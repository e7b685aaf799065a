// What the outline of a component tells of its print: straight strokes, round dots, and the ragged edges of fine pins.
#pragma once

#include <optional>

#include "preprocess/printtype/measures.h"

namespace tav::printtype {

/// Upright and Steep bars stand side by side; the others lie on top of each other.
enum class BarKind { Upright, Level, SteepRising, FlatRising, SteepFalling, FlatFalling };

constexpr bool IsStanding(BarKind kind) {
    return kind == BarKind::Upright || kind == BarKind::SteepRising || kind == BarKind::SteepFalling;
}

struct Bar {
    RECT box;
    BarKind kind;
};

/// Whether the box is less than a thirtieth of an inch each way.
constexpr bool IsTiny(const RECT& box, SIZE dpi) { return Width(box) < dpi.cx / 30 && Height(box) < dpi.cx / 30; }

/// None when the component is no straight stroke.
std::optional<BarKind> BarClassify(const LockedBitmap& area, const RECT& box, SIZE dpi);

struct OutlinePatterns {
    void Add(const LockedBitmap& area, const RECT& box);

    int stems = 0;   ///< Vertical stretches of over two thirds of their component's height.
    int curves = 0;  ///< Turns as tight as those round a dot.
    int jags = 0;    ///< Steps in a diagonal, as overlapping dots leave them.
};

/// Whether the bars of an area make a barcode. `components` are its boxes of about the shape of characters.
bool BarcodeTest(const LockedBitmap& area, std::span<const Bar> bars, const Boxes& components, SIZE dpi);

/// The least distance from one sorted box's edge to the next's, and at most `limit`.
int MinBoxGap(const Boxes& boxes, LONG RECT::*edge, int limit);

}  // namespace tav::printtype
