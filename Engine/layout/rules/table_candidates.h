// Finds the ruled tables of a page from its rule lines alone, before the page scan.
#pragma once

namespace tav {

class CDecomp;

/// Tests every frame box, and every structure of rules that hang together, and adds those that pass as tested tables.
void FindRuleTableCandidates(CDecomp& decomp);

}  // namespace tav
