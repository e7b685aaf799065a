// How CollectLetters is to take the letters of the engine that runs.
#pragma once

#include <vector>

class CImage;

namespace tav {

/// While one exists, letters outside the character set of their zone are marked.
class CharSetMarking {
public:
    explicit CharSetMarking(CImage& image);
    ~CharSetMarking();
};

/// While one exists, the letters are a plug-in's: their boxes are in the page's own pixels, and their zone is a
/// position in this list of the page's zones.
class PlugInNumbering {
public:
    explicit PlugInNumbering(std::vector<int> zones);
    ~PlugInNumbering();
};

}  // namespace tav
