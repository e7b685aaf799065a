// The two ways in which a table window reaches the intermediate document. Both look ahead in the text model rather
// than keep the table.
#pragma once

#include <memory>

#include "textout/intermediate/icf_writer.h"
#include "textout/intermediate/language_ahead.h"

namespace tav {

/// Lives for one window. Each call is made when the name of its command has been read.
class IcfTable {
public:
    virtual ~IcfTable() = default;
    virtual void StartRow() = 0;
    virtual void NextCell() = 0;
    virtual void EndRow() = 0;
    /// Between two lines of a cell; the command has been read whole.
    virtual void NextLine() = 0;
};

/// A grid of columns, with rows and cells. Each cell states the language of its words.
std::unique_ptr<IcfTable> TableByCells(TagReader& in, IcfWriter& out, const PageDescriptor& page,
                                       LanguageAhead& languages);

/// A line of text for each line of a row, with a tab stop for each cell. Each row states the language of its words,
/// since its lines are paragraphs of the document.
std::unique_ptr<IcfTable> TableByTabs(TagReader& in, IcfWriter& out, const PageDescriptor& page,
                                      LanguageAhead& languages, const IcfSettings& settings);

}  // namespace tav
