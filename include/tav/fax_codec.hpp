// The fax codec: bilevel lines in the codings of ITU-T T.4 (Group 3) and T.6 (Group 4). In a line, 1 is black.
//
// To decode: DecodeInit, then DecodeBuffer for each line, with Reset before each strip.
// To encode: EncodeInit, EncodeBuffer for each line, EncodeEnd.
#pragma once

#include <tav/imagefile_types.h>
#include <tav/line_codec.hpp>

#include <span>
#include <vector>

/// A code, left-aligned in 16 bits.
struct GXRunLenghts {
    WORD code;
    WORD length;
};

/// An entry of a decoding tree. The trees are flat: they are indexed by as many bits as their longest code has.
struct HuffNodeTag {
    int16_t value;
    WORD length;
};

class TAV_API CG3G4 : public CDecodeBase {
public:
    /// The compressions of DecodeInit: those of TIFF, and one that stands for Group 3 with the 2-D option.
    enum { kHuffman = 2, kGroup3 = 3, kGroup4 = 4, kGroup3TwoDimensional = 9 };
    /// The bits of the T4Options tag.
    enum { kOptionTwoDimensional = 1, kOptionFillBits = 4 };

    ~CG3G4() override;

    /// The first bad line is an error. The rows per strip have no effect on decoding.
    tagTAVERR DecodeInit(CodecReadFn read, void* context, int width, int compression, int t4Options, int fillOrder,
                         int rowsPerStrip);
    /// `k` is negative for Group 4, 0 for 1-D and positive for 2-D Group 3. Up to `maxErrors` bad lines in a row are
    /// tolerated. The bit order is that of the single-file engine's current page.
    tagTAVERR DecodeInit2(CodecReadFn read, void* context, int width, int k, BOOL eolPresent, BOOL eolByteAligned,
                          BOOL endOfBlock, int maxErrors);
    /// TAV_ERR_IMF_READ when the input ends, TAV_ERR_IMF_CODEC after too many bad lines, TAV_ERR_IMG_NO_MORE at the
    /// end-of-block mark.
    tagTAVERR DecodeBuffer(BYTE* line);
    void Reset();

    /// `format` is one of FF_TIFHU to FF_TIFG4.
    tagTAVERR EncodeInit(CodecWriteFn write, void* context, int width, IMF_FORMAT format);
    tagTAVERR EncodeBuffer(const BYTE* line);
    tagTAVERR EncodeEnd(DWORD* byteCount);

protected:
    enum Colour { kWhite = 0, kBlack = 1 };
    /// How the decoding of a line, or of a stretch of it, has ended.
    enum class Outcome { Good, Bad, OutOfInput, EndOfBlock };
    static constexpr int kNoInput = -1;

    static void InstallNodeHuffTree(std::span<HuffNodeTag> tree, GXRunLenghts code, int value);
    /// Gives the trees that all decoders share, building them at the first call.
    struct Trees;
    static const Trees& BuildHuffTree();

    /// These three give kNoInput at the end of the data. readNext12Bit only looks ahead.
    int readByte();
    int ReadBit();
    int readNext12Bit();
    /// Skips up to and including the next 1 bit; false at the end of the data.
    bool FindNext1();
    /// Skips the EOL before a line, if there is one.
    Outcome ReadEOL();
    /// Skips the two EOLs that end a Group 4 block; false when they are not next.
    bool ReadEOFB();

    /// These go on with the current line, adding to its changing elements.
    Outcome decodeG31D();
    Outcome decodeG32D();
    Outcome decodeuncomp();
    /// Counts a bad line and decides what becomes of it.
    tagTAVERR GPanic(BYTE* line);

    void WriteByte(BYTE byte);
    void WriteCode(GXRunLenghts code);
    void WriteEol();
    /// Completes the current byte with zeros.
    void WritePadding();
    void encodeWhiteSpan(int length);
    void encodeBlackSpan(int length);
    /// These code the changing elements of the current line.
    void encodeG31d();
    void encodeG32d();

private:
    enum class Coding { Huffman, Group3, Group3TwoDimensional, Group4 };

    /// The columns at which the colour of a line changes. Even entries turn black, odd ones white.
    class Changes {
    public:
        void Allocate(int width);
        void Clear() { count_ = 0; }
        bool IsFull() const { return count_ > width_ + 1; }
        void Add(int x) { columns_[kGuards + count_++] = x; }
        /// Ends the list with entries at the width, at which every search stops.
        void Close();
        ptrdiff_t Count() const { return count_; }
        Colour NextColour() const { return count_ & 1 ? kBlack : kWhite; }
        const int32_t* Data() const { return columns_.data() + kGuards; }

        void FindIn(const BYTE* line);
        void Paint(BYTE* line) const;

    private:
        static constexpr int kGuards = 2;  ///< Entries left of the line, for a search that steps back.

        std::vector<int32_t> columns_;
        ptrdiff_t count_ = 0;
        ptrdiff_t width_ = 0;
    };

    tagTAVERR Allocate(int width, Coding coding);
    Outcome DecodeLine();
    // Hidden, so that the inner loops can inline them.
    [[gnu::visibility("hidden")]] inline int ReadCode(std::span<const HuffNodeTag> tree);
    [[gnu::visibility("hidden")]] inline int ReadRun(const Trees& trees, Colour colour);
    [[gnu::visibility("hidden")]] inline void PutCode(GXRunLenghts code);
    [[gnu::visibility("hidden")]] inline void PutSpan(Colour colour, int length);
    void FillBits();
    Outcome FinishEol();
    Outcome SkipEolInOneDimensionalLine();
    Outcome SkipEolInTwoDimensionalLine();
    bool AddPendingPixels();
    void TurnTo(Colour colour);
    void DrainBits();
    void FlushBuffer();

    int width_ = 0;
    Coding coding_ = Coding::Group4;
    bool eolPresent_ = false;
    bool eolByteAligned_ = false;
    bool endOfBlock_ = false;
    bool lowBitFirst_ = false;
    int maxErrors_ = 0;
    int errors_ = 0;

    CodecReadFn read_ = nullptr;
    CodecWriteFn write_ = nullptr;
    void* context_ = nullptr;
    std::vector<BYTE> buffer_;
    size_t bufferPosition_ = 0;
    size_t bufferFill_ = 0;
    uint64_t bits_ = 0;  ///< The next bit to read or write is the highest.
    ptrdiff_t bitCount_ = 0;

    Changes current_;
    Changes reference_;
    int position_ = 0;  ///< How far the current line is decoded.
    bool eolOnLine_ = false;

    bool uncompressed_ = false;
    int pendingWhite_ = 0;  ///< Uncompressed pixels that are not yet in a line: white ones, then at most one black.
    bool pendingBlack_ = false;
    Colour colourAfterUncompressed_ = kWhite;

    bool firstLine_ = true;
    DWORD bytesWritten_ = 0;
    bool writeFailed_ = false;
};
