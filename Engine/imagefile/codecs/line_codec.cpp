/*
 * Defines the copyable decoder base's special members as plain defaults.
 */
#include <tav/line_codec.hpp>

CDecodeBase::CDecodeBase() = default;
CDecodeBase::CDecodeBase(const CDecodeBase&) = default;
CDecodeBase& CDecodeBase::operator=(const CDecodeBase&) = default;
CDecodeBase::~CDecodeBase() = default;
