#include "platform/compound/node.h"

#include <algorithm>
#include <clocale>
#include <cwctype>

#include "platform/text.h"

namespace tav::compound {
namespace {

constexpr char16_t kFirstNonAscii = 0x80;

char16_t ToUpper(char16_t unit) {
    if (unit < kFirstNonAscii) return ToAsciiUpper(static_cast<char>(unit));
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return unicode ? static_cast<char16_t>(towupper_l(unit, unicode)) : unit;
}

void MarkDestroyed(Node& node) {
    node.DestroyElements();
    node.isDestroyed = true;
    node.parent = nullptr;
    node.content = {};
}

}  // namespace

bool NameOrder::operator()(const std::u16string& a, const std::u16string& b) const {
    if (a.size() != b.size()) return a.size() < b.size();
    return std::ranges::lexicographical_compare(a, b, {}, ToUpper, ToUpper);
}

bool IsValidName(const std::u16string& name) {
    return !name.empty() && name.size() <= kMaxNameLength && name.find_first_of(u"/\\:!|") == std::u16string::npos;
}

NodePtr Node::Find(const std::u16string& name) const {
    const auto element = elements.find(name);
    return element == elements.end() ? nullptr : element->second;
}

void Node::Put(const std::u16string& name, NodePtr element) {
    Destroy(name);
    element->parent = this;
    elements.emplace(name, std::move(element));
}

void Node::Destroy(const std::u16string& name) {
    if (const auto element = elements.extract(name)) MarkDestroyed(*element.mapped());
}

void Node::DestroyElements() {
    for (const auto& [name, element] : elements) MarkDestroyed(*element);
    elements.clear();
}

void Node::Merge(Node& copy) {
    std::copy_n(copy.attributes.begin(), kClassIdSize, attributes.begin());
    for (const auto& [name, element] : copy.elements) {
        const NodePtr existing = Find(name);
        if (existing && existing->isStorage && element->isStorage) {
            existing->Merge(*element);
        } else {
            Put(name, element);
        }
    }
}

NodePtr Node::Copy(const Descriptor& file) const {
    auto copy = std::make_shared<Node>(isStorage);
    copy->attributes = attributes;
    copy->content = content.InMemory(file, content.Size());
    for (const auto& [name, element] : elements) copy->Put(name, element->Copy(file));
    return copy;
}

bool Node::Contains(const Node& other) const { return &other == this || (other.parent && Contains(*other.parent)); }

int Node::Depth() const { return parent ? parent->Depth() + 1 : 0; }

int Node::Height() const {
    int height = 0;
    for (const auto& [name, element] : elements) height = std::max(height, element->Height() + 1);
    return height;
}

}  // namespace tav::compound
