// Reading on in the text model without losing the place.
#pragma once

#include <algorithm>
#include <initializer_list>

#include "textout/stream/tag_reader.h"
#include "textout/stream/text_failure.h"

namespace tav {

/// Has `take` read each element until one of `ends` or the end of the file, then goes back to where it began.
template <class Take>
void LookAhead(TagReader& in, std::initializer_list<Tag> ends, Take take) {
    const TagReader::Bookmark start = in.Here();
    UntilEndOfFile([&] {
        for (Tag tag = in.TagGetCommand(); tag != Tag::EndOfStream; tag = in.TagGetCommand()) {
            if (std::ranges::count(ends, tag) > 0) break;
            take(tag);
        }
    });
    in.TagReloadBlock(start);
}

}  // namespace tav
