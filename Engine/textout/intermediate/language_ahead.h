// The language of the text that comes next in the text model: that of a paragraph, a cell or a row of a table.
#pragma once

#include <initializer_list>

#include "textout/formats/language_count.h"
#include "textout/intermediate/look_ahead.h"
#include "textout/stream/model_records.h"

namespace tav {

/// Lives for one conversion, since a count holds the dictionaries of the languages being read.
class LanguageAhead {
public:
    LanguageAhead(TagReader& in, const PageDescriptor& page) : in_(in), page_(page) {}

    /// That of most of the words up to the first of `ends`; the page's when none of them tells one.
    int UpTo(std::initializer_list<Tag> ends) {
        count_.Clear();
        LookAhead(in_, ends, [&](Tag tag) {
            if (tag == Tag::Letter) return count_.Add(ReadLetter(in_, page_));
            count_.EndWord();
            SkipElement(in_, tag, page_);
        });
        const int leading = count_.Leading();
        return leading != LANG_NONE ? leading : page_.language;
    }

private:
    TagReader& in_;
    const PageDescriptor& page_;
    LanguageCount count_;
};

}  // namespace tav
