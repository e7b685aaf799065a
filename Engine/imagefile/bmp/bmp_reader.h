// Reads BMP files: uncompressed, RLE8 and RLE4. Lines come in the order of the file, which is mostly bottom-up.
#pragma once

#include <array>
#include <optional>

#include "imagefile/base/imf_reader.h"

namespace tav {

class CBmpReader : public CImfReader {
public:
    CBmpReader() : CImfReader(IMF_TYPE_BMP) {}

private:
    struct InfoHeader;

    /// The pixels of one code, each in a byte.
    struct Run {
        std::array<uint8_t, 256> pixels;
        int length = 0;
        int used = 0;
    };
    enum class Code { Run, EndOfLine, EndOfBitmap, Delta, Damaged };
    /// A delta code: the position goes right and on to later rows of the file, leaving the pixels between blank.
    struct Move {
        int right = 0;
        int down = 0;
    };
    /// Where a move to a later row has left the position: the rows before it stay blank.
    struct Landing {
        int blankRows = 0;
        int column = 0;
    };

    tagTAVERR ReadPageHeader(int page, tagIMAGE& header) override;
    tagTAVERR ReadLine(uint8_t* line) override;

    tagTAVERR ReadInfoHeader(int64_t offset, InfoHeader& info);
    tagTAVERR ReadPalette(const InfoHeader& info);
    bool ReadRawLine(uint8_t* line);
    /// False when the codes end early or are damaged.
    bool ReadRleLine(uint8_t* line);
    Code ReadCode();
    /// What one pixel of a code is at any depth: a byte of the line for RLE8, half a byte for RLE4.
    int UnitBits() const;
    int UnitsPerLine() const;
    int PaintRun(uint8_t* line, int x);

    Run run_;
    Move move_;
    std::optional<Landing> landing_;
    bool bitmapEnded_ = false;
};

}  // namespace tav
