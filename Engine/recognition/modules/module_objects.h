// The one object of each module class.
#pragma once

#include "recognition/modules/asian.h"
#include "recognition/modules/barcode.h"
#include "recognition/modules/barcode_kit.h"
#include "recognition/modules/braille.h"
#include "recognition/modules/core.h"
#include "recognition/modules/dot_matrix.h"
#include "recognition/modules/families.h"
#include "recognition/modules/handprint.h"
#include "recognition/modules/kelvex.h"
#include "recognition/modules/kumbo.h"
#include "recognition/modules/marks.h"
#include "recognition/modules/matrix.h"
#include "recognition/modules/plinx.h"
#include "recognition/modules/spelling.h"

namespace tav {

struct ModuleObjects {
    OKumbo kumbo;
    OCore core;
    ODot dotMatrix;
    OBar barcode;
    OOmr marks;
    OIcr handprint;
    OIcr2 handprint2;
    OBrail braille;
    OMatrix matrix;
    O2DBar barcodeKit{barcode, core};
    ODecomp decomposition;
    OSpell spelling;
    OAtmTxt text;
    OAsian asian;
    OKelvx kelvex;
    OPlinx plinx;
    OVoter voter;
};

/// Never destroyed, since an abandoned worker may outlast the static objects.
ModuleObjects& Modules();

/// For a loop over objects of several classes: `for (OModule* module : ModuleList{&m.core, &m.kumbo})`.
using ModuleList = std::initializer_list<OModule*>;

/// The object that serves a recognition module; null outside RM_KUMBO to RM_ASIAN.
OModule* ModuleObjectOf(int module);

}  // namespace tav
