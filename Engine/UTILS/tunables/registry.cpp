// What all parameter classes share: registration by name, callbacks and the lazy reading of the type text.
#include <tav/memory.hpp>
#include <tav/threshold_list.hpp>

#include <cstring>
#include <new>
#include <utility>

#include "UTILS/tunables/type_text.h"

namespace {

/// Constant-initialised, since parameters register while static objects are still being constructed.
template <class Parameter, class Callback>
struct ClassState {
    static constinit inline Parameter* newest = nullptr;
    static constinit inline THR_CB_ELT<Callback>* callbacks = nullptr;
    static constinit inline THR_CB_ELT<Callback>* lastCalls = nullptr;
};

template <class Callback>
void AddCell(THR_CB_ELT<Callback>*& list, Callback function) {
    list = new (_alloc_small(sizeof *list)) THR_CB_ELT<Callback>{list, function};
}

template <class Callback>
void RemoveFirstCell(THR_CB_ELT<Callback>*& list) {
    free_small(std::exchange(list, list->next), sizeof(THR_CB_ELT<Callback>));
}

template <class Callback>
void RemoveCell(THR_CB_ELT<Callback>*& list, Callback function) {
    THR_CB_ELT<Callback>** link = &list;
    while (*link && (*link)->function != function) link = &(*link)->next;
    if (*link) RemoveFirstCell(*link);
}

/// A function may remove itself from the list.
template <class Callback, class Parameter>
void CallEach(THR_CB_ELT<Callback>* cell, Parameter* parameter) {
    while (cell) std::exchange(cell, cell->next)->function(parameter);
}

}  // namespace

template <class Parameter, class Callback>
THRESHOLD<Parameter, Callback>::THRESHOLD(const char* name, const char* comment, const char* type) {
    if (find_by_name(name)) return;
    saved_ = name && *name == '_';
    name_ = saved_ ? name + 1 : name;
    comment_ = comment;
    typeText_ = type;
    links_.next = std::exchange(ClassState<Parameter, Callback>::newest, static_cast<Parameter*>(this));
}

template <class Parameter, class Callback>
void THRESHOLD<Parameter, Callback>::Unregister() {
    auto* self = static_cast<Parameter*>(this);
    CallEach(ClassState<Parameter, Callback>::lastCalls, self);
    Parameter** link = &ClassState<Parameter, Callback>::newest;
    while (*link && *link != self) link = &(*link)->links_.next;
    if (*link) *link = links_.next;
    while (links_.callbacks) RemoveFirstCell(links_.callbacks);
}

template <class Parameter, class Callback>
bool THRESHOLD<Parameter, Callback>::ReadTypeText(tav::ThresholdTypeText& type) {
    if (parsed_) return false;
    const auto resolved = tav::ResolveTypeText(typeText_);
    if (resolved) type = *resolved;
    return parsed_ = resolved.has_value();
}

template <class Parameter, class Callback>
const THRESHOLD_TYPE* THRESHOLD<Parameter, Callback>::named_type() const {
    const std::string_view reference = tav::SplitTypeText(typeText_).typeReference;
    return reference.empty() ? nullptr : tav::FindNamedType(reference);
}

template <class Parameter, class Callback>
const char* THRESHOLD<Parameter, Callback>::get_type(bool resolved) const {
    const THRESHOLD_TYPE* named = resolved ? named_type() : nullptr;
    return named ? named->specification() : typeText_;
}

template <class Parameter, class Callback>
void THRESHOLD<Parameter, Callback>::add_callback(Callback function) {
    AddCell(links_.callbacks, function);
    function(static_cast<Parameter*>(this));
}

template <class Parameter, class Callback>
void THRESHOLD<Parameter, Callback>::remove_callback(Callback function) {
    RemoveCell(links_.callbacks, function);
}

template <class Parameter, class Callback>
void THRESHOLD<Parameter, Callback>::update() {
    CallEach(links_.callbacks, static_cast<Parameter*>(this));
    CallEach(ClassState<Parameter, Callback>::callbacks, static_cast<Parameter*>(this));
}

template <class Parameter, class Callback>
Parameter* THRESHOLD<Parameter, Callback>::first_registered() {
    return ClassState<Parameter, Callback>::newest;
}

template <class Parameter, class Callback>
Parameter* THRESHOLD<Parameter, Callback>::find_by_name(const char* name, int length) {
    if (!name) return nullptr;
    const std::string_view wanted(name, length > 0 ? strnlen(name, length) : std::strlen(name));
    Parameter* parameter = first_registered();
    while (parameter && !(parameter->name_ && wanted == parameter->name_)) parameter = parameter->next_registered();
    return parameter;
}

template <class Parameter, class Callback>
void THRESHOLD<Parameter, Callback>::global_call(Callback function) {
    for (Parameter* parameter = first_registered(); parameter; parameter = parameter->next_registered()) {
        function(parameter);
    }
}

template <class Parameter, class Callback>
void THRESHOLD<Parameter, Callback>::add_global_callback(Callback function) {
    AddCell(ClassState<Parameter, Callback>::callbacks, function);
    global_call(function);
}

template <class Parameter, class Callback>
void THRESHOLD<Parameter, Callback>::remove_global_callback(Callback function) {
    RemoveCell(ClassState<Parameter, Callback>::callbacks, function);
}

template <class Parameter, class Callback>
void THRESHOLD<Parameter, Callback>::add_global_calllast(Callback function) {
    AddCell(ClassState<Parameter, Callback>::lastCalls, function);
}

template <class Parameter, class Callback>
void THRESHOLD<Parameter, Callback>::remove_global_calllast(Callback function) {
    RemoveCell(ClassState<Parameter, Callback>::lastCalls, function);
}

template class THRESHOLD<THRESHOLD_TYPE, void (*)(THRESHOLD_TYPE*)>;
template class THRESHOLD<INT_THRESHOLD, void (*)(INT_THRESHOLD*)>;
template class THRESHOLD<FLOAT_THRESHOLD, void (*)(FLOAT_THRESHOLD*)>;
template class THRESHOLD<DOUBLE_THRESHOLD, void (*)(DOUBLE_THRESHOLD*)>;
template class THRESHOLD<ARRAY_THRESHOLD, void (*)(ARRAY_THRESHOLD*)>;
template class THRESHOLD<ARRAY_LIST_THRESHOLD, void (*)(ARRAY_LIST_THRESHOLD*)>;

THRESHOLD_TYPE::THRESHOLD_TYPE(const char* name, const char* typeText)
    : THRESHOLD(name, nullptr, nullptr), specification_(typeText) {}

THRESHOLD_TYPE::~THRESHOLD_TYPE() { Unregister(); }
