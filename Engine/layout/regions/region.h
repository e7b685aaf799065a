// The records that a page decomposition works on: regions, the word boxes inside them and the text lines that those
// form. Coordinates are pixels of the black-and-white page.
#pragma once

#include <tav/types.h>

#include <cstdint>
#include <memory>

class CTable;

namespace tav {

/// The letter of a type is also the type of the zone that a region becomes.
enum class RegionType : char {
    None = 0,
    TextPiece = '0',     ///< text as the page scan found it
    Text = '1',          ///< a band, or a block merged from pieces
    ColumnText = 'h',    ///< text aligned with a column of a column set; never gathered into another region
    SpanningText = 'k',  ///< text across columns
    Caption = 'c',
    Heading = 'C',  ///< over several columns; given by the reading order, like the next two
    Header = 'H',
    Footer = 'F',
    Table = 't',
    RuledTable = 'T',
    Graphics = 'g',
    LargeGraphics = 'G',
    Frame = 'r',     ///< one side of a frame
    Rule = 'v',      ///< a rule line of either direction
    LineSeed = 'N',  ///< an isolated blob of the size of large print
    Section = 'B',
    NonText = 'S',
};

enum class RegionState : uint8_t {
    Dropped = 0,
    Alive = 1,
    Spanning = 2,       ///< grown over its neighbours
    AcrossColumns = 3,  ///< flat, and reaching across columns
    TestedTable = 4,    ///< alive, and found to be a table by its rule lines; never merged
    SetAside = 100,     ///< this and all above it count as dropped when the array is packed
};

/// Values of DECOMPREGION::subkind for rule lines and frames.
enum RulePiece : uint8_t {
    kHorizontalRule = 1,
    kVerticalRule = 2,
    kFrameTop = 4,  ///< stands for the whole frame wherever one record is wanted
    kFrameBottom = 5,
    kFrameLeft = 6,
    kFrameRight = 7,
};

/// The DECOMPREGION::subkind of a graphic that lies across a gutter, with the columns flowing around it.
constexpr uint8_t kInsetGraphics = 1;

/// Bits of DECOMPREGION::flags.
enum RegionFlag : unsigned {
    kRegionLeftAligned = 0x01,  ///< most of its lines are
    kRegionRightAligned = 0x02,
    kRegionCentred = 0x04,
    kRegionWideGaps = 0x08,
    kRegionIndented = 0x10,
    kRegionFlatBoxes = 0x20,
    kRegionFixedPitch = 0x200,  ///< its words were grouped with two gap widths
    kRegionCutOff = 0x400,      ///< cut from the region below it at a table's title or foot
    kRegionRuledLeft = 0x1000,
    kRegionRuledTop = 0x2000,
    kRegionRuledRight = 0x4000,
    kRegionRuledBottom = 0x8000,
    kRegionRuledSides = 0xF000,
    kRegionIrregular = kRegionWideGaps | kRegionIndented | kRegionFlatBoxes,
};

/// How well the rule lines of a rectangle speak for a table.
enum class RuleEvidence : uint8_t { None = 0, Fair = 1, Strong = 2 };

struct DECOMPREGION {
    RECT rect{};
    /// A second rectangle: the whole of a frame, the free span of a text region, the outer range of a section, or
    /// `rect` itself while a step works on a changed one.
    RECT saved{};
    union {
        int chainLink = 0;  ///< in the pipeline: the next member of a section or of a hidden set; -1 at the end
        int order;          ///< after it: the place in the reading order, from 1
    };
    int nextLink = 0;   ///< the next member of a chain that a step builds; -1 at the end
    int mark = 0;       ///< scratch of each step
    int section = 0;    ///< a text region's section; a section's member count; the parent in the separator tree
    int orderLink = 0;  ///< the next in the separator list
    /// 1 for material that is set apart from the flow (spanning text and captions). From MarkConfirmedTables() on it is
    /// 1 for the tables that their rule lines confirm instead.
    int boxed = 0;
    RegionType type = RegionType::None;
    uint8_t orderKey = 0;  ///< scratch counter or sort key of a step; the reading order's column mark
    RegionState state = RegionState::Dropped;
    uint8_t subkind = 0;                      ///< a RulePiece for rule lines and frames
    RegionType savedType = RegionType::None;  ///< the type before the region was tried as a table
    RuleEvidence evidence = RuleEvidence::None;
    std::shared_ptr<CTable> table;  ///< shared, so that records can be copied and dropped freely; takes a TablePtr
    int lineHeight = 0;             ///< the mean height of its word boxes
    int lineCount = 0;
    int firstLine = 0;
    unsigned flags = 0;  ///< RegionFlag bits
    int zoneIndex = 0;   ///< while existing zones are put into reading order

    bool IsPresent() const { return state != RegionState::Dropped; }
    /// Narrower than IsPresent(): in no special state either.
    bool IsAlive() const { return state == RegionState::Alive; }
    bool IsTestedTable() const { return state == RegionState::TestedTable; }
    bool IsGraphics() const { return type == RegionType::Graphics || type == RegionType::LargeGraphics; }
    bool IsRuleOrFrame() const { return type == RegionType::Rule || type == RegionType::Frame; }
    /// By its type, not by its place in the array. Tables and captions are text.
    bool IsTextRegion() const {
        return type != RegionType::None && type != RegionType::NonText && !IsGraphics() && !IsRuleOrFrame();
    }
    bool HasAny(unsigned regionFlags) const { return (flags & regionFlags) != 0; }
    void Drop() { state = RegionState::Dropped; }
};

/// Bits of DECOMPBOX::flags.
enum BoxFlag : unsigned {
    kBoxInTable = 0x01,      ///< lies in the region that is being tried as a table; replaces all other bits
    kBoxFlat = 0x20,         ///< a dash or a short rule
    kBoxTrimmed = 0x40,      ///< its bottom was cut; the full one is in `aux`
    kBoxDropCapital = 0x80,  ///< first of its line and much taller than the line's body
    kBoxUnderlined = 0x100,
    kBoxStartsLine = 0x2000,
    kBoxEndsLine = 0x4000,
};

/// A word, or what looks like one.
struct DECOMPBOX {
    RECT rect{};
    unsigned flags = 0;  ///< BoxFlag bits
    int aux = 0;         ///< the height of the word without its first letter; see also kBoxTrimmed
    int owner = 0;       ///< the index of its region
    int line = 0;        ///< ascends with the lines of the region
};

/// Bits of DECOMPLINE::flags.
enum LineFlag : unsigned {
    kLineLeftAligned = 0x01,
    kLineRightAligned = 0x02,
    kLineCentred = 0x04,
    kLineWideGaps = 0x08,
    kLineIndented = 0x10,
    kLineFlatBox = 0x20,
    kLineTrimmed = 0x40,  ///< a box keeps its cut bottom, because the full one would reach into another line
    kLineDropCapital = 0x80,
    kLineUnderlined = 0x100,
    kLineAlignment = kLineLeftAligned | kLineRightAligned | kLineCentred,
    kLineIrregular = kLineWideGaps | kLineIndented | kLineFlatBox,
};

struct DECOMPLINE {
    int owner = 0;  ///< the index of its region
    int boxCount = 0;
    int firstBox = 0;
    RECT rect{};
    unsigned flags = 0;  ///< LineFlag bits

    bool HasAny(unsigned lineFlags) const { return (flags & lineFlags) != 0; }
};

}  // namespace tav
