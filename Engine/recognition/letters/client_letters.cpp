// Handing an image's letters to the client, and taking the client's.
#include <tav/diagnostics.h>
#include <tav/image_ops.h>
#include <tav/recognition.h>

#include <algorithm>
#include <tav/image.hpp>

#include "platform/trace.h"
#include "recognition/letters/letter_buffer.h"
#include "recognition/letters/unicode_letters.h"

using namespace tav;

namespace {

enum class Characters { Internal, Unicode };

// Hands out a copy, so that the conversion to Unicode does not touch the image's own letters and
// the caller can change and free what it gets. On failure `letters` is not written, though `count`
// may already have been.
tagTAVERR GetLetters(HIMG image, tagLETTER** letters, LONG* count, Characters characters) {
    if (!letters || !count) return TAV_ERR_POINTER;
    tagLETTER* own = nullptr;
    if (const tagTAVERR result = ImgGetText(image, &own, count)) return result;
    // Owns the block until Release at the end, so that an early return frees it.
    LetterBuffer copy;
    if (const tagTAVERR result = copy.Allocate(*count)) return result;
    std::copy_n(own, *count, copy.Letters().begin());
    if (characters == Characters::Unicode) std::ranges::for_each(copy.Letters(), ConvertToUnicode);
    *letters = copy.Release();
    return TAV_OK;
}

/// The sort derives the cell and the other layout bits anew. A line end cannot carry the leader's upper bit.
void KeepOwnLayout(tagLETTER& letter) {
    // The upper bit has the value 2 within the leader's field. A line end with leader 3 therefore
    // loses both the line end and that bit, and keeps leader 1, while a line end with leader 1
    // stays as it is.
    constexpr BYTE kConflict = TAV_LETTER_LINE_END | 2 << TAV_LETTER_LEADER_SHIFT;
    letter.layout &= TAV_LETTER_LINE_END | TAV_LETTER_LEADER_MASK;
    if ((letter.layout & kConflict) == kConflict) letter.layout &= ~kConflict;
    letter.cell = 0;
}

// The caller keeps its array, and all changes are made in a copy. A null pointer passes the check
// only with a count of 0.
tagTAVERR PutLetters(HIMG handle, const tagLETTER* letters, LONG count, Characters characters) {
    if (count < 0 || (count > 0 && !letters)) return TAV_ERR_ARGUMENT;
    CImage* image = CImage::CheckHandle(handle);
    if (!image) return TAV_ERR_IMG_HANDLE;
    LetterBuffer copy;
    if (const tagTAVERR result = copy.Allocate(count)) return result;
    std::copy_n(letters, count, copy.Letters().begin());
    if (characters == Characters::Unicode) std::ranges::for_each(copy.Letters(), ConvertFromUnicode);
    std::ranges::for_each(copy.Letters(), KeepOwnLayout);
    copy.AttachTo(*image);
    // The sort takes the image's handle, so the letters must be attached first. It has to follow
    // KeepOwnLayout, which has cleared what the sort fills in again.
    OcrAtmSort(handle);
    return TAV_OK;
}

}  // namespace

tagTAVERR OcrGetLetters(HIMG image, tagLETTER** letters, LONG* count) {
    Trace("OcrGetLetters(HIMG = %p)\n", image);
    return api_trace_return(GetLetters(image, letters, count, Characters::Internal));
}

tagTAVERR OcrGetLettersU(HIMG image, tagLETTER** letters, LONG* count) {
    Trace("OcrGetLettersU(HIMG = %p)\n", image);
    return api_trace_return(GetLetters(image, letters, count, Characters::Unicode));
}

tagTAVERR OcrPutLetters(HIMG image, const tagLETTER* letters, LONG count) {
    Trace("OcrPutLetters(hImg=%p)\n", image);
    return api_trace_return(PutLetters(image, letters, count, Characters::Internal));
}

tagTAVERR OcrPutLettersU(HIMG image, const tagLETTER* letters, LONG count) {
    Trace("OcrPutLettersU(hImg=%p)\n", image);
    return api_trace_return(PutLetters(image, letters, count, Characters::Unicode));
}

// Takes the blocks that the two getters hand out. They come from the TavDiag allocator and must go
// back to it, not to free or delete. The image is only traced.
tagTAVERR OcrFreeLettersU(HIMG image, tagLETTER* letters) {
    Trace("OcrFreeLettersU(hImg=%p, LPLetter pTxt=%p)\n", image, letters);
    TavDiagFree(letters);
    return api_trace_return(TAV_OK);
}

tagTAVERR OcrReleaseLetters(HIMG image) {
    Trace("OcrReleaseText(hImg=%p)\n", image);
    return api_trace_return(ImgAttachText(image, nullptr, 0));
}

tagTAVERR OcrGetZoneText(HIMG image, int zone, void*, void*) {
    Trace("OcrGetZoneText(hImg=%p, %d)\n", image, zone);
    return api_trace_return(TAV_OK);
}
