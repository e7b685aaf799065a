/*
 * Writes a table window as a grid of columns, rows and cells. The columns are the merged right
 * edges of the cells of the rows and must be defined before the first row, so the first StartRow
 * reads ahead through the table and comes back. Then column_ steps through the grid and cell_
 * through the row's own cells; empty cells let column_ catch up where a cell spans columns. A row
 * is StartRow, NextCell for each further cell, then EndRow, since each call goes on from the
 * counters that the last one left.
 */
#include <cstdlib>

#include "textout/intermediate/icf_tables.h"
#include "textout/intermediate/look_ahead.h"

namespace tav {
namespace {

constexpr size_t kMaxColumns = 4096;
/// Edges that are this close are one.
constexpr int kEdgeTolerance = 16;
constexpr int kColumnListKind = 8;
constexpr int kAllBorders = 0x1111;

/// The right edge of a column or cell; 0 before the first. Merged cells make the indexes run past their lists.
int EdgeAt(const std::vector<int>& edges, int index) {
    return index < 0 || edges.empty() ? 0 : edges[std::min<size_t>(index, edges.size() - 1)];
}

int ClampedIndex(const std::vector<int>& edges, int index) {
    return std::max(std::min(index, static_cast<int>(edges.size()) - 1), 0);
}

class CellTable final : public IcfTable {
public:
    CellTable(TagReader& in, IcfWriter& out, const PageDescriptor& page, LanguageAhead& languages)
        : in_(in), out_(out), page_(page), languages_(languages) {}

    void StartRow() override {
        cellEdges_ = ReadRowEdges(in_);
        if (!started_) {
            ScanTableColumns();
            WriteColumnDefinitions();
            started_ = true;
            row_ = 0;
        }
        column_ = cell_ = 0;
        StartCell();
    }

    void NextCell() override {
        // Reads the rest of the command, so that the look-ahead in StartCell begins at the content
        // of the new cell.
        in_.TagGetEnd();
        WriteCoveredColumns();
        out_.TagPutEmpty(Tag::CellEnd);
        ++column_;
        ++cell_;
        StartCell();
    }

    void EndRow() override {
        in_.TagGetEnd();
        if (row_ == lastRow_) {
            out_.TagPutEmpty(Tag::TableEnd);
            out_.TagPutEmpty(Tag::HardLineEnd);
        } else {
            out_.TagPutEmpty(Tag::CellEnd);
        }
        // Adds empty cells for the columns after the one where the last cell starts, until one of
        // them ends that cell or the grid is used up.
        while (++column_ < ColumnCount()) {
            WriteCellStart(TabKind::Left);
            out_.TagPutEmpty(Tag::CellEnd);
            if (IsPastCells() || EndsCell(column_)) break;
        }
        // StartRow writes a row start for the first row alone; that of a later row is written
        // here, when the row before it is done.
        if (++row_ <= lastRow_) WriteRowStart();
    }

    void NextLine() override { out_.TagPutEmpty(Tag::HardLineEnd); }

private:
    int ColumnCount() const { return static_cast<int>(columnEdges_.size()); }
    bool IsPastCells() const { return cell_ >= std::ssize(cellEdges_); }

    bool EndsCell(int column) const {
        return std::abs(EdgeAt(columnEdges_, column) - EdgeAt(cellEdges_, cell_)) <= kEdgeTolerance;
    }

    void MergeCellBoundaries(const std::vector<int>& cellEdges) {
        for (const int edge : cellEdges) {
            // An edge close to a known one adds no column: after 1000, an edge at 1010 is dropped
            // and one at 1016 is kept.
            const auto isSame = [edge](int known) { return std::abs(edge - known) < kEdgeTolerance; };
            if (columnEdges_.size() < kMaxColumns && std::ranges::none_of(columnEdges_, isSame)) {
                columnEdges_.push_back(edge);
            }
        }
        std::ranges::sort(columnEdges_);
    }

    void ScanTableColumns() {
        MergeCellBoundaries(cellEdges_);
        // lastRow_ becomes the index of the last row: it is 0 for the row already read, so two
        // more rows make it 2.
        LookAhead(in_, {Tag::Window, Tag::PageEnd}, [&](Tag tag) {
            if (tag != Tag::Row) return SkipElement(in_, tag, page_);
            MergeCellBoundaries(ReadRowEdges(in_));
            ++lastRow_;
        });
    }

