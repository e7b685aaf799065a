/*
 * Turns zones into the records of the binary zone files and back. Writing knows only the full
 * record, while the decoder has a function for each form that a file may have, and the file reader
 * picks one and calls it once per record. Coordinates are stored at a fixed resolution and
 * converted with that of the image, except in the forms that hold pixels. WriteFullRecord and
 * RecordDecoder::Full must list the same fields in the same order and width, as nothing in a
 * record marks where a field begins.
 */
#include "layout/zones/zone_records.h"

#include <algorithm>
#include <iterator>

namespace tav {
namespace {

// The resolution of stored coordinates, which lets a file fit the same page scanned at another
// resolution.
constexpr int kStoredDpi = 1200;
constexpr size_t kSectionNameSize = 17;

// The places of a full record that hold no data.
constexpr size_t kUnusedWord = 4;
constexpr size_t kPaddingAfterName = 1;
constexpr size_t kPaddingAtEnd = 3;

// What an earlier check left in chk_control. It is cleared on writing, so a saved zone holds only
// the settings.
constexpr DWORD kCheckTraces = CHK_LANGUAGE_DICT_USED | CHK_USER_DICT_USED | CHK_CALLBACK_USED;

struct Kind {
    tagFILLINGMETHOD method;
    tagRECOGNITIONMODULE module = RM_AUTO;
};

/// By the kind code of an "RC" record.
constexpr Kind kKinds[] = {
    {FM_DEFAULT},
    {FM_MACHINE_PRINT},
    {FM_DOT_MATRIX_9},
    {FM_BARCODE},
    {FM_OMR},
    {FM_HANDPRINT, RM_HANDPRINT},
    {FM_HANDPRINT, RM_HANDPRINT_2},
    {FM_BRAILLE},
    {FM_DOT_MATRIX_24},
    {FM_NONE},
};

/// By the kind of an old record.
constexpr char kOldTypes[] = {ZONE_TYPE_TEXT_O, ZONE_TYPE_TEXT_E, ZONE_TYPE_TABLE, ZONE_TYPE_LARGE_GRAPHICS};

// The braces matter: they make the four reads happen from left to right, in the order left, top,
// right, bottom. As arguments of a function call they could happen in any order.
template <class Coordinate>
RECT ReadRect(ByteReader& in) {
    return {in.Read<Coordinate>(), in.Read<Coordinate>(), in.Read<Coordinate>(), in.Read<Coordinate>()};
}

/// The fields that the short and the plain records share; they differ in width only.
template <class Coordinate, class Number>
CZone ReadBasics(ByteReader& in) {
    CZone zone;
    zone.rect = ReadRect<Coordinate>(in);
    zone.seq = in.Read<Number>();
    zone.fm = static_cast<tagFILLINGMETHOD>(in.Read<Number>());
    zone.filter = static_cast<tagCHR_FILTER>(in.Read<Number>());
    zone.type = in.Read<char>();
    zone.reserved = in.Read<char>();
    return zone;
}

// At 300 dpi, 600 pixels are stored as 600 * 1200 / 300 = 2400. The product is taken in 64 bits
// because it passes the 32-bit range from about 1.79 million pixels on, and a resolution of 0
// counts as 1 to avoid dividing by zero.
void WriteCoordinate(ByteWriter& out, int pixels, int dpi) {
    out.Write<int32_t>(static_cast<int32_t>(int64_t{pixels} * kStoredDpi / std::max(dpi, 1)));
}

}  // namespace

// The bytes written here must add up to kFullRecordSize, which the file header gives as the
// distance between records.
void WriteFullRecord(ByteWriter& out, const CZone& zone, SIZE dpi) {
    out.Pad(kUnusedWord);
    WriteCoordinate(out, zone.rect.left, dpi.cx);
    WriteCoordinate(out, zone.rect.top, dpi.cy);
    WriteCoordinate(out, zone.rect.right, dpi.cx);
    WriteCoordinate(out, zone.rect.bottom, dpi.cy);
    out.Write<int32_t>(zone.seq);
    out.Write<int32_t>(zone.fm);
    out.Write<int32_t>(zone.rm);
    out.Write<int32_t>(zone.filter);
    out.Write<char>(zone.type);
    out.Write<char>(zone.reserved);
    out.Write<uint32_t>(zone.userdata);
    out.Write<uint32_t>(zone.chk_control & ~kCheckTraces);
    out.Pad(kUnusedWord);
    // A fixed number of bytes, however short the name is, so that the fields after it keep their
    // places.
    out.Append(zone.chk_sect, kSectionNameSize);
    out.Pad(kPaddingAfterName + kUnusedWord);
    out.Append(zone.engineParams);
    out.Pad(kUnusedWord);
    out.Write<uint32_t>(zone.charSetMask);
    for (const BYTE byte : {zone.color.kind, zone.color.red, zone.color.green, zone.color.blue}) out.Write<BYTE>(byte);
    out.Write<int32_t>(zone.language);
    out.Write<int32_t>(zone.secondLanguage);
    out.Write<int32_t>(zone.order);
    for (const BYTE byte : {zone.flags, zone.lineWidth, zone.lineStyle, zone.spare, zone.section})
        out.Write<BYTE>(byte);
    out.Pad(kPaddingAtEnd);
}

CZone RecordDecoder::Full(ByteReader& in) {
    CZone zone;
    in.Skip(kUnusedWord);
    zone.rect = ToPixels(ReadRect<int32_t>(in));
    zone.seq = in.Read<int32_t>();
    // The enumerations are read at their own width, which has to match the int32_t that the writer
    // uses.
    zone.fm = in.Read<tagFILLINGMETHOD>();
    zone.rm = in.Read<tagRECOGNITIONMODULE>();
    zone.filter = in.Read<tagCHR_FILTER>();
    zone.type = in.Read<char>();
    zone.reserved = in.Read<char>();
    zone.userdata = in.Read<uint32_t>();
    zone.chk_control = in.Read<uint32_t>();
    in.Skip(kUnusedWord);
    std::ranges::copy(in.Take(kSectionNameSize), zone.chk_sect);
    in.Skip(kPaddingAfterName + kUnusedWord);
    std::ranges::copy(in.Take(zone.engineParams.size()), zone.engineParams.begin());
    in.Skip(kUnusedWord);
    zone.charSetMask = in.Read<uint32_t>();
    zone.color = {in.Read<BYTE>(), in.Read<BYTE>(), in.Read<BYTE>(), in.Read<BYTE>()};
    zone.language = in.Read<tagLANGUAGES>();
    zone.secondLanguage = in.Read<tagLANGUAGES>();
    zone.order = in.Read<int32_t>();
    for (BYTE* byte : {&zone.flags, &zone.lineWidth, &zone.lineStyle, &zone.spare, &zone.section}) {
        *byte = in.Read<BYTE>();
    }
    return zone;
}

CZone RecordDecoder::FullBeforeAsian(ByteReader& in) {
    CZone zone = Full(in);
    // These files number the filling methods without FM_ASIAN.
    if (zone.fm >= FM_ASIAN) zone.fm = static_cast<tagFILLINGMETHOD>(zone.fm + 1u);
    return zone;
}

CZone RecordDecoder::Plain(ByteReader& in) {
    CZone zone = ReadBasics<int32_t, int32_t>(in);
    zone.rect = ToPixels(zone.rect);
    return zone;
}

// Has no sequence number or type, so these keep the defaults of CZone. Code 5, for example, gives
// FM_HANDPRINT with RM_HANDPRINT. A code beyond the table repeats the kind of the record before
// it, so one decoder must take the records in file order.
CZone RecordDecoder::KindCoded(ByteReader& in) {
    CZone zone;
    zone.rect = ToPixels(ReadRect<int32_t>(in));
    in.Skip(kUnusedWord);
    if (const auto code = in.Read<uint32_t>(); code < std::size(kKinds)) {
        kindMethod_ = kKinds[code].method;
        kindModule_ = kKinds[code].module;
    }
    zone.fm = kindMethod_;
    zone.rm = kindModule_;
    zone.filter = in.Read<tagCHR_FILTER>();
    return zone;
}

CZone RecordDecoder::Short(ByteReader& in) {
    CZone zone = ReadBasics<uint16_t, int16_t>(in);
    const RECT rect = ToPixels(zone.rect);
    zone.rect = {static_cast<WORD>(rect.left), static_cast<WORD>(rect.top), static_cast<WORD>(rect.right),
                 static_cast<WORD>(rect.bottom)};
    return zone;
}

// Laid out like the short record, but the coordinates are already pixels and the filter is a code
// of its own numbering.
CZone RecordDecoder::ShortInPixels(ByteReader& in) {
    CZone zone = ReadBasics<uint16_t, int16_t>(in);
    zone.filter = FilterFromCode(zone.filter);
    return zone;
}

CZone RecordDecoder::Old(ByteReader& in) {
    CZone zone;
    zone.rect = ReadRect<int32_t>(in);
    zone.userdata = in.Read<uint32_t>();
    // Only the low 16 bits are the kind: 0x00050002 gives kind 2, ZONE_TYPE_TABLE, while userdata
    // keeps the whole value. Kinds from 4 on leave the default type.
    if (const WORD kind = static_cast<WORD>(zone.userdata); kind < std::size(kOldTypes)) zone.type = kOldTypes[kind];
    return zone;
}

// Undoes WriteCoordinate: 2400 at 300 dpi is 2400 * 300 / 1200 = 600 pixels. Fractions are cut
// off.
RECT RecordDecoder::ToPixels(const RECT& stored) const {
    const auto scale = [](uint32_t value, uint32_t dpi) { return static_cast<int32_t>(value * dpi / kStoredDpi); };
    return {scale(stored.left, dpi_.cx), scale(stored.top, dpi_.cy), scale(stored.right, dpi_.cx),
            scale(stored.bottom, dpi_.cy)};
}

// Only 1, 2, 3 and 6 are numbered differently; other codes, such as 4, are taken as the filter
// value itself.
tagCHR_FILTER FilterFromCode(int code) {
    switch (code) {
        case 1:
            return FILTER_ALL;
        case 2:
            return FILTER_NUMBERS_PLUS;
        case 3:
            return FILTER_LETTERS;
        case 6:
            return FILTER_DIGITS;
        default:
            return static_cast<tagCHR_FILTER>(code);
    }
}

}  // namespace tav
