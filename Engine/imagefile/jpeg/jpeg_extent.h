// How far the bytes of a JPEG file in memory reach, as far as its markers say: a segment's length says where the next
// marker stands, and each byte that is no marker's, as of a scan's coded data, says that another follows it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tav {

class JpegExtent {
public:
    /// The image begins at `start` with its start-of-image marker.
    explicit JpegExtent(const uint8_t* start) : start_(start) {}

    /// Of `count` bytes from `offset` of the image, how many the decoder may take now: none after the marker that ends
    /// the image, and of a segment's body one at a time, since a damaged length may put its end anywhere and the
    /// decoder refuses such a segment within its first bytes. Coded data, and bytes that stand between segments, go
    /// as far as the marker that ends them, as the decoder reads them to it in any case.
    size_t Within(int64_t offset, size_t count);
    /// How many of the first `limit` bytes belong to the image, by what the walk reads of them alone.
    int64_t Reach(int64_t limit);

private:
    enum class Expect {
        kUntilMarker,  ///< Coded data, or bytes between segments, which the decoder passes over to the next marker.
        kMarkerCode,   ///< A marker's code, or a further 0xFF before it.
        kLength,       ///< The two bytes of a segment's length.
        kEnded         ///< The end of the image.
    };

    /// Reads the next byte that is known to belong, and says how far the image now surely reaches.
    void Step();
    void TakeMarkerCode(uint8_t code);

    const uint8_t* start_;
    Expect expect_ = Expect::kUntilMarker;
    int64_t walked_ = 0;     ///< The bytes read by the walk, or passed over as a segment's body.
    int64_t known_ = 1;      ///< The bytes that belong to the image as far as the walk has seen.
    int64_t bodyStart_ = 0;  ///< The body of the last segment, which the walk passed over without reading it.
    int64_t bodyEnd_ = 0;
};

}  // namespace tav
