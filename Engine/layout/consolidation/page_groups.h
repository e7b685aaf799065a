// The logical zones of a recognised page, each with its letters and with what is to become of it.
#pragma once

#include <span>
#include <tav/image.hpp>
#include <vector>

namespace tav {

enum class GroupKind { Text, Table, Graphics, Noise, Other };

/// The zones that share a sequence number. Its kind, and whether it is excluded, come from the first of them.
struct CZoneGroup {
    int sequence;
    GroupKind kind;
    bool excluded;           ///< Not print, or kept by the client: the page keeps it whatever is decided.
    bool converted = false;  ///< Found to be noise or graphics.
    RECT box = {};
    int64_t zoneArea = 0;
    std::vector<int> zones = {};
    std::vector<tagLETTER> letters = {};

    int LetterCount() const { return static_cast<int>(letters.size()); }
    void ConvertTo(GroupKind newKind) {
        kind = newKind;
        converted = true;
    }
};

class CPageGroups {
public:
    explicit CPageGroups(CImage& image);

    CImage& Image() const { return image_; }
    std::span<CZoneGroup> Groups() { return groups_; }
    std::span<const CZoneGroup> Groups() const { return groups_; }

    /// Whether a zone of the group shares a pixel with the rectangle.
    bool Touches(const CZoneGroup& group, const RECT& rect) const;

    /// Changes the image, after which the groups no longer describe it.
    void Apply(bool deleteGraphics) &&;

private:
    void AddZone(int index, tagFILLINGMETHOD defaultMethod);

    CImage& image_;
    std::vector<CZoneGroup> groups_;
    std::vector<int> groupOfZone_;
};

}  // namespace tav
