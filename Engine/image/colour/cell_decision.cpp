// From the layout of the gray classes of a cell to its threshold.
#include <algorithm>

#include "image/binarise/level_search.h"
#include "image/colour/cell_record.h"
#include "image/colour/cell_statistics.h"

namespace tav {
namespace {

/// What a class seems to be. Where classes are merged, the larger value prevails.
enum Role { kNoise, kPrint, kBackground, kRoleCount };
using Roles = std::array<Role, cinf3::kClassCount>;

/// Runs below the first two lengths are noise, and runs above the third are background.
constexpr DWORD kShortestRowRun = 2;
constexpr DWORD kShortestColumnRun = 3;
constexpr DWORD kLongestRun = 20;
constexpr int kLeastMiddleDistance = 50;
constexpr int kLeastLightDistance = 101;

enum Cut {
    kNone,
    kMain,   ///< at the main split
    kMaybe,  ///< at the main split, with doubt
    kLight,  ///< at the light split
    kApart,  ///< at the light split, if the two light classes differ enough in colour
};

/// By the roles of the four narrow classes: a row for each pair of the dark ones, a column for each of the light ones.
// clang-format off
constexpr Cut kDecisionTable[] = {
    kNone,  kNone,  kMain,  kNone,  kNone,  kMaybe, kMain,  kNone,  kMain,   // noise, noise
    kNone,  kNone,  kMain,  kNone,  kNone,  kApart, kMain,  kNone,  kMain,   // noise, print
    kMain,  kLight, kNone,  kMain,  kMain,  kNone,  kNone,  kApart, kNone,   // noise, background
    kNone,  kNone,  kMain,  kNone,  kNone,  kApart, kMain,  kNone,  kMain,   // print, noise
    kNone,  kNone,  kMain,  kNone,  kNone,  kApart, kMaybe, kNone,  kMaybe,  // print, print
    kNone,  kNone,  kNone,  kNone,  kNone,  kNone,  kNone,  kMaybe, kNone,   // print, background
    kMain,  kMain,  kNone,  kMain,  kMain,  kNone,  kNone,  kApart, kNone,   // background, noise
    kNone,  kNone,  kMain,  kNone,  kNone,  kNone,  kMain,  kNone,  kNone,   // background, print
    kMain,  kLight, kNone,  kMaybe, kMaybe, kNone,  kNone,  kApart, kNone,   // background, background
};
// clang-format on

constexpr int ClassCode(Role darkest, Role midDark, Role midLight, Role lightest) {
    return ((darkest * int{kRoleCount} + midDark) * kRoleCount + midLight) * kRoleCount + lightest;
}

/// The two parts of a class that is really one take its pattern, or all three the stronger of the parts'.
void SharePattern(Patterns& patterns, int whole, int firstPart) {
    if (patterns[whole] == ClassPattern::None) patterns[whole] = std::max(patterns[firstPart], patterns[firstPart + 1]);
    patterns[firstPart] = patterns[firstPart + 1] = patterns[whole];
}

void MergeWeakSplits(bool weakDark, bool weakLight, CellPatterns& patterns, cinf3& cell) {
    if (weakDark) {
        cell.rowRun[cinf3::kDarkest] = cell.rowRun[cinf3::kMidDark] = cell.rowRun[cinf3::kDark];
        cell.columnRun[cinf3::kDarkest] = cell.columnRun[cinf3::kMidDark] = cell.columnRun[cinf3::kDark];
        SharePattern(patterns.rows, cinf3::kDark, cinf3::kDarkest);
        SharePattern(patterns.columns, cinf3::kDark, cinf3::kDarkest);
    }
    if (weakLight) {
        cell.rowRun[cinf3::kMidLight] = cell.rowRun[cinf3::kLight];
        cell.columnRun[cinf3::kLightest] = cell.columnRun[cinf3::kLight];
        SharePattern(patterns.rows, cinf3::kLight, cinf3::kMidLight);
        SharePattern(patterns.columns, cinf3::kLight, cinf3::kMidLight);
    }
}

Role RoleOf(ClassPattern alongRows, ClassPattern alongColumns, DWORD rowRun, DWORD columnRun) {
    const auto shows = [=](ClassPattern pattern) { return alongRows == pattern || alongColumns == pattern; };
    if (shows(ClassPattern::Mixed) || (shows(ClassPattern::Band) && !shows(ClassPattern::Lines))) return kPrint;
    if (rowRun > kLongestRun || columnRun > kLongestRun) return kBackground;
    if (rowRun < kShortestRowRun && columnRun < kShortestColumnRun) return kNoise;
    if (shows(ClassPattern::Lines)) return kPrint;
    return shows(ClassPattern::Background) ? kBackground : kNoise;
}

void ShareRole(Roles& roles, int whole, int firstPart) {
    roles[firstPart] = roles[firstPart + 1] = std::max({roles[whole], roles[firstPart], roles[firstPart + 1]});
}

void ApplyCut(const ColorPage& page, Cut cut, cinf3& cell) {
    const int lightDistance = page.Distance(cell.color[cinf3::kMidLight], cell.color[cinf3::kLightest]);
    if (cut == kNone || (cut == kApart && lightDistance < kLeastLightDistance)) return LeaveUndecided(cell);
    cell.threshold = cut == kMain || cut == kMaybe ? cell.mainSplit : cell.lightSplit;
    cell.state = cut == kMaybe ? cinf3::kDoubtful : cinf3::kDecided;
}

}  // namespace

void DecideByLayout(const ColorPage& page, CellPatterns patterns, cinf3& cell) {
    const bool weakDark = cell.darkContrast <= kContrastLimit;
    const bool weakLight = cell.lightContrast <= kContrastLimit;
    MergeWeakSplits(weakDark, weakLight, patterns, cell);

    Roles roles;
    for (int k = 0; k < cinf3::kClassCount; ++k) {
        roles[k] = RoleOf(patterns.rows[k], patterns.columns[k], cell.rowRun[k], cell.columnRun[k]);
    }
    if (weakDark) ShareRole(roles, cinf3::kDark, cinf3::kDarkest);
    if (weakLight) ShareRole(roles, cinf3::kLight, cinf3::kMidLight);
    if (page.Distance(cell.color[cinf3::kMidDark], cell.color[cinf3::kMidLight]) < kLeastMiddleDistance) {
        roles[cinf3::kMidDark] = roles[cinf3::kMidLight] = std::max(roles[cinf3::kMidDark], roles[cinf3::kMidLight]);
    }

    unsigned background = 0;
    for (int k = cinf3::kDarkest; k <= cinf3::kLightest; ++k) {
        background |= (roles[k] == kBackground) << (k - cinf3::kDarkest);
    }
    cell.backgroundClasses = BackgroundClasses(background);
    if (weakDark) cell.backgroundClasses &= ~(1 << cinf3::kDarkest | 1 << cinf3::kMidDark);
    if (weakLight) cell.backgroundClasses &= ~(1 << cinf3::kMidLight | 1 << cinf3::kLightest);

    const int code =
        ClassCode(roles[cinf3::kDarkest], roles[cinf3::kMidDark], roles[cinf3::kMidLight], roles[cinf3::kLightest]);
    cell.classCode = static_cast<BYTE>(code);
    const bool isPlainPrint = code == ClassCode(kPrint, kPrint, kBackground, kBackground) ||
                              code == ClassCode(kBackground, kBackground, kPrint, kPrint);
    ApplyCut(page, isPlainPrint && (weakDark || weakLight) ? kMain : kDecisionTable[code], cell);
}

}  // namespace tav
