// The routes that have several engines read the same zones and vote their letters. The voted letters, or those of one
// engine when there can be no vote, go to `deliver`.
#pragma once

#include <tav/engine_module.h>

class CImage;

namespace tav {

/// The zones of RM_VOTE_3. It does nothing when one of them is not machine print.
tagTAVERR ThreeEngineRoute(CImage& image, STATISTIC& statistics, TAV_LETTER_CALLBACK deliver);

/// The same for the zones of RM_VOTE_2. A fault in Kumbo is left to the caller's guard.
tagTAVERR TwoEngineRoute(CImage& image, STATISTIC& statistics, TAV_LETTER_CALLBACK deliver);

/// The zones of RM_DOT_MATRIX. The trade-off and the engine's own opinion of the page decide who else reads them.
tagTAVERR DotMatrixVote(CImage& image, STATISTIC& statistics, TAV_LETTER_CALLBACK deliver);

}  // namespace tav
