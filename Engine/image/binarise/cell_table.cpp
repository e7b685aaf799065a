/*
 * Gives each cell of a page its own threshold and has the page cut at them. The page is first
 * reduced to the darkest pixel of each block, and histograms of these blocks give every cell a
 * threshold, two mean shades and a flag for missing contrast. Cells whose dark shade looks like
 * nearby paper then lose their contrast, and cells without contrast borrow a threshold from
 * similar neighbours or from the whole page. The passes share one table and must run in this
 * order, as each reads the flags and means left by the one before.
 */
#include "image/binarise/cell_table.h"

#include <tav/locked_bitmap.hpp>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "image/binarise/gray_lines.h"
#include "image/binarise/image_errors.h"

namespace tav {
namespace {

constexpr int kBlocksPerCell = CellTable::kCellSize / BlockMinima::kBlockSize;
// Minima this close to the fill still count as fill: with a fill of 255, those from 253 to 255.
constexpr int kFillTolerance = 2;
constexpr int kNeighbourRings = 7;
constexpr int kSimilarGray = 16;
constexpr int kWitnessesToDemote = 2;
constexpr int kFewestDonors = 3;

/// A line of the page reduced to the darkest pixel of each block.
struct ReducedLine {
    std::vector<BYTE> blocks;
    /// The stretch between the fill that turning a page leaves at the ends of its lines.
    int usefulFrom = 0;
    int usefulTo = 0;

    // Trims the right end first, then the left end up to it. A line that is all fill ends with
    // both at 0, an empty stretch.
    ReducedLine(std::span<const BYTE> minima, BYTE fill) : blocks(minima.begin(), minima.end()) {
        const auto isFill = [&](int x) { return std::abs(blocks[x] - fill) <= kFillTolerance; };
        usefulTo = static_cast<int>(blocks.size());
        while (usefulTo > 0 && isFill(usefulTo - 1)) --usefulTo;
        while (usefulFrom < usefulTo && isFill(usefulFrom)) ++usefulFrom;
    }
};

std::vector<ReducedLine> Reduce(const LockedBitmap& bitmap) {
    GrayLineReader reader(bitmap.Image(), 0, bitmap.Width(), GrayLineReader::Nibbles::Stretched);
    BlockMinima minima(bitmap.Width());
    const auto fill = static_cast<BYTE>(bitmap.Image().GetPaddingValue());
    std::vector<ReducedLine> lines;
    for (int y = 0; y < bitmap.Height(); ++y) {
        // The last row of blocks may have fewer lines, so the bottom of the page ends it too. With
        // blocks of four lines and a height of 10, rows end at y = 3, 7 and 9.
        const bool completesRow = minima.Add(reader.Read(bitmap.Row(y)).data());
        // Take() hands out a buffer that it fills again for the next row, so ReducedLine has to
        // keep a copy.
        if (completesRow || y == bitmap.Height() - 1) lines.emplace_back(minima.Take(), fill);
    }
    return lines;
}

/// Fills each record from its cell's histogram, and returns the histogram of the whole page.
GrayHistogram MeasureCells(const std::vector<ReducedLine>& lines, int brightness, const CellTable& table) {
    GrayHistogram page{};
    std::vector<GrayHistogram> cells(table.across);
    const int lastLine = static_cast<int>(lines.size()) - 1;
    for (int row = 0; row < table.down; ++row) {
        // The first and last lines of blocks are left out, because each line is judged together
        // with those above and below it.
        for (int y = std::max(row * kBlocksPerCell, 1); y < std::min((row + 1) * kBlocksPerCell, lastLine); ++y) {
            // A block counts only if it is useful in all three lines, which keeps out the slanting
            // border of a turned page. Starts at 2, 3 and 5 with ends at 50, 48 and 49 leave
            // blocks 5 to 47; without an overlap nothing is counted.
            const int from = std::max({lines[y - 1].usefulFrom, lines[y].usefulFrom, lines[y + 1].usefulFrom});
            const int to = std::min({lines[y - 1].usefulTo, lines[y].usefulTo, lines[y + 1].usefulTo});
            for (int x = from; x < to; ++x) {
                ++page[lines[y].blocks[x]];
                ++cells[x / kBlocksPerCell][lines[y].blocks[x]];
            }
        }
        for (int column = 0; column < table.across; ++column) {
            table.At(column, row) = CellHistogramLevel(cells[column], brightness);
            cells[column].fill(0);
        }
    }
    return page;
}

/// The cells round a cell, by their distance in the table. So those beyond the left or right edge of the page are
/// taken from its other side.
class Neighbourhood {
public:
    explicit Neighbourhood(const CellTable& table) : cells_(table.Cells()) {
        for (int row = -kNeighbourRings; row <= kNeighbourRings; ++row) {
            for (int column = -kNeighbourRings; column <= kNeighbourRings; ++column) {
                // The offsets fit only a table of this width, so `across` must be set before.
                // Seven rings give 15 x 15 - 1 = 224 of them.
                if (row != 0 || column != 0) offsets_.push_back(std::ptrdiff_t{row} * table.across + column);
            }
        }
    }

