// The tagged command stream, the byte format of the text-model file and of the intermediate document:
//
//     command     ESC GS, three letters, parameters that each end with US, RS
//     character   FS and the 36 bytes of a tagLETTER (text model), or a bare byte of text (intermediate document)
//
// Nothing is escaped, and a letter record may hold any byte. The converter modules compile this folder in, so it uses
// nothing but the library's exports.
#pragma once

#include <tav/types.h>

#include <array>
#include <cstdint>

namespace tav {

constexpr BYTE kCommandEscape = 0x1B;
constexpr BYTE kLetterStart = 0x1C;
constexpr BYTE kCommandStart = 0x1D;
constexpr BYTE kCommandEnd = 0x1E;
constexpr BYTE kParameterEnd = 0x1F;

/// Such a byte cannot stand in a text.
constexpr bool IsFramingByte(BYTE byte) { return byte >= kCommandEscape && byte <= kParameterEnd; }

/// Files are read and written in blocks of this size.
constexpr int kTagBlockSize = 1024;

constexpr uint32_t TagCode(BYTE first, BYTE second, BYTE third) { return first | second << 8 | third << 16; }
consteval uint32_t TagCode(const char (&name)[4]) { return TagCode(name[0], name[1], name[2]); }

/// The name of a command. A reader may meet any three bytes.
enum class Tag : uint32_t {
    // No commands, but what else a reader can meet.
    Letter = 1 << 24,
    EndOfStream = 2 << 24,

    // In both files.
    Window = TagCode("APO"),  ///< in the intermediate document, a frame
    TabStops = TagCode("NTB"),
    BoldOn = TagCode("BBT"),
    BoldOff = TagCode("EBT"),
    ItalicOn = TagCode("ITO"),
    ItalicOff = TagCode("ITF"),
    UnderlineOn = TagCode("BUL"),
    UnderlineOff = TagCode("EUL"),
    ColorOn = TagCode("BCL"),
    ColorOff = TagCode("ECL"),
    SoftLineEnd = TagCode("SNL"),
    HardLineEnd = TagCode("HNL"),

    // In the text model.
    Page = TagCode("PDT"),
    PageEnd = TagCode("EOP"),
    Paragraph = TagCode("BNP"),
    FontClass = TagCode("SFF"),
    FontSize = TagCode("SFS"),
    FixedLineEnd = TagCode("FNL"),
    LineEndHyphen = TagCode("SHL"),
    Row = TagCode("CEL"),
    NextCell = TagCode("NEC"),
    RowEnd = TagCode("NCR"),

    // In the intermediate document.
    Document = TagCode("DID"),
    FontTable = TagCode("FDT"),
    Orientation = TagCode("POR"),
    PageLength = TagCode("SFL"),
    PageWidth = TagCode("PGW"),
    Language = TagCode("SLG"),
    LineSpacing = TagCode("RSP"),
    AlignLeft = TagCode("ERJ"),
    AlignRight = TagCode("BRA"),
    AlignCenter = TagCode("BCA"),
    AlignJustified = TagCode("BRJ"),
    SideMargins = TagCode("RSM"),
    TopMargin = TagCode("STP"),
    BottomMargin = TagCode("SBP"),
    PageBreak = TagCode("HNP"),
    Font = TagCode("SPF"),
    Indents = TagCode("IPS"),
    Ruler = TagCode("RUL"),
    Tab = TagCode("TAB"),
    SpaceBefore = TagCode("SBF"),
    RightLine = TagCode("AFR"),
    RightLineEnd = TagCode("EAT"),
    CenteredLine = TagCode("CTX"),
    CenteredLineEnd = TagCode("ECT"),
    NewLine = TagCode("NLN"),
    ForeignCharacter = TagCode("XCS"),
    Substitute = TagCode("UCS"),
    SoftHyphen = TagCode("SHC"),
    FrameEnd = TagCode("APF"),
    PictureSize = TagCode("PDS"),
    Picture = TagCode("PCT"),
    Columns = TagCode("CDS"),
    TableStart = TagCode("BCM"),
    RowStart = TagCode("BRO"),
    CellStart = TagCode("BCO"),
    CellEnd = TagCode("HCB"),
    TableEnd = TagCode("ECM"),
};

/// The intermediate document gives line spacing and the space before a paragraph in steps of this many twips.
constexpr int kSpacingStep = 120;

/// The three letters and a terminator.
constexpr std::array<char, 4> TagName(Tag tag) {
    const auto code = static_cast<uint32_t>(tag);
    return {static_cast<char>(code), static_cast<char>(code >> 8), static_cast<char>(code >> 16), '\0'};
}

/// The character sets of Tag::ForeignCharacter. The first means the export code page, whichever that is.
constexpr int kByteCharacterSet = 819;
constexpr int kUnicodeCharacterSet = 6666;

}  // namespace tav
