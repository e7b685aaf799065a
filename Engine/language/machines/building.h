// Making composite machines of parts that may be missing, because a character was refused or memory ran out.
#pragma once

#include <tav/pfsm.hpp>

namespace tav {

/// Null when `inner` is null or there is no memory. `leading` are the constructor's arguments before `inner`.
template <class Adaptor>
PFSM* Adapt(PFSM* inner, auto... leading) {
    if (!inner) return nullptr;
    PFSM* adaptor = new Adaptor(leading..., inner);
    if (!adaptor) PFSM::reserve_release(inner);
    return adaptor;
}

/// Null when either part is null or there is no memory; a part that nobody holds is then dropped.
template <class Pair>
PFSM* Join(PFSM* left, PFSM* right) {
    PFSM* pair = left && right ? new Pair(left, right) : nullptr;
    if (!pair) {
        const PFSM_HANDLE dropped[] = {left, right};
    }
    return pair;
}

}  // namespace tav
