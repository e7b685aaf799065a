// Where the coded data of a JPEG scan end, by the lengths of their codes alone.
#pragma once

#include <cstdio>

// After <cstdio>, which it needs.
#include <jpeglib.h>

#include "imagefile/base/file_handle.h"

namespace tav {

/// Whether whole bytes of coded data stand between the last block of the one scan of a sequential Huffman-coded image
/// and the marker after it, as where a change to the data made the codes shorter. The library sees such bytes only
/// where its look-ahead has not taken them in already, so that it warns of them or not by how much of the file it is
/// given at a time. `scanStart` is the position in `file` of the first coded byte; the record is that of the started
/// decompression, before its end. Codes that no table has, and markers amid the data, are left to the library: they
/// answer false. The file's position is kept.
bool HasBytesAfterTheLastBlock(const jpeg_decompress_struct& record, FileHandle& file, int64_t scanStart);

}  // namespace tav
