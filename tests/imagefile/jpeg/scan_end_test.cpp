// The walk over a scan's codes by look-up tables, held against a literal model that decodes them bit by bit: on pages
// compressed by libjpeg and damaged, and on scans of tables and data made at random.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "imagefile/jpeg/compressed.h"
#include "imagefile/jpeg/scan_end.h"

namespace tav::test {
namespace {

using Bytes = std::vector<uint8_t>;

/// The walk as its rules read: a bit at a time, each code sought length by length.
namespace model {

constexpr int kLongestCode = JpegCodesByLength::kLongestCode;
constexpr int kMarkerPrefix = 0xFF;

class CodedBits {
public:
    explicit CodedBits(const ScanBytesReader& read) : read_(read) {}

    bool Next(int& bit) {
        if (bitsLeft_ == 0 && !NextByte()) return false;
        bit = byte_ >> --bitsLeft_ & 1;
        return true;
    }
    bool Skip(int count) {
        for (int bit; count > 0; --count) {
            if (!Next(bit)) return false;
        }
        return true;
    }
    void Align() { bitsLeft_ = 0; }
    bool DataFollow() {
        const int next = Peek(0);
        return next >= 0 && (next != kMarkerPrefix || Peek(1) == 0);
    }
    int PassMarker() {
        if (Peek(0) != kMarkerPrefix) return 0;
        while (Peek(1) == kMarkerPrefix) ++taken_;
        const int code = Peek(1);
        if (code <= 0) return 0;
        taken_ += 2;
        return code;
    }

private:
    int Peek(size_t ahead) {
        while (taken_ + ahead >= bytes_.size()) {
            std::array<uint8_t, 4096> piece;
            const int64_t read = read_(piece.data(), piece.size());
            if (read <= 0) return -1;
            bytes_.insert(bytes_.end(), piece.begin(), piece.begin() + read);
        }
        return bytes_[taken_ + ahead];
    }
    bool NextByte() {
        const int first = Peek(0);
        if (first < 0 || (first == kMarkerPrefix && Peek(1) != 0)) return false;
        taken_ += first == kMarkerPrefix ? 2 : 1;
        byte_ = static_cast<uint8_t>(first);
        bitsLeft_ = 8;
        return true;
    }

    const ScanBytesReader& read_;
    Bytes bytes_;
    size_t taken_ = 0;
    uint8_t byte_ = 0;
    int bitsLeft_ = 0;
};

class CodeTable {
public:
    explicit CodeTable(const JHUFF_TBL& table) : values_(table.huffval), codes_(table) {}

    std::optional<int> Decode(CodedBits& bits) const {
        int code = 0;
        for (int length = 1, bit; length <= kLongestCode; ++length) {
            if (!bits.Next(bit)) return std::nullopt;
            code = code << 1 | bit;
            const auto [firstCode, firstIndex] = codes_.first[length];
            const int index = firstIndex + code - firstCode;
            if (code >= firstCode && code <= codes_.last[length])
                return index < 256 ? std::optional(values_[index]) : std::nullopt;
        }
        return std::nullopt;
    }

private:
    const UINT8* values_;
    JpegCodesByLength codes_;
};

bool PassBlock(CodedBits& bits, const CodeTable& dc, const CodeTable& ac) {
    const std::optional<int> difference = dc.Decode(bits);
    if (!difference || !bits.Skip(*difference & 15)) return false;
    for (int k = 1; k < DCTSIZE2; ++k) {
        const std::optional<int> runAndSize = ac.Decode(bits);
        if (!runAndSize) return false;
        const int size = *runAndSize & 15;
        if (size == 0 && *runAndSize != 0xF0) return true;
        k += *runAndSize >> 4;
        if (!bits.Skip(size)) return false;
    }
    return true;
}

bool HasBytesAfterTheLastBlock(const jpeg_decompress_struct& record, const ScanBytesReader& read) {
    CodedBits bits(read);
    return WalkScanUnits<CodeTable>(record, bits, PassBlock);
}

}  // namespace model

/// Gives the bytes in turn; where `random` is given, in pieces of a random size, often smaller than asked for.
ScanBytesReader ReaderOf(std::span<const uint8_t> bytes, std::mt19937* random = nullptr) {
    return [bytes, random, next = size_t{0}](uint8_t* buffer, size_t count) mutable -> int64_t {
        if (random && (*random)() % 2) count = std::min<size_t>(count, 1 + (*random)() % 40);
        count = std::min(count, bytes.size() - next);
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(next), count, buffer);
        next += count;
        return static_cast<int64_t>(count);
    };
}

/// Both walks' answers on the scan data, read in whole pieces by the model and at random by the walk.
std::pair<bool, bool> BothWalks(const jpeg_decompress_struct& record, const Bytes& data, std::mt19937& random) {
    return {model::HasBytesAfterTheLastBlock(record, ReaderOf(data)),
            HasBytesAfterTheLastBlock(record, ReaderOf(data, &random))};
}

/// A page's record as libjpeg has started it, with the file from the scan's first coded byte on; empty where
/// libjpeg refuses the header.
class StartedFile {
public:
    explicit StartedFile(const std::string& file) {
        record_.err = jpeg_std_error(&errors_.manager);
        errors_.manager.error_exit = [](j_common_ptr common) {
            std::longjmp(reinterpret_cast<Errors*>(common->err)->recovery, 1);
        };
        errors_.manager.output_message = [](j_common_ptr) {};
        jpeg_create_decompress(&record_);
        if (setjmp(errors_.recovery) == 0) {
            jpeg_mem_src(&record_, reinterpret_cast<const unsigned char*>(file.data()), file.size());
            jpeg_read_header(&record_, TRUE);
            const size_t start = file.size() - record_.src->bytes_in_buffer;
            jpeg_start_decompress(&record_);
            scan_.assign(file.begin() + static_cast<std::ptrdiff_t>(start), file.end());
            started_ = true;
        }
    }
    ~StartedFile() { jpeg_destroy_decompress(&record_); }

