// The logical zones of a recognised page, each with its letters and with what is to become of it.
#pragma once

#include <algorithm>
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
    bool HasZone(int zone) const { return std::ranges::find(zones, zone) != zones.end(); }
    void AddMember(int zone, const RECT& rect);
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

    /// The pixels that the zones of the group share with the rectangle.
    int64_t GroupOverlap(const CZoneGroup& group, const RECT& rect) const;

    /// Changes the image, after which the groups no longer describe it.
    void Apply(bool deleteGraphics) &&;

private:
    /// Null when there is none.
    CZoneGroup* FindGroup(int sequence);
    CZoneGroup* GroupOfZone(int zone);

    void AddZone(int index, tagFILLINGMETHOD defaultMethod);
    void AssignLetters();

    void DeleteZoneLetters(int zone);
    void DeleteZone(int zone);
    void DeleteGroupZones(const CZoneGroup& group);
    void MakeGroupGraphics(const CZoneGroup& group);
    void RenumberSequences();

    CImage& image_;
    std::vector<CZoneGroup> groups_;
};

}  // namespace tav
