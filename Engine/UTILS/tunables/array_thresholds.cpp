#include <tav/threshold_list.hpp>

#include <algorithm>
#include <cstring>
#include <memory>

#include "UTILS/log/report.h"
#include "UTILS/tunables/array_text.h"
#include "UTILS/tunables/type_text.h"
#include "UTILS/tunables/value_text.h"

using namespace tav;

namespace {

struct ListElement : SLIST_PTR {
    ArrayBytes bytes;
};

ListElement* AsElement(SLIST_PTR* link) { return static_cast<ListElement*>(link); }

const char* NameForLog(const char* name) { return name ? name : ""; }

/// Copies in place, because callers keep pointers to a parameter's bytes.
void Overwrite(ArrayBytes& bytes, const ArrayBytes& source) { std::ranges::copy(source, bytes.begin()); }

ArrayFormat ElementFormatOf(const ThresholdTypeText& type) {
    ArrayFormat format;
    format.kind = type.elementKind.value_or(ElementKind::Char);
    format.isUnsigned = type.isUnsigned;
    return format;
}

}  // namespace

// ---- Arrays ----

ARRAY_THRESHOLD::ARRAY_THRESHOLD(const char* name, const void* contents, unsigned byteCount, const char* comment,
                                 const char* type)
    : THRESHOLD(name, comment, type), size_(byteCount) {
    ParseType();
    size_ -= size_ % ElementSize(format_.kind);
    if (size_ == 0 || size_ != byteCount) {
        LogAndContinue(kLogFailure, "ARRAY_THRESHOLD has illegal size [%s]\n", NameForLog(name));
    }
    default_ = value_ = ArrayFromContents(contents, size_, format_.kind);
    update();
    Overwrite(default_, value_);
}

ARRAY_THRESHOLD::~ARRAY_THRESHOLD() { Unregister(); }

void ARRAY_THRESHOLD::ParseType() {
    ThresholdTypeText type;
    if (!ReadTypeText(type)) return;
    format_ = ElementFormatOf(type);
    if (!type.setList) return;
    if (format_.kind != ElementKind::Int) {
        LogAndContinue(kLogFailure, "ARRAY_THRESHOLD set allowed with int only [%s]\n", NameForLog(get_name()));
    }
    format_.kind = ElementKind::Int;
    format_.isSet = true;
    format_.elementNames = ReadElementNames(*type.setList, size_ / sizeof(int));
}

ARRAY_THRESHOLD& ARRAY_THRESHOLD::operator=(const void* contents) {
    ParseType();
    Overwrite(value_, ArrayFromContents(contents, size_, format_.kind));
    update();
    return *this;
}

template <class Element>
void ARRAY_THRESHOLD::Store(int index, Element value) {
    if (static_cast<size_t>(index) >= size_ / sizeof value) return;
    std::memcpy(&value_[index * sizeof value], &value, sizeof value);
    update();
}

template <class Element>
Element ARRAY_THRESHOLD::Load(int index) const {
    Element value = 0;
    if (static_cast<size_t>(index) < size_ / sizeof value)
        std::memcpy(&value, &value_[index * sizeof value], sizeof value);
    return value;
}

void ARRAY_THRESHOLD::set_char(int index, char value) { Store(index, value); }
void ARRAY_THRESHOLD::set_wchar_t(int index, char16_t value) { Store(index, value); }
void ARRAY_THRESHOLD::set_int(int index, int value) { Store(index, value); }
void ARRAY_THRESHOLD::set_float(int index, float value) { Store(index, value); }
char ARRAY_THRESHOLD::get_char(int index) const { return Load<char>(index); }
char16_t ARRAY_THRESHOLD::get_wchar_t(int index) const { return Load<char16_t>(index); }
int ARRAY_THRESHOLD::get_int(int index) const { return Load<int>(index); }
float ARRAY_THRESHOLD::get_float(int index) const { return Load<float>(index); }

bool ARRAY_THRESHOLD::set_value(const char* text) {
    ParseType();
    if (text) {
        const std::optional<ArrayBytes> bytes = *text ? ArrayFromText(text, size_, format_) : default_;
        if (!bytes) return false;
        Overwrite(value_, *bytes);
    }
    update();
    return true;
}

char* ARRAY_THRESHOLD::get_value() {
    return HandOutValue([this] {
        ParseType();
        return PrintArray({value_.data(), size_}, format_);
    });
}