    bool Started() const { return started_; }
    const jpeg_decompress_struct& Record() const { return record_; }
    const Bytes& Scan() const { return scan_; }

private:
    struct Errors {
        jpeg_error_mgr manager;
        std::jmp_buf recovery;
    } errors_;
    jpeg_decompress_struct record_{};
    Bytes scan_;
    bool started_ = false;
};

// Pages of text with bytes changed, cut short, left over or put in at random: the walk answers as the model does, and
// both answers come up.
TEST(ScanEnd, TheWalkAnswersAsItsModelOnDamagedPages) {
    const SIZE size{320, 240};
    const RgbPixels page = HalfWrittenPage(size);
    std::mt19937 random(12);
    std::array<int, 2> answers{};
    for (const bool gray : {true, false}) {
        for (const int restartInterval : {0, 1, 5}) {
            const std::string file =
                Compressed(page, size, gray ? JCS_GRAYSCALE : JCS_RGB,
                           [&](jpeg_compress_struct& record) { record.restart_interval = restartInterval; });
            const StartedFile whole(file);
            ASSERT_TRUE(whole.Started());
            const Bytes& scan = whole.Scan();
            for (int copy = 0; copy < 300; ++copy) {
                Bytes changed = scan;
                const size_t at = random() % (scan.size() - 2);
                switch (copy % 5) {
                    case 0:  // a byte or a few changed
                        for (int byte = 0, bytes = 1 + copy % 4; byte < bytes && at + byte < changed.size() - 2; ++byte)
                            changed[at + byte] = static_cast<uint8_t>(random());
                        break;
                    case 1:  // cut short, with or without the end of the image
                        changed.resize(at);
                        if (copy % 2) changed.insert(changed.end(), {0xFF, 0xD9});
                        break;
                    case 2:  // bytes left over before the end of the image
                        changed.insert(changed.end() - 2, 1 + copy % 3, static_cast<uint8_t>(random()));
                        break;
                    case 3:  // fill bytes or a stuffed 0xFF put in
                        changed.insert(changed.begin() + static_cast<std::ptrdiff_t>(at), copy % 2 ? 0xFF : 0x00);
                        break;
                    case 4:  // a bit flipped
                        changed[at] ^= static_cast<uint8_t>(1 << random() % 8);
                        break;
                }
                SCOPED_TRACE(testing::Message() << gray << " " << restartInterval << " " << copy);
                const auto [expected, walked] = BothWalks(whole.Record(), changed, random);
                ASSERT_EQ(walked, expected);
                ++answers[expected];
            }
            const auto [expected, walked] = BothWalks(whole.Record(), scan, random);
            EXPECT_FALSE(expected);
            EXPECT_FALSE(walked);
        }
    }
    EXPECT_GT(answers[false], 100);
    EXPECT_GT(answers[true], 100);
}

/// A table of codes and values, as the marker that defines it gives them.
struct Table {
    std::array<UINT8, 17> counts{};  ///< Of the codes of each length, from 1.
    std::array<UINT8, 256> values{};
};

/// Counts that the model finds codes by: a full tree, codes of one length, one code of any length, too many codes for
/// their lengths or for the values, or counts at random.
Table RandomTable(std::mt19937& random, bool dc) {
    Table table;
    const int kind = random() % 7;
    if (kind == 0) {  // complete, down to 16 bits
        int open = 2;
        for (int length = 1; length <= 16 && open > 0; ++length) {
            const int count = length == 16 ? open : static_cast<int>(random() % (std::min(open, 255) + 1));
            table.counts[length] = static_cast<UINT8>(std::min(count, 255));
            open = (open - count) * 2;
        }
    } else if (kind == 1) {  // one code
        table.counts[1 + random() % 16] = 1;
    } else if (kind == 2) {  // all of one length
        const int length = 1 + random() % 8;
        table.counts[length] = static_cast<UINT8>(1 << length);
    } else if (kind == 3) {  // more codes than the lengths hold
        for (int length = 1; length <= 16; ++length) table.counts[length] = static_cast<UINT8>(random() % 4 + 2);
    } else if (kind == 4) {  // more codes than there are values
        table.counts[8] = static_cast<UINT8>(150 + random() % 100);
        table.counts[9] = static_cast<UINT8>(511 - 2 * table.counts[8]);
    } else {  // at random, few and often short
        for (int length = 1; length <= 16; ++length)
            table.counts[length] = static_cast<UINT8>(random() % 3 == 0 ? random() % (length < 6 ? 4 : 40) : 0);
    }
    for (UINT8& value : table.values) {
        // Sizes of values for the first coefficient; for the others runs too, with ends of blocks and runs of sixteen.
        const int choice = random() % 8;
        if (dc) {
            value = static_cast<UINT8>(random() % (choice == 0 ? 256 : 12));
        } else {
            value = static_cast<UINT8>(choice == 0 ? 0x00 : choice == 1 ? 0xF0 : random() % 256);
        }
    }
    return table;
}

JHUFF_TBL LibraryTable(const Table& table) {
    JHUFF_TBL library{};
    std::copy(table.counts.begin(), table.counts.end(), library.bits);
    std::copy(table.values.begin(), table.values.end(), library.huffval);
    return library;
}

/// Writes bits and markers as an encoder does, with the stuffed zero after each data byte 0xFF.
class BitWriter {
public:
    void Put(uint32_t bits, int count) {
        for (int bit = count - 1; bit >= 0; --bit) {
            byte_ = byte_ << 1 | (bits >> bit & 1);
            if (++filled_ == 8) Flush();
        }
    }
    /// Fills the byte with ones or zeros, the fill that the walk passes over.
    void Align(bool ones) {
        while (filled_ != 0) Put(ones, 1);
    }
    void Raw(std::initializer_list<uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes); }
    Bytes& Written() { return bytes_; }

private:
    void Flush() {
        bytes_.push_back(static_cast<uint8_t>(byte_));
        if (byte_ == 0xFF) bytes_.push_back(0);
        byte_ = 0;
        filled_ = 0;
    }

