// How far the bytes of a JPEG file in memory reach, as far as its markers say: a segment's length says where the next
// marker stands, and each byte of coded data that another byte follows before the marker that ends the scan.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tav {

class JpegExtent {
public:
    /// The image begins at `start` with its start-of-image marker.
    explicit JpegExtent(const uint8_t* start) : start_(start) {}

    /// Of `count` bytes from `offset` of the image, how many belong to it: all before the end of its markers' chain,
    /// which the walk takes as far as it must.
    size_t Within(int64_t offset, size_t count);

private:
    enum class Expect {
        kMarker,      ///< The 0xFF of a marker between segments.
        kMarkerCode,  ///< A marker's code, or a further 0xFF before it.
        kLength,      ///< The two bytes of a segment's length.
        kCodedData,   ///< A byte of a scan's data.
        kEnded        ///< The chain ended, with the end of the image or with bytes that are no marker.
    };

    /// Reads the next byte that is known to belong, and says how far the image now surely reaches.
    void Step();
    void TakeMarkerCode(uint8_t code);

    const uint8_t* start_;
    Expect expect_ = Expect::kMarker;
    int64_t walked_ = 0;   ///< The bytes read by the walk.
    int64_t known_ = 2;    ///< The bytes that belong to the image as far as the walk has seen: the first marker's.
    bool inScan_ = false;  ///< The marker follows coded data, so that a restart marker resumes them.
    bool segmentIsScan_ = false;
};

}  // namespace tav
