// Small searches and measures that the experts and the agents share.
#pragma once

#include <tav/vote_arrays.hpp>
#include <tav/vote_links.hpp>
#include <tav/vote_object.hpp>

/// Whether `key` is among the first `count` values.
TAV_API bool IsElement(const UINT* values, UINT count, UINT key);
/// Whether one of `count` zero-terminated words is exactly the `length` codes of `word`.
TAV_API bool IsElement(const WCHAR* const* words, UINT count, const WCHAR* word, UINT length);

/// The mean height of `count` objects, with their least and greatest. Of more than five objects, only those count that
/// keep an eighth of the range away from both; the mean is 0 when none does.
TAV_API UINT averageHeighinLine(UINT& lowest, UINT& highest, const CVoteObj* objects, UINT count);

/// The run of the other result that answers to `length` objects from `start`. False when one of them is out of order,
/// when their several partners do not follow one another, or when the run is empty; `first` is set even then.
TAV_API bool GetSyncObjs(const CVSyncArray* side, UINT start, UINT length, UINT& first, UINT& count);
/// The same, with the outputs first.
TAV_API bool GetSyncObjs(const CVSyncArray* side, UINT* first, UINT* count, UINT start, UINT length);

/// Adds the partners of `objects` to the ascending `partners`, each once. True when one was new.
TAV_API bool collectLCindexes(const CVArray<UINT>& objects, CVArray<UINT>& partners, const tagHASH* records,
                              const UINT* items);
