// Operations over the five classes of tunable parameters, in their order of precedence.
#pragma once

#include <tav/threshold_list.hpp>

#include <optional>

namespace tav {

template <class... Parameters>
struct ParameterClasses {
    /// Calls `visit(parameter)` for every registered parameter.
    template <class Visit>
    static void ForEach(Visit visit) {
        const auto visitFrom = [&](auto* parameter) {
            for (; parameter; parameter = parameter->next_registered()) visit(*parameter);
        };
        (visitFrom(Parameters::first_registered()), ...);
    }

    /// The result of `visit(parameter)` for the first parameter of this name; nothing when there is none.
    template <class Result, class Visit>
    static std::optional<Result> WithNamed(const char* name, int length, Visit visit) {
        std::optional<Result> result;
        const auto visitFound = [&](auto* parameter) {
            if (parameter) result = visit(*parameter);
            return parameter != nullptr;
        };
        (visitFound(Parameters::find_by_name(name, length)) || ...);
        return result;
    }
};

using SingleValueClasses = ParameterClasses<INT_THRESHOLD, FLOAT_THRESHOLD, DOUBLE_THRESHOLD, ARRAY_THRESHOLD>;
using AllClasses =
    ParameterClasses<INT_THRESHOLD, FLOAT_THRESHOLD, DOUBLE_THRESHOLD, ARRAY_THRESHOLD, ARRAY_LIST_THRESHOLD>;

}  // namespace tav