char* ARRAY_THRESHOLD::get_symbol(int index) {
    ParseType();
    return static_cast<size_t>(index) < format_.elementNames.size() ? CopyToHeap(format_.elementNames[index]) : nullptr;
}

void ARRAY_THRESHOLD::free_symbol(char* symbol) { free_value(symbol); }

ARRAY_THRESHOLD* ARRAY_THRESHOLD::find_by_set(const char* name, int* index, int length) {
    if (!name) return nullptr;
    const std::string_view wanted(name, length > 0 ? strnlen(name, length) : std::strlen(name));
    for (ARRAY_THRESHOLD* array = first_registered(); array; array = array->next_registered()) {
        array->ParseType();
        if (const std::optional<int> found = FindElement(array->format_, wanted)) {
            if (index) *index = *found;
            return array;
        }
    }
    return nullptr;
}

// ---- Lists of arrays ----

void ARRAY_LIST::DeleteElements() {
    for (SLIST_ITERATOR element(this); !element.at_end();) delete AsElement(element.remove());
}

ARRAY_LIST_THRESHOLD::ARRAY_LIST_THRESHOLD(const char* name, const ARRAY_LIST* initial, unsigned elementSize,
                                           const char* comment, const char* type)
    : THRESHOLD(name, comment, type), list_(this, elementSize) {
    ParseType();
    *this = initial;
}

ARRAY_LIST_THRESHOLD::~ARRAY_LIST_THRESHOLD() { Unregister(); }

void ARRAY_LIST_THRESHOLD::ParseType() {
    if (ThresholdTypeText type; ReadTypeText(type)) list_.format_ = ElementFormatOf(type);
}

ARRAY_LIST* ARRAY_LIST_THRESHOLD::operator&() {
    ParseType();
    return &list_;
}

ARRAY_LIST_THRESHOLD& ARRAY_LIST_THRESHOLD::operator=(const ARRAY_LIST* list) {
    if (list) LogAndContinue(kLogFailure, "Assigning not NULL to an ARRAY_LIST [%s]\n", NameForLog(get_name()));
    clear();
    return *this;
}

void ARRAY_LIST_THRESHOLD::clear() {
    list_.DeleteElements();
    update();
}

void ARRAY_LIST_THRESHOLD::add_raw(const void* contents) {
    ParseType();
    ArrayBytes bytes = ArrayFromContents(contents, list_.elementSize_, list_.format_.kind);
    SLIST_ITERATOR(&list_).append_at_end(new ListElement{{}, std::move(bytes)});
    update();
}

bool ARRAY_LIST_THRESHOLD::add_value(const char* text) {
    ParseType();
    if (text && !*text) {
        list_.DeleteElements();
    } else if (text) {
        std::optional<ArrayBytes> bytes = ArrayFromText(text, list_.elementSize_, list_.format_);
        if (!bytes) return false;
        SLIST_ITERATOR(&list_).append_at_end(new ListElement{{}, std::move(*bytes)});
    }
    update();
    return true;
}

void* ARRAY_IT::operator*() const {
    ListElement* element = AsElement(SLIST_ITERATOR::operator*());
    return element ? element->bytes.data() : nullptr;
}

char* ARRAY_IT::get_value() const {
    const auto* bytes = static_cast<const char*>(**this);
    if (!bytes) return nullptr;
    return HandOutValue([&] { return PrintArray({bytes, elements_->elementSize_}, elements_->format_); });
}

void ARRAY_IT::set_raw(const void* contents) {
    ListElement* element = AsElement(SLIST_ITERATOR::operator*());
    if (!element) return;
    if (contents) {
        Overwrite(element->bytes, ArrayFromContents(contents, elements_->elementSize_, elements_->format_.kind));
    } else {
        delete AsElement(remove());
    }
    elements_->owner_->update();
}

bool ARRAY_IT::set_value(const char* text) {
    if (text) {
        ListElement* element = AsElement(SLIST_ITERATOR::operator*());
        const std::optional<ArrayBytes> bytes = ArrayFromText(text, elements_->elementSize_, elements_->format_);
        if (!element || !bytes) return false;
        if (*text) {
            Overwrite(element->bytes, *bytes);
        } else {
            delete AsElement(remove());
        }
    }
    elements_->owner_->update();
    return true;
}
