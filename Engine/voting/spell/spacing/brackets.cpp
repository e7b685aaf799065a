// A closing bracket wants a blank after it, and an opening one does not.
#include "voting/spell/rules.h"

namespace tav::spell {

bool SpaceAndPar(SpellRun& run, UINT position) {
    const WCHAR code = run.first.FirstCode(position);
    const bool hasBlank = run.first[position].EndsWord();
    if (!IsOneOf(code, "()[]{}") || hasBlank == run.second[run.partners12.PlaceOf(position)].EndsWord()) return false;
    if (hasBlank == IsOneOf(code, ")]}")) {
        run.propose.Mark(Run(position, 1));
        return true;
    }
    if (position + 1 >= run.first.GetObjNum()) return false;
    run.propose.Toggle(position + 1, kToggleBlank);
    return true;
}

}  // namespace tav::spell