    void StartCell() {
        WriteCellStart(FindCellTabKind());
        out_.WriteParagraphLanguage(
            languages_.UpTo({Tag::NextCell, Tag::RowEnd, Tag::Window, Tag::PageEnd, Tag::Page}));
    }

    /// The alignment of most lines of the cell that begins here.
    TabKind FindCellTabKind() {
        std::array<int, static_cast<int>(TabKind::Decimal) + 1> votes{};
        LookAhead(in_, {Tag::Window, Tag::NextCell, Tag::RowEnd, Tag::PageEnd}, [&](Tag tag) {
            if (tag == Tag::TabStops && ReadCount(in_) > 0) {
                ReadNumber(in_);  // the position
                const size_t kind = ReadNumber(in_);
                // A command votes with its first stop alone. Kinds past Decimal get no vote, which
                // keeps the result inside kAlignmentOfTabKind.
                if (kind < votes.size()) ++votes[kind];
            }
            SkipElement(in_, tag, page_);
        });
        // The first of equal counts wins, so a cell without stops is taken as left aligned.
        return static_cast<TabKind>(std::ranges::max_element(votes) - votes.begin());
    }

    void WriteColumnDefinitions() {
        out_.TagPutCommand(Tag::Columns);
        out_.Parameters(Hex2{kColumnListKind}, ColumnCount());
        // The grid is given twice, in columns and then in twips: with textLeft 720, edges at 1440
        // and 2880 give 5 to 15 and 15 to 25, then 720 to 2160 and 2160 to 3600.
        for (const int unit : {kTwipsPerColumn, 1}) {
            for (int column = 0; column < ColumnCount(); ++column) {
                out_.Parameters((EdgeAt(columnEdges_, column - 1) + out_.textLeft) / unit,
                                (EdgeAt(columnEdges_, column) + out_.textLeft) / unit, 0);
            }
        }
        out_.TagPutEnd();
        out_.TagPutEmpty(Tag::TableStart);
        WriteRowStart();
    }

    void WriteRowStart() {
        out_.TagPutCommand(Tag::RowStart);
        out_.Parameters(ColumnCount(), 0, 0);
        for (int column = 0; column < ColumnCount(); ++column) out_.TagPutHex4(kAllBorders);
        out_.TagPutInt(0);
        out_.TagPutEnd();
    }

    void WriteCellStart(TabKind kind) {
        constexpr int kAlignmentOfTabKind[] = {0, 3, 2, 4};
        const int column = ClampedIndex(columnEdges_, column_);
        // With grid edges 1000, 2000, 3000 and cell edges 2000, 3000, the first cell is written as
        // column 1 with a span of 2. The covered column after it is column 2 with a span of 1 and
        // startsInsideCell set, as its left edge 1000 is not the cell's left edge 0.
        int lastColumn = column;
        while (lastColumn < ColumnCount() && !EndsCell(lastColumn)) ++lastColumn;
        const int cellLeft = EdgeAt(cellEdges_, ClampedIndex(cellEdges_, cell_) - 1);
        const bool startsInsideCell = std::abs(EdgeAt(columnEdges_, column - 1) - cellLeft) >= kEdgeTolerance;
        out_.Command(Tag::CellStart, column + 1, lastColumn - column + 1, 1, startsInsideCell,
                     kAlignmentOfTabKind[static_cast<int>(kind)], 2, 2);
    }

    /// A cell that spans columns is followed by an empty cell for each further one.
    void WriteCoveredColumns() {
        // Stops with column_ at the column that ends the cell, so that the increment in NextCell
        // reaches the first column of the next cell.
        while (!EndsCell(column_)) {
            out_.TagPutEmpty(Tag::CellEnd);
            if (++column_ >= ColumnCount()) return;
            WriteCellStart(TabKind::Left);
            if (IsPastCells()) return;
        }
    }

    TagReader& in_;
    IcfWriter& out_;
    const PageDescriptor& page_;
    LanguageAhead& languages_;
    bool started_ = false;
    std::vector<int> columnEdges_;
    std::vector<int> cellEdges_;
    int lastRow_ = 0;
    int row_ = 0;
    int column_ = 0;
    int cell_ = 0;
};

}  // namespace

std::unique_ptr<IcfTable> TableByCells(TagReader& in, IcfWriter& out, const PageDescriptor& page,
                                       LanguageAhead& languages) {
    return std::make_unique<CellTable>(in, out, page, languages);
}

}  // namespace tav
