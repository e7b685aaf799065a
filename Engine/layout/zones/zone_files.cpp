// Writing and reading the binary zone files.
#include "layout/zones/zone_files.h"

#include <tav/kernel.h>
#include <tav/zone_list.h>
#include <tav/zones.h>

#include <algorithm>
#include <array>
#include <vector>

#include "layout/zones/zone_checks.h"
#include "layout/zones/zone_origin.h"
#include "layout/zones/zone_records.h"
#include "platform/file.h"
#include "platform/file_draft.h"

using namespace tav;

namespace {

using Signature = std::array<char, 3>;

// A signature is two letters and a terminating zero, so three bytes are written and compared.
constexpr Signature kWrittenSignature{"QZ"};
constexpr Signature kPixelSignature{"RZ"};

// How the files with one signature are read: the decoder for their records, and whether table data
// follows the last record.
struct SignedForm {
    Signature signature;
    RecordDecoder::Form records;
    bool hasTables;
};

constexpr SignedForm kSignedForms[] = {
    {kPixelSignature, &RecordDecoder::ShortInPixels, false},
    {{"RT"}, &RecordDecoder::Plain, false},
    {{"RC"}, &RecordDecoder::KindCoded, true},
    {{"WZ"}, &RecordDecoder::Full, true},
    {{"PZ"}, &RecordDecoder::FullBeforeAsian, true},
    {kWrittenSignature, &RecordDecoder::Full, true},
};

// The name is what is missing here, so the error carries the name of the parameter instead.
tagTAVERR RecordMissingName() { return TavSetError(TAV_ERR_ARGUMENT, 0, "FileName"); }

// Writes the signature, the record size, the count and the records in one go, then lets the image
// add its tables through the same handle. The tables get the same filter and key, so that they
// belong to the zones that were written.
tagTAVERR WriteZones(const CImage& image, File& file, bool filter, DWORD key) {
    // Without the filter the key is ignored; with it, userdata must equal the key exactly.
    const auto chosen = [&](const CZone& zone) { return !filter || zone.userdata == key; };
    const auto count = std::ranges::count_if(image.Zones(), chosen);
    if (count == 0) return TAV_WARN_NO_ZONES;
    // The count has 16 bits in the file. 65536 zones would be stored as 0, so the save is refused
    // instead.
    if (count > UINT16_MAX) return TAV_ERR_ARGUMENT;

    ByteWriter out;
    out.Append(kWrittenSignature.data(), kWrittenSignature.size());
    out.Write<uint16_t>(kFullRecordSize);
    out.Write<uint16_t>(static_cast<uint16_t>(count));
    for (const CZone& zone : image.Zones()) {
        if (chosen(zone)) WriteFullRecord(out, zone, image.Resolution());
    }
    if (file.Write(out.Bytes()) != TAV_OK) return TAV_ERR_FILE_WRITE;
    if (const tagTAVERR error = image.SaveTableInfo(file.Handle(), filter, key)) return error;
    // Closing is part of the write: an error that shows up only here still fails the save.
    return file.Close() == TAV_OK ? TAV_OK : TAV_ERR_FILE_WRITE;
}

// Reads one file into one image. The first three bytes choose between a signed form, whose zones
// go straight into the list, and the old form, which has no signature. It holds references, so the
// image and the file must outlive it.
class BinaryZoneReader {
public:
    BinaryZoneReader(CImage& image, File& file, bool append)
        : image_(image), file_(file), append_(append), decoder_(image.Resolution()) {}

