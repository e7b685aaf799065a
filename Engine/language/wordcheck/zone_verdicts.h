// What a zone adds to the check of a word: its section and its callback. The word checker and spelling share the rules.
#pragma once

#include <cstring>
#include <string>
#include <tav/zone.hpp>

namespace tav {

using Verdict = tagCHECKWORDRETURNCODE;

/// The verdict, by what the callback answers from CW_NOT_FOUND to CW_FOUND_EXACTLY.
using VerdictRow = Verdict[4];
constexpr VerdictRow kWhenInUserDictionary = {CW_NOT_FOUND, CW_FOUND, CW_FOUND, CW_FOUND_EXACTLY};
constexpr VerdictRow kWhenInDictionary = {CW_FOUND, CW_FOUND, CW_FOUND, CW_FOUND_EXACTLY};
constexpr VerdictRow kWhenUndecided = {CW_REJECTED, CW_NOT_CHECKED, CW_NOT_FOUND, CW_FOUND};
constexpr VerdictRow kWhenInNoDictionary = {CW_REJECTED, CW_NOT_FOUND, CW_NOT_FOUND, CW_FOUND};

constexpr Verdict Combine(const VerdictRow& row, Verdict ofCallback) {
    const bool isVerdict = ofCallback >= CW_NOT_FOUND && ofCallback <= CW_FOUND_EXACTLY;
    return isVerdict ? row[ofCallback - CW_NOT_FOUND] : CW_NOT_CHECKED;
}

inline std::string SectionNameOf(const tagZONE& zone) {
    return {zone.chk_sect, strnlen(zone.chk_sect, sizeof zone.chk_sect)};
}

/// What the zone's callback makes of `verdict`. The callback may change the zones.
inline Verdict CallZoneCheck(const CZone& zone, int zoneIndex, const WCHAR* word, Verdict verdict) {
    if (zone.callbackData != 0) {
        reinterpret_cast<CHECKFN2>(reinterpret_cast<void*>(zone.chk_fn))(zoneIndex, word, &verdict, zone.callbackData);
    } else {
        zone.chk_fn(zoneIndex, word, &verdict);
    }
    return verdict;
}

}  // namespace tav
