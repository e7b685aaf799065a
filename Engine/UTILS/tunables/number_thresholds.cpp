#include <tav/thresholds.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "UTILS/tunables/type_text.h"
#include "UTILS/tunables/value_text.h"

using namespace tav;

namespace {
constexpr double kDefaultTolerance = 10 * std::numeric_limits<double>::epsilon();
}

INT_THRESHOLD::INT_THRESHOLD(const char* name, int defaultValue, const char* comment, const char* type)
    : THRESHOLD(name, comment, type), value_(defaultValue), default_(defaultValue) {
    ParseType();
    update();
}

INT_THRESHOLD::~INT_THRESHOLD() { Unregister(); }

void INT_THRESHOLD::ParseType() {
    if (ThresholdTypeText type; ReadTypeText(type)) format_ = IntegerFormatOf(type);
}

int INT_THRESHOLD::operator=(int value) {
    value_ = value;
    update();
    return value_;
}

int INT_THRESHOLD::operator++() { return *this = static_cast<int>(value_ + 1u); }
int INT_THRESHOLD::operator--() { return *this = static_cast<int>(value_ - 1u); }

bool INT_THRESHOLD::set_value(const char* text) {
    ParseType();
    const std::optional<int> value = !text ? value_ : !*text ? default_ : EvaluateInteger(text, format_);
    if (value) *this = *value;
    return value.has_value();
}

char* INT_THRESHOLD::get_value() {
    return HandOutValue([this] {
        ParseType();
        return PrintInteger(value_, format_);
    });
}

bool INT_THRESHOLD::are_bits() {
    ParseType();
    return format_.kind == ThresholdKind::Bits;
}

char* INT_THRESHOLD::get_symbol(int index) {
    ParseType();
    return static_cast<size_t>(index) < format_.items.size() ? CopyToHeap(format_.items[index].name) : nullptr;
}

void INT_THRESHOLD::free_symbol(char* symbol) { free_value(symbol); }

template <class Parameter, class Real>
REAL_THRESHOLD<Parameter, Real>::REAL_THRESHOLD(const char* name, Real defaultValue, const char* comment,
                                                const char* type)
    : THRESHOLD<Parameter, void (*)(Parameter*)>(name, comment, type), value_(defaultValue), default_(defaultValue) {
    ParseType();
}

template <class Parameter, class Real>
void REAL_THRESHOLD<Parameter, Real>::ParseType() {
    ThresholdTypeText type;
    if (!this->ReadTypeText(type) || type.kind != ThresholdKind::Range) return;
    hasRange_ = true;
    ranges_ = ReadRanges<Real>(type.kindList);
}

template <class Parameter, class Real>
Real REAL_THRESHOLD<Parameter, Real>::Assign(Real value) {
    value_ = value;
    this->update();
    return value_;
}

template <class Parameter, class Real>
bool REAL_THRESHOLD<Parameter, Real>::set_value(const char* text) {
    ParseType();
    if (!text || !*text) {
        Assign(text ? default_ : value_);
        return true;
    }
    const std::optional<Real> value = EvaluateReal<Real>(text);
    const auto holdsValue = [&](const ThresholdRange<Real>& range) {
        return range.low <= value && value <= range.high;
    };
    if (!value || (hasRange_ && std::ranges::none_of(ranges_, holdsValue))) return false;
    Assign(*value);
    return true;
}

template <class Parameter, class Real>
char* REAL_THRESHOLD<Parameter, Real>::get_value() {
    return HandOutValue([this] { return PrintReal(value_); });
}

template <class Parameter, class Real>
bool REAL_THRESHOLD<Parameter, Real>::match_default() const {
    return std::abs(static_cast<double>(value_) - default_) <= kDefaultTolerance;
}

template class REAL_THRESHOLD<FLOAT_THRESHOLD, float>;
template class REAL_THRESHOLD<DOUBLE_THRESHOLD, double>;

FLOAT_THRESHOLD::FLOAT_THRESHOLD(const char* name, float defaultValue, const char* comment, const char* type)
    : REAL_THRESHOLD(name, defaultValue, comment, type) {
    update();
}

FLOAT_THRESHOLD::~FLOAT_THRESHOLD() { Unregister(); }

DOUBLE_THRESHOLD::DOUBLE_THRESHOLD(const char* name, double defaultValue, const char* comment, const char* type)
    : REAL_THRESHOLD(name, defaultValue, comment, type) {
    update();
}

DOUBLE_THRESHOLD::~DOUBLE_THRESHOLD() { Unregister(); }

bool approximately_equal(double a, double b, double factor) { return b * factor >= a && b <= factor * a; }
bool approximately_equal(int32_t a, int32_t b, double factor) { return a <= b * factor && b <= a * factor; }

void dblmuldbl(double a, double b, float* product) { *product = static_cast<float>(a * b); }
