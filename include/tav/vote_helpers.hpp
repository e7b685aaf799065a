// Small searches and measures that the experts and the agents share.
#pragma once

#include <tav/vote_object.hpp>

/// Whether `key` is among the first `count` values.
TAV_API bool IsElement(const UINT* values, UINT count, UINT key);
/// Whether one of `count` zero-terminated words is exactly the `length` codes of `word`.
TAV_API bool IsElement(const WCHAR* const* words, UINT count, const WCHAR* word, UINT length);

/// The mean height of `count` objects, with their least and greatest. Of more than five objects, only those count that
/// keep an eighth of the range away from both; the mean is 0 when none does.
TAV_API UINT averageHeighinLine(UINT& lowest, UINT& highest, const CVoteObj* objects, UINT count);