    Bytes bytes_;
    uint32_t byte_ = 0;
    int filled_ = 0;
};

/// The codes of a table as the model finds them: those of each length in turn, by value.
struct Codes {
    struct Code {
        int bits;
        int length;
        int value;  ///< Its place among the table's values.
    };

    explicit Codes(const Table& table) {
        int code = 0, value = 0;
        for (int length = 1; length <= 16; ++length) {
            for (int count = 0; count < table.counts[length]; ++count, ++code, ++value) {
                // Those past the table's values, or past what their length holds, are none.
                if (value < 256 && code < 1 << length) of.push_back({code, length, value});
            }
            code <<= 1;
        }
    }

    std::vector<Code> of;
};

void PutBlock(BitWriter& writer, const Table& dc, const Codes& dcCodes, const Table& ac, const Codes& acCodes,
              std::mt19937& random) {
    if (dcCodes.of.empty()) return;
    const Codes::Code difference = dcCodes.of[random() % dcCodes.of.size()];
    writer.Put(difference.bits, difference.length);
    writer.Put(random(), dc.values[difference.value] & 15);
    for (int k = 1; k < DCTSIZE2 && !acCodes.of.empty(); ++k) {
        const Codes::Code code = acCodes.of[random() % acCodes.of.size()];
        const int runAndSize = ac.values[code.value];
        writer.Put(code.bits, code.length);
        if ((runAndSize & 15) == 0 && runAndSize != 0xF0) return;
        k += runAndSize >> 4;
        writer.Put(random(), runAndSize & 15);
    }
}

