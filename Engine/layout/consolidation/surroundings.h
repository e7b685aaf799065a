// What lies around a text zone says whether it is part of a picture.
#pragma once

#include "layout/consolidation/page_groups.h"

namespace tav {

/// A group with doubtful letters is text among text, graphics among graphics, and noise when it stands alone.
GroupKind PconSurroundVerdict(const CPageGroups& page, const CZoneGroup& group);

/// In a frame that holds a picture and hardly any text, everything is part of the picture.
void PconFramesToGraphics(CPageGroups& page);

/// Short texts that pictures surround are their labels.
void PconLabelsToGraphics(CPageGroups& page);

}  // namespace tav