    tagTAVERR Read() {
        Signature signature;
        if (file_.Read(signature.data(), signature.size()) != TAV_OK) return TAV_ERR_FILE_READ;
        const auto form = std::ranges::find(kSignedForms, signature, &SignedForm::signature);
        return form != std::end(kSignedForms) ? ReadSigned(*form) : ReadOld();
    }

private:
    // The form is taken by value because the record size may replace it below.
    tagTAVERR ReadSigned(SignedForm form) {
        // The old zones go before anything more is read, so a signed file that then turns out to
        // be damaged does not bring them back.
        if (!append_) image_.FreeZoneBuffer();
        // The first index of the zones from this file: 0 when loading, the old count when
        // appending. A failed read is undone down to it, and the tables are placed from it.
        const int base = image_.ZoneCount();

        BYTE header[2 * sizeof(uint16_t)];
        if (file_.Read(header, sizeof header) != TAV_OK) return TAV_ERR_FILE_READ;
        ByteReader in(header);
        const int recordSize = in.Read<uint16_t>();
        const int count = in.Read<uint16_t>();
        const bool inPixels = form.signature == kPixelSignature;
        // The record size overrules the signature: short records are decoded as such and have no
        // tables after them, except in the files that store pixels.
        if (recordSize == kShortRecordSize && !inPixels) form = {form.signature, &RecordDecoder::Short, false};

        if (const tagTAVERR error = AppendRecords(form, recordSize, count)) {
            // An appended "RZ" file keeps what was read of it.
            if (!(append_ && inPixels)) DropZonesFrom(base);
            return error;
        }
        if (!form.hasTables) return TAV_OK;
        const tagTAVERR result = image_.LoadTableInfo(file_.Handle(), base);
        // Runs even when the tables failed to load, since AppendRecords left the zones beyond the
        // page in for them.
        DeleteZonesBeyondPage();
        return result;
    }

    tagTAVERR AppendRecords(const SignedForm& form, int recordSize, int count) {
        for (int i = 0; i < count; ++i) {
            CZone zone;
            if (!ReadRecord(form.records, recordSize, zone)) return TAV_ERR_FILE_READ;
            // Tables name their zones by position, so in such files no zone may go before the tables are in.
            if (!form.hasTables && ReachesBeyond(zone.rect, image_.Size())) continue;
            const int index = image_.ZoneCount();
            if (!image_.InsertZone(index, &zone)) return TAV_ERR_MEMORY;
            image_.SetZone(index, &zone);
        }
        return TAV_OK;
    }

    // This form starts with a 32-bit count. All records are read before the image is touched, so a
    // damaged file leaves the zones as they were, unlike in ReadSigned.
    tagTAVERR ReadOld() {
        BYTE header[sizeof(uint32_t)];
        // The signature test has already used up three bytes of the count.
        if (file_.Seek(0) != TAV_OK || file_.Read(header, sizeof header) != TAV_OK) return TAV_ERR_FILE_READ;
        // Held in 64 bits so that the product with the record size cannot overflow and slip past
        // the length test.
        const uint64_t count = LoadLittle<uint32_t>(header);
        // Without a signature, only its length tells this form from any other file.
        if (file_.Size() < sizeof header + count * kOldRecordSize) return TAV_ERR_FILE_READ;

        // The length test above bounds this allocation by the size of the file.
        std::vector<CZone> zones(count);
        for (CZone& zone : zones) {
            if (!ReadRecord(&RecordDecoder::Old, kOldRecordSize, zone)) return TAV_ERR_FILE_READ;
        }
        if (!append_) DeleteZonesAsClient(image_);
        for (const CZone& zone : zones) AppendZoneAsClient(image_, zone);
        return TAV_OK;
    }

    // Reads the whole record before decoding it, so the next one starts at the right place even
    // when the decoder uses fewer bytes than the file declares.
    bool ReadRecord(RecordDecoder::Form form, int size, CZone& zone) {
        record_.resize(size);
        if (file_.Read(record_.data(), record_.size()) != TAV_OK) return false;
        ByteReader in(record_);
        zone = (decoder_.*form)(in);
        return in.Ok();
    }

    void DropZonesFrom(int base) {
        while (image_.ZoneCount() > base) image_.DeleteZone(image_.ZoneCount() - 1);
    }

    void DeleteZonesBeyondPage() {
        for (int index = 0; index < image_.ZoneCount();) {
            // The index stays put after a deletion, because the next zone has moved into its
            // place. ZoneDelete also closes the gap in the sequence numbers.
            if (ReachesBeyond(image_.Zone(index).rect, image_.Size())) {
                ZoneDelete(image_.Handle(), index);
            } else {
                ++index;
            }
        }
    }

