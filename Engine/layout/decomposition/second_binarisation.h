// A second opinion on the pixels of a gray or colour page.
//
// The page is binarised once more in another way. The decomposition then sees the ink of both results, in which
// photographs hang together better, and CDecomp::difference shows where the two disagree.
#pragma once

#include <memory>

class CImage;

namespace tav {

class CDecomp;

/// Holds for as long as it lives. It does nothing to a page without such a source, when the binarisation setting is not
/// Auto, or when something fails.
class SecondBinarisation {
public:
    explicit SecondBinarisation(CDecomp& decomp);
    ~SecondBinarisation();

private:
    CDecomp& decomp_;
    CImage* const page_;
    std::unique_ptr<CImage> difference_;
    /// What the decomposition looks at. This is a copy when the page is the client's own image. Otherwise it is the
    /// page itself, which is spoilt for other uses and so is deleted in the end; its source makes a new one on demand.
    std::unique_ptr<CImage> combined_;
};

}  // namespace tav
