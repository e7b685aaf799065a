// The tree of storages and streams of an open compound file.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "platform/compound/content.h"
#include "platform/compound/format.h"

namespace tav::compound {

/// Storages nest no deeper, which bounds every recursion over a tree.
constexpr int kMaxDepth = 256;

/// The order of the format: shorter names first, and without regard to case.
struct NameOrder {
    bool operator()(const std::u16string& a, const std::u16string& b) const;
};

bool IsValidName(const std::u16string& name);

struct Node;
using NodePtr = std::shared_ptr<Node>;

struct Node {
    explicit Node(bool storage) : isStorage(storage) {}

    /// Null when there is no such element.
    NodePtr Find(const std::u16string& name) const;
    /// Files an element, and destroys one that has its name.
    void Put(const std::u16string& name, NodePtr element);
    /// Takes an element out of the tree for good. Those who still have it open find it destroyed.
    void Destroy(const std::u16string& name);
    void DestroyElements();
    /// Takes over the class id and the elements of a copy. Storages of one name are merged; all else is replaced.
    void Merge(Node& copy);

    /// A deep copy that does not depend on the file.
    NodePtr Copy(const Descriptor& file) const;

    /// Also true for the node itself.
    bool Contains(const Node& other) const;
    /// The number of levels above and below the node.
    int Depth() const;
    int Height() const;

    const bool isStorage;
    bool isDestroyed = false;
    const Node* parent = nullptr;
    std::array<uint8_t, kAttributesSize> attributes{};  ///< Kept as they were read.
    std::map<std::u16string, NodePtr, NameOrder> elements;
    Content content;
};

}  // namespace tav::compound
