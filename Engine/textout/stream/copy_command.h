// Passes a command on from one stream to another.
#pragma once

#include "textout/stream/tag_reader.h"
#include "textout/stream/tag_writer.h"

namespace tav {

/// Its name has been read already.
inline void CopyCommand(Tag tag, TagReader& in, TagWriter& out) {
    out.TagPutCommand(tag);
    for (BYTE byte = in.TagGetByte(); byte != kCommandEnd; byte = in.TagGetByte()) out.TagPutByte(byte);
    out.TagPutEnd();
}

}  // namespace tav