    CImage& image_;
    File& file_;
    bool append_;
    RecordDecoder decoder_;
    std::vector<BYTE> record_;
};

}  // namespace

// The name may be null, as it can be when the handle is found to be bad before the name is looked
// at.
tagTAVERR tav::RecordZoneFileResult(tagTAVERR result, const char* fileName) {
    const bool fileAtFault = result == TAV_ERR_FILE_READ || result == TAV_ERR_FILE_WRITE ||
                             result == TAV_ERR_FILE_OPEN || result == TAV_ERR_DISK_FULL;
    return TavSetError(result, 0, fileAtFault && fileName ? fileName : "");
}

void tav::DeleteZonesAsClient(CImage& image) { TavDeleteAllZone(image.Handle()); }

void tav::AppendZoneAsClient(CImage& image, const CZone& zone) {
    TavInsertZone(image.Handle(), &zone, image.ZoneCount());
}

tagTAVERR ZoneSaveZones(HIMG image, const char* fileName) { return ZoneSaveZonesI(image, fileName, false, 0); }

tagTAVERR ZoneSaveZonesFilter(HIMG image, const char* fileName, DWORD key) {
    return ZoneSaveZonesI(image, fileName, true, key);
}

tagTAVERR ZoneSaveZonesI(HIMG handle, const char* fileName, BOOL filter, DWORD key) {
    const CImage* image = CImage::CheckHandle(handle);
    if (!image) return RecordZoneFileResult(TAV_ERR_NO_IMAGE, fileName);
    if (!fileName) return RecordMissingName();
    // Tested before the draft is opened, so an image without zones leads to no file at all.
    if (image->ZoneCount() == 0) return RecordZoneFileResult(TAV_WARN_NO_ZONES, fileName);

    DraftFile file(fileName);
    if (const tagTAVERR result = file.Open()) {
        return result == TAV_ERR_DISK_FULL ? RecordZoneFileResult(result, fileName)
                                           : RecordOpenRefusal(fileName, TAV_ERR_FILE_OPEN);
    }
    // A file that the filter leaves without zones is written all the same, and the warning says so.
    const tagTAVERR written = WriteZones(*image, file.Output(), filter, key);
    // The warning is passed on as success so that the draft is finished like a full one, and the
    // line below then returns the warning to the caller.
    const tagTAVERR finished = file.Finish(written == TAV_WARN_NO_ZONES ? TAV_OK : written);
    return RecordZoneFileResult(finished == TAV_OK ? written : finished, fileName);
}

tagTAVERR ZoneLoadZones(HIMG image, const char* fileName) { return ZoneLoadZonesI(image, fileName, false); }

tagTAVERR ZoneLoadAppendZones(HIMG image, const char* fileName) { return ZoneLoadZonesI(image, fileName, true); }

// The handler covers the whole body, since the record buffer and the list of old zones grow with
// numbers taken from the file.
tagTAVERR ZoneLoadZonesI(HIMG handle, const char* fileName, BOOL append) try {
    CImage* image = CImage::CheckHandle(handle);
    if (!image) return RecordZoneFileResult(TAV_ERR_NO_IMAGE, fileName);
    if (!fileName) return RecordMissingName();
    if (const tagTAVERR refusal = RefuseWhatIsNoFile(fileName, TAV_ERR_FILE_OPEN)) return refusal;

    File file;
    if (file.Open(fileName, TAV_OPEN_READ) != TAV_OK) return RecordZoneFileResult(TAV_ERR_FILE_OPEN, fileName);
    const tagTAVERR result = BinaryZoneReader(*image, file, append).Read();
    file.Close();
    if (result == TAV_OK) SetZoneOrigin(ZoneOrigin::Edited);
    return RecordZoneFileResult(result, fileName);
} catch (const std::bad_alloc&) {
    return RecordZoneFileResult(TAV_ERR_MEMORY, fileName);
}
