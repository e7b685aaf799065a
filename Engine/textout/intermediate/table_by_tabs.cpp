#include "textout/intermediate/icf_tables.h"
#include "textout/intermediate/look_ahead.h"

namespace tav {
namespace {

constexpr size_t kMaxStopsOfLine = 16;
constexpr int kMinFirstStop = 14;

/// Reads a row once for each of its lines, and silences the writer during all other lines of each cell.
class TabTable final : public IcfTable {
public:
    TabTable(TagReader& in, IcfWriter& out, const PageDescriptor& page, LanguageAhead& languages,
             const IcfSettings& settings)
        : in_(in), out_(out), page_(page), languages_(languages), settings_(settings) {}

    void StartRow() override {
        cellEdges_ = ReadRowEdges(in_);
        rowStart_ = in_.Here();
        cellLine_ = 0;
        WriteRowLineRuler();
    }

    void NextCell() override {
        in_.TagGetEnd();
        out_.SetActive(true);
        out_.WriteTab();
        EnterCellLine(0);
    }

    void NextLine() override {
        EnterCellLine(cellLine_ + 1);
        moreLines_ |= cellLine_ > rowLine_;
    }

    void EndRow() override {
        in_.TagGetEnd();
        out_.SetActive(true);
        out_.TagPutEmpty(Tag::HardLineEnd);
        if (moreLines_ && rowStart_) {
            in_.TagReloadBlock(*rowStart_);
            ++rowLine_;
            WriteRowLineRuler();
        } else {
            rowLine_ = 0;
            rowStart_.reset();
        }
        moreLines_ = false;
        EnterCellLine(0);
    }

private:
    void EnterCellLine(int line) {
        cellLine_ = line;
        out_.SetActive(cellLine_ == rowLine_);
    }

    /// A stop for each cell at its left edge, moved on by the first stop of each ruler on the cell's line and of the
    /// kind of the last of them.
    std::vector<TabStop> BuildRowLineRuler() {
        std::vector<TabStop> stops(cellEdges_.size());
        for (size_t cell = 1; cell < stops.size(); ++cell) stops[cell].position = cellEdges_[cell - 1];

        size_t cell = 0;
        int line = 0;
        LookAhead(in_, {Tag::RowEnd}, [&](Tag tag) {
            if (tag == Tag::TabStops && line == rowLine_) {
                const std::vector<TabStop> own = ReadTabStops(in_, kMaxStopsOfLine);
                if (own.empty() || cell >= stops.size()) return;
                stops[cell].position += own.front().position;
                stops[cell].kind = own.front().kind;
                return;
            }
            if (tag == Tag::HardLineEnd) ++line;
            if (tag == Tag::NextCell) {
                ++cell;
                line = 0;
            }
            SkipElement(in_, tag, page_);
        });
        return stops;
    }

    void WriteRowLineRuler() {
        out_.WriteParagraphLanguage(languages_.UpTo({Tag::RowEnd, Tag::Window, Tag::PageEnd, Tag::Page}));
        std::vector<TabStop> stops = BuildRowLineRuler();
        // A tab could not reach a stop at the very start of the line.
        const int clearance = !stops.empty() && stops.front().position < kMinFirstStop ? kMinFirstStop : 0;
        for (TabStop& stop : stops) stop.position += clearance + (settings_.UseDovra ? 0 : out_.textLeft);
        out_.WriteRuler(stops);
        if (!settings_.IsASCIITable) out_.WriteTab();
    }

    TagReader& in_;
    IcfWriter& out_;
    const PageDescriptor& page_;
    LanguageAhead& languages_;
    const IcfSettings& settings_;
    std::vector<int> cellEdges_;
    std::optional<TagReader::Bookmark> rowStart_;
    int rowLine_ = 0;  ///< the line being written
    int cellLine_ = 0;
    bool moreLines_ = false;
};

}  // namespace

std::unique_ptr<IcfTable> TableByTabs(TagReader& in, IcfWriter& out, const PageDescriptor& page,
                                      LanguageAhead& languages, const IcfSettings& settings) {
    return std::make_unique<TabTable>(in, out, page, languages, settings);
}

}  // namespace tav