/// A scan of one to three components, in units of one to four blocks, coded with the tables, with or without restart
/// markers, fill bytes before them and bytes left over at the end.
struct RandomScan {
    explicit RandomScan(std::mt19937& random) {
        components = 1 + random() % 3;
        for (int table = 0; table < 2; ++table) {
            dc[table] = RandomTable(random, true);
            ac[table] = RandomTable(random, false);
            dcLibrary[table] = LibraryTable(dc[table]);
            acLibrary[table] = LibraryTable(ac[table]);
            record.dc_huff_tbl_ptrs[table] = &dcLibrary[table];
            record.ac_huff_tbl_ptrs[table] = &acLibrary[table];
        }
        record.comps_in_scan = components;
        for (int component = 0; component < components; ++component) {
            info[component].dc_tbl_no = component > 0;
            info[component].ac_tbl_no = component > 0;
            record.cur_comp_info[component] = &info[component];
        }
        record.blocks_in_MCU = 0;
        for (int component = 0; component < components; ++component) {
            for (int block = 0, blocks = component == 0 ? 1 + random() % 4 : 1; block < blocks; ++block)
                record.MCU_membership[record.blocks_in_MCU++] = component;
        }
        record.MCUs_per_row = 1 + random() % 6;
        record.MCU_rows_in_scan = 1 + random() % 4;
        record.restart_interval = random() % 3 == 0 ? 1 + random() % 4 : 0;

        const Codes dcCodes[] = {Codes(dc[0]), Codes(dc[1])};
        const Codes acCodes[] = {Codes(ac[0]), Codes(ac[1])};
        BitWriter writer;
        const int units = record.MCUs_per_row * record.MCU_rows_in_scan;
        for (int unit = 0; unit < units; ++unit) {
            if (record.restart_interval && unit > 0 && unit % record.restart_interval == 0) {
                writer.Align(random() % 2);
                for (int fill = random() % 3 == 0 ? 1 + random() % 3 : 0; fill > 0; --fill) writer.Raw({0xFF});
                writer.Raw({0xFF, static_cast<uint8_t>(0xD0 + (unit / record.restart_interval - 1) % 8)});
            }
            for (int block = 0; block < record.blocks_in_MCU; ++block) {
                const int table = record.MCU_membership[block] > 0;
                PutBlock(writer, dc[table], dcCodes[table], ac[table], acCodes[table], random);
            }
        }
        writer.Align(random() % 2);
        if (random() % 2) writer.Put(random(), 8 * (1 + random() % 2));
        writer.Align(true);
        for (int fill = random() % 4 == 0 ? 1 + random() % 2 : 0; fill > 0; --fill) writer.Raw({0xFF});
        if (random() % 4) writer.Raw({0xFF, 0xD9});
        data = writer.Written();
    }

    int components;
    std::array<Table, 2> dc, ac;
    std::array<JHUFF_TBL, 2> dcLibrary, acLibrary;
    std::array<jpeg_component_info, 3> info{};
    jpeg_decompress_struct record{};
    Bytes data;
};

// Tables of every kind of code, scans coded with them and then damaged, and bytes at random after them: the walk
// answers as the model does, and both answers come up.
TEST(ScanEnd, TheWalkAnswersAsItsModelOnScansMadeAtRandom) {
    std::mt19937 random(40);
    std::array<int, 2> answers{};
    for (int round = 0; round < 30000; ++round) {
        const RandomScan scan(random);
        Bytes data = scan.data;
        switch (round % 6) {
            case 0:
            case 1:  // as coded
                break;
            case 2:  // cut short
                data.resize(data.empty() ? 0 : random() % data.size());
                break;
            case 3:  // a byte changed
                if (!data.empty()) data[random() % data.size()] = static_cast<uint8_t>(random());
                break;
            case 4: {  // bytes at random, many of them 0xFF, zeros and restart markers
                data.resize(random() % 300);
                for (uint8_t& byte : data) {
                    const int choice = random() % 8;
                    byte = static_cast<uint8_t>(choice == 0   ? 0xFF
                                                : choice == 1 ? 0x00
                                                : choice == 2 ? 0xD0 + random() % 8
                                                              : random());
                }
                break;
            }
            case 5:  // a fill byte or a marker put in
                if (!data.empty()) {
                    const auto at = data.begin() + static_cast<std::ptrdiff_t>(random() % data.size());
                    if (random() % 2) {
                        data.insert(at, 0xFF);
                    } else {
                        data.insert(at, {0xFF, static_cast<uint8_t>(0xD0 + random() % 8)});
                    }
                }
                break;
        }
        SCOPED_TRACE(round);
        const auto [expected, walked] = BothWalks(scan.record, data, random);
        ASSERT_EQ(walked, expected);
        ++answers[expected];
    }
    EXPECT_GT(answers[false], 3000);
    EXPECT_GT(answers[true], 3000);
}

}  // namespace
}  // namespace tav::test
