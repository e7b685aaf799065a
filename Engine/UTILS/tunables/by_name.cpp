// Reading and setting a parameter of any class by its name.
#include "UTILS/tunables/all_classes.h"
#include "UTILS/tunables/type_text.h"
#include "UTILS/tunables/value_text.h"

using namespace tav;

namespace {

/// The elements of a "set" array are read and printed as booleans.
IntegerFormat FlagFormat() { return IntegerFormatOf(ResolveTypeText("bool").value_or(ThresholdTypeText())); }

bool SetFlag(const char* name, const char* text, int length) {
    int index = 0;
    ARRAY_THRESHOLD* array = ARRAY_THRESHOLD::find_by_set(name, &index, length);
    if (!array) return false;
    if (!text) return array->set_value(nullptr);
    const std::optional<int> value = EvaluateInteger(text, FlagFormat());
    if (value) array->set_int(index, *value != 0);
    return value.has_value();
}

char* GetFlag(const char* name) {
    int index = 0;
    const ARRAY_THRESHOLD* array = ARRAY_THRESHOLD::find_by_set(name, &index);
    return array ? HandOutValue([&] { return PrintInteger(array->get_int(index), FlagFormat()); }) : nullptr;
}

}  // namespace

bool set_value(const char* name, const char* text, int length) {
    const auto accepted =
        AllClasses::WithNamed<bool>(name, length, [=](auto& parameter) { return parameter.set_value(text); });
    return accepted ? *accepted : SetFlag(name, text, length);
}

char* get_value(const char* name) {
    const auto text =
        SingleValueClasses::WithNamed<char*>(name, 0, [](auto& parameter) { return parameter.get_value(); });
    return text ? *text : GetFlag(name);
}

int get_int_value(const char* name) {
    const INT_THRESHOLD* parameter = INT_THRESHOLD::find_by_name(name);
    return parameter ? static_cast<int>(*parameter) : -1;
}

ARRAY_LIST* get_list(const char* name) {
    ARRAY_LIST_THRESHOLD* parameter = ARRAY_LIST_THRESHOLD::find_by_name(name);
    return parameter ? parameter->operator&() : nullptr;
}

bool clear_list(const char* name) {
    ARRAY_LIST_THRESHOLD* parameter = ARRAY_LIST_THRESHOLD::find_by_name(name);
    if (parameter) parameter->clear();
    return parameter != nullptr;
}

void default_settings() {
    AllClasses::ForEach([](auto& parameter) { parameter.set_value(""); });
}