    template <class Use>
    void ForEachWithContrast(const CELLTHR& cell, Use use) const {
        const std::ptrdiff_t index = &cell - cells_.data();
        for (const std::ptrdiff_t offset : offsets_) {
            // An index before the first record becomes a huge unsigned number, so the single
            // comparison below drops cells above the top as well as those past the bottom.
            const auto neighbour = static_cast<std::size_t>(index + offset);
            if (neighbour < cells_.size() && HasContrast(cells_[neighbour])) use(cells_[neighbour]);
        }
    }

private:
    std::span<const CELLTHR> cells_;
    std::vector<std::ptrdiff_t> offsets_;
};

/// Where the dark shade of a cell is the paper of cells nearby, its contrast is not that of print.
void DemoteDoubtfulCells(const CellTable& table, const Neighbourhood& neighbourhood) {
    // The flags change only after all cells have been judged. Otherwise a cell demoted early could
    // no longer be a witness for later ones, and the result would depend on the order.
    std::vector<CELLTHR*> doubtful;
    for (CELLTHR& cell : table.Cells()) {
        if (!HasContrast(cell)) continue;
        int witnesses = 0;
        neighbourhood.ForEachWithContrast(cell, [&](const CELLTHR& neighbour) {
            // For a dark mean of 120, a neighbour with a light mean of 110 is a witness, as 10 <
            // 16. A second one demotes the cell.
            witnesses += std::abs(cell.darkMean - neighbour.lightMean) < kSimilarGray;
        });
        if (witnesses >= kWitnessesToDemote) doubtful.push_back(&cell);
    }
    for (CELLTHR* cell : doubtful) cell->flags |= CELLTHR::kNoContrast;
}

/// A cell without contrast takes the mean threshold of the cells nearby that have print on paper like its own.
void FillCellsWithoutContrast(const CellTable& table, const Neighbourhood& neighbourhood, int globalLevel) {
    for (CELLTHR& cell : table.Cells()) {
        // A filled cell keeps its flag, so a borrowed threshold is never lent on to another cell.
        if (HasContrast(cell)) continue;
        int donors = 0;
        int sum = 0;
        neighbourhood.ForEachWithContrast(cell, [&](const CELLTHR& neighbour) {
            if (std::abs(cell.lightMean - neighbour.lightMean) > kSimilarGray) return;
            ++donors;
            sum += neighbour.threshold;
        });
        // The lower limit on donors also rules out a division by zero. Donors at 100, 110 and 121
        // give 331 / 3 = 110.
        cell.threshold = static_cast<BYTE>(donors < kFewestDonors ? globalLevel : sum / donors);
    }
}

tagTAVERR BuildCellTable(CImage& source, int brightness, CellTable& table) {
    const LockedBitmap bitmap(source);
    if (!bitmap) return GetImgErrorCode();
    table.across = PiecesOf(source.Width(), CellTable::kCellSize);
    table.down = PiecesOf(source.Height(), CellTable::kCellSize);
    table.records = AllocateArray<CELLTHR>(static_cast<std::size_t>(table.across) * table.down);
    if (!table.records) return ImgSetErrorReturn(TAV_ERR_MEMORY);

    const GrayHistogram page = MeasureCells(Reduce(bitmap), brightness, table);
    const Neighbourhood neighbourhood(table);
    DemoteDoubtfulCells(table, neighbourhood);
    FillCellsWithoutContrast(table, neighbourhood, OtsuLevel(page));
    return TAV_OK;
}

}  // namespace

// The flag is set at first and cleared only once both contrast tests are passed. A cell that fails
// still needs its light mean, by which FillCellsWithoutContrast() picks the donors.
CELLTHR CellHistogramLevel(const GrayHistogram& histogram, int brightness) {
    const OtsuSplit otsu = FindOtsuSplit(histogram);
    CELLTHR cell = {};
    cell.flags = CELLTHR::kNoContrast;
    cell.threshold = cell.split = static_cast<BYTE>(otsu.firstLight);
    cell.darkMean = static_cast<BYTE>(otsu.lastDarkMean);
    cell.lightMean = static_cast<BYTE>(otsu.lastLightMean);
    if (otsu.variance < kContrastLimit) return cell;

    // With a first light level of 90 and the next occupied one at 150, the search starts from 120.
    const int middleOfGap = (otsu.firstLight + NextOccupiedLevel(histogram, otsu.firstLight + 1)) / 2;
    const HistogramSums sums(histogram);
    const MeansSplit split = sums.Split(middleOfGap, brightness);
    cell.threshold = static_cast<BYTE>(split.level);
    cell.darkMean = static_cast<BYTE>(split.darkMean);
    cell.lightMean = static_cast<BYTE>(split.lightMean);
    if (split.Contrast() <= kContrastLimit) return cell;

    cell.flags = 0;
    // The brightness can push the level so far that paper counts as dark. If 50 pixels are counted
    // up to the middle of the gap, 101 dark ones are more than 2 * 50 and the threshold returns to
    // the middle. The means remain those of the moved split.
    const bool ranIntoPaper = split.darkPixels > 2 * sums.Count(0, middleOfGap + 1);
    if (ranIntoPaper) cell.threshold = static_cast<BYTE>(middleOfGap);
    return cell;
}

tagTAVERR CutByCells(CImage& source, int brightness, tagIMG_RESENH enhancement, CImage& output, CellTable& table) {
    if (!HasGrayLevels(source)) return ImgSetErrorReturn(TAV_ERR_IMG_DEPTH);
    if (const tagTAVERR error = BuildCellTable(source, std::min(brightness, kMaxBrightness), table)) return error;
    return ApplyCellThresholds(source, enhancement, output, table);
}

}  // namespace tav

tagTAVERR ImgConvert2BWX(CImage* source, WORD brightness, tagIMG_RESENH enhancement, CImage* output, CELLTHR** cells) {
    tav::CellTable table;
    const tagTAVERR result =
        tav::CatchOutOfMemory([&] { return tav::CutByCells(*source, brightness, enhancement, *output, table); });
    // On success the caller takes over the records. On failure it gets null, and the table keeps
    // what it holds.
    if (cells) *cells = result == TAV_OK ? table.records.release() : nullptr;
    return result;
}
