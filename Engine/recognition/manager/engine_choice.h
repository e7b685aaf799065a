// Which recognition module reads a zone.
#pragma once

#include <tav/zone.h>

#include <string>

class CImage;

namespace tav {

/// Whether the module has started. Plug-ins count as available here.
bool ModuleAvailable(tagRECOGNITIONMODULE module);

/// The engine or vote for machine print, by the installed engines, the languages, the filters and, when it is not null,
/// the zones of the image. `preferKelvex`, which may be null, tells whether Kelvex ranks before Kumbo in a vote.
tagRECOGNITIONMODULE ChooseMultiFontEngine(const CImage* image, BYTE* preferKelvex);

/// Whether some zone that is to be read names a module or a plug-in that is not there.
bool ZonesLackModule(const CImage& image);

/// What the first such zone lacks, and whether memory is the cause.
struct ZoneLack {
    /// A sentence that names the module files, and the home folder where they are missing; empty when none lacks.
    std::string text;
    /// Whether a module that the zone needs could not be loaded or started for want of memory.
    bool forWantOfMemory = false;
};
ZoneLack WhatZonesLack(const CImage& image);

}  // namespace tav
