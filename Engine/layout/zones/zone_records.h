// The records of the binary zone files, field by field. docs/zone-files.md has their layouts.
#pragma once

#include <tav/zone.hpp>

#include "platform/byte_order.h"

namespace tav {

inline constexpr int kFullRecordSize = 120;
inline constexpr int kShortRecordSize = 16;
inline constexpr int kOldRecordSize = 24;

/// Appends the full record of a zone of a page with that resolution.
void WriteFullRecord(ByteWriter& out, const CZone& zone, SIZE dpi);

/// Decodes the records of one file for a page with the given resolution. Each function takes the fields that it knows
/// from `in`, which fails when the record is too short for them.
class RecordDecoder {
public:
    using Form = CZone (RecordDecoder::*)(ByteReader& in);

    explicit RecordDecoder(SIZE dpi) : dpi_(dpi) {}

    CZone Full(ByteReader& in);             ///< "QZ" and "WZ"
    CZone FullBeforeAsian(ByteReader& in);  ///< "PZ"
    CZone Plain(ByteReader& in);            ///< "RT"
    CZone KindCoded(ByteReader& in);        ///< "RC"
    CZone Short(ByteReader& in);            ///< any of these with a record size of 16
    CZone ShortInPixels(ByteReader& in);    ///< "RZ"
    CZone Old(ByteReader& in);              ///< files without a signature

private:
    RECT ToPixels(const RECT& stored) const;

    SIZE dpi_;
    // What the last known kind code stood for; an unknown code repeats it.
    tagFILLINGMETHOD kindMethod_ = FM_DEFAULT;
    tagRECOGNITIONMODULE kindModule_ = RM_AUTO;
};

/// The filter for a filter code of the "RZ" records and of the "[Zones" text form.
tagCHR_FILTER FilterFromCode(int code);

}  // namespace tav
