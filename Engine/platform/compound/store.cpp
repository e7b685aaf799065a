/*
 * Implements the handles through which callers use the streams and storages of an open compound
 * file. Handles share the OpenFile and point at nodes of its tree. A call first goes through Enter
 * or EnterToChange, which lock the file's mutex and check the handle, and then works on the node.
 * Changes set hasChanged on the file, and Commit asks the file to flush. Work on two storages
 * locks both files before it checks either handle.
 */
#include "platform/compound/store.h"

#include <fcntl.h>

#include <algorithm>
#include <utility>
#include <vector>

#include <tav/file_manager_module.hpp>

#include "platform/compound/open_file.h"
#include "platform/compound/reader.h"

namespace tav::compound {
namespace {

/// `levels` is the height of what is to go below the storage.
void RequireRoomBelow(const Node& storage, int levels) {
    Require(storage.Depth() + levels <= kMaxDepth, Status::InvalidParameter);
}

}  // namespace

Element::Element(std::shared_ptr<OpenFile> file, NodePtr node, Mode mode)
    : file_(std::move(file)), node_(std::move(node)), mode_(mode) {}

Element::~Element() {
    // An exception must not leave a destructor, so a failure to close is dropped here. A caller
    // that has to know of it calls Close itself.
    try {
        Close();
    } catch (const Failure&) {
    } catch (const std::exception&) {
    }
}

void Element::Close() { OpenFile::Release(file_); }

void Element::Commit() {
    const FileLock lock = Enter();
    file_->Flush();
}

OpenFile& Element::File() const {
    // A handle without a file, such as one that was moved from, throws Reverted instead of
    // following a null pointer.
    Require(file_ != nullptr, Status::Reverted);
    return *file_;
}

Element::FileLock Element::Enter() const {
    FileLock lock(File().mutex);
    // Checked under the lock, because another handle may destroy the element at any time before.
    // The shared pointer keeps the node itself alive, so the flag can still be read.
    Require(!node_->isDestroyed, Status::Reverted);
    return lock;
}

Element::FileLock Element::EnterToChange() const {
    FileLock lock = Enter();
    // Both have to allow the change: the mode of this handle and the file as it was opened.
    Require(mode_.Changes() && file_->isWritable, Status::AccessDenied);
    return lock;
}

uint32_t Stream::Read(std::span<uint8_t> buffer) {
    const FileLock lock = Enter();
    Require(mode_.read, Status::AccessDenied);
    const uint32_t count = node_->content.Read(file_->descriptor, position_, buffer);
    position_ += count;
    return count;
}

void Stream::Write(std::span<const uint8_t> data) {
    const FileLock lock = EnterToChange();
    node_->content.Write(file_->descriptor, position_, data);
    // Moves only after the write has succeeded, so a failure leaves the position where it was.
    position_ += data.size();
    file_->hasChanged = true;
}

uint32_t Stream::Seek(int64_t offset, Origin origin) {
    const FileLock lock = Enter();
    if (origin == Origin::Current) offset += position_;
    if (origin == Origin::End) offset += node_->content.Size();
    // The sum is signed and 64 bits wide, so a result below zero is seen: -20 from position 10
    // gives -10 and throws, and the position stays 10. A position past the end is accepted.
    Require(std::in_range<uint32_t>(offset), Status::InvalidFunction);
    return position_ = offset;
}

uint32_t Stream::Size() const {
    const FileLock lock = Enter();
    return node_->content.Size();
}

bool Stream::Stamp(FileStamp& stamp) const {
    const FileLock lock = Enter();
    return node_->content.Stamp(file_->descriptor, stamp);
}

void Stream::SetSize(uint32_t size) {
    const FileLock lock = EnterToChange();
    node_->content.Resize(file_->descriptor, size);
    file_->hasChanged = true;
}

uint32_t Stream::CopyTo(Stream& target, uint32_t count) {
    // The copy has a position of its own. If reading or writing throws, this stream has not moved.
    Stream reader(*this);
    // Bounded by the stream's size, so a caller may pass the largest count to mean everything
    // without such a buffer being allocated.
    std::vector<uint8_t> bytes(std::min(count, Size()));
    bytes.resize(reader.Read(bytes));
    target.Write(bytes);
    position_ += bytes.size();
    return bytes.size();
}

Storage Storage::OpenRoot(const std::string& path, Mode mode) {
    std::shared_ptr<OpenFile> file = OpenFile::Acquire(path, mode);
    // Taken before the call below, where `file` is moved from.
    NodePtr root = file->root;
    return Storage(std::move(file), std::move(root), mode);
}

bool Storage::IsCompoundFile(const std::string& path) {
    // Only a plain file is looked at: reading the start of a device may take what it holds from others.
    const Descriptor file(OpenWithoutWaiting(path.c_str(), O_RDONLY | O_CLOEXEC));
    return file.IsOpen() && HasSignature(file);
}

void Storage::MakeScratch() {
    const FileLock lock = Enter();
    file_->isScratch = true;
}

Stream Storage::OpenStream(const std::u16string& name, Mode mode) {
    const NodePtr node = OpenNode(name, false, mode);
    return Stream(file_, node, mode);
}

Storage Storage::OpenStorage(const std::u16string& name, Mode mode) {
    const NodePtr node = OpenNode(name, true, mode);
    return Storage(file_, node, mode);
}

NodePtr Storage::OpenNode(const std::u16string& name, bool isStorage, Mode mode) {
    // Opening an element for changes needs a storage that may itself be changed, so a handle
    // cannot gain rights through its parent.
    const FileLock lock = mode.Changes() ? EnterToChange() : Enter();
    if (mode.create) {
        Require(IsValidName(name), Status::InvalidName);
        RequireRoomBelow(*node_, 1);
        node_->Put(name, std::make_shared<Node>(isStorage));
        file_->hasChanged = true;
    }
    NodePtr node = FindNode(name);
    // An element of the other kind is reported as NotFound, as if the name were free.
    Require(node->isStorage == isStorage, Status::NotFound);
    return node;
}

// Another writer may have given an element a name that we would refuse.
NodePtr Storage::FindNode(const std::u16string& name) const {
    NodePtr node = node_->Find(name);
    // The name is judged only after the search fails, so elements with such names can still be
    // opened.
    Require(node != nullptr, IsValidName(name) ? Status::NotFound : Status::InvalidName);
    return node;
}

std::optional<Storage::Entry> Storage::Next(const std::optional<std::u16string>& after) const {
    const FileLock lock = Enter();
    // Continues by name and keeps no iterator, so elements may come and go between calls. After
    // "b" comes "c", even if "b" has been destroyed since.
    const auto next = after ? node_->elements.upper_bound(*after) : node_->elements.begin();
    if (next == node_->elements.end()) return std::nullopt;
    return Entry{next->first, next->second->isStorage};
}

void Storage::DestroyElement(const std::u16string& name) {
    const FileLock lock = EnterToChange();
    // Called for its exception: a missing element fails before anything changes.
    FindNode(name);
    node_->Destroy(name);
    file_->hasChanged = true;
}

void Storage::DestroyElements() {
    const FileLock lock = EnterToChange();
    node_->DestroyElements();
    file_->hasChanged = true;
}

void Storage::RequirePlaceFor(const Node& element, const std::u16string& name, const Node* allowedHolder) const {
    Require(IsValidName(name), Status::InvalidName);
    const NodePtr holder = node_->Find(name);
    // The allowed holder is the moved element itself, which lets it take a new name that the
    // storage treats as equal to its old one.
    Require(!holder || holder.get() == allowedHolder, Status::AlreadyExists);
    // Without this a storage could be put below itself.
    Require(!element.Contains(*node_), Status::AccessDenied);
    RequireRoomBelow(*node_, element.Height() + 1);
}

void Storage::MoveElementTo(const std::u16string& name, Storage& target, const std::u16string& newName) {
    // Takes both mutexes without deadlock when another thread moves the opposite way. The calls
    // below lock them again on this thread, and both may be the same one, so the mutex has to be
    // recursive. The locks those calls return are dropped at once; only their checks matter.
    const std::scoped_lock bothFiles(File().mutex, target.File().mutex);
    EnterToChange();
    target.EnterToChange();
    const NodePtr element = FindNode(name);
    target.RequirePlaceFor(*element, newName, element.get());

    if (file_ == target.file_) {
        // Within one file the node itself changes place and no content is copied. `element` keeps
        // it alive between the two steps.
        node_->elements.erase(name);
        target.node_->Put(newName, element);
    } else {
        // The source is destroyed only after the copy is in place, so a failed copy loses nothing.
        target.node_->Put(newName, element->Copy(file_->descriptor));
        node_->Destroy(name);
    }
    file_->hasChanged = target.file_->hasChanged = true;
}

void Storage::CopyElementTo(const std::u16string& name, Storage& target, const std::u16string& newName) const {
    const std::scoped_lock bothFiles(File().mutex, target.File().mutex);
    Enter();
    target.EnterToChange();
    const NodePtr element = FindNode(name);
    target.RequirePlaceFor(*element, newName, nullptr);
    target.node_->Put(newName, element->Copy(file_->descriptor));
    target.file_->hasChanged = true;
}

void Storage::Copy(Storage& target, bool emptyTarget) const {
    const std::scoped_lock bothFiles(File().mutex, target.File().mutex);
    Enter();
    target.EnterToChange();
    Require(!node_->Contains(*target.node_), Status::AccessDenied);
    // The height alone is enough, without the 1 that RequirePlaceFor adds, because only the
    // elements are copied and not the storage that holds them.
    RequireRoomBelow(*target.node_, node_->Height());

    // Copied in full before the target is emptied. A failure then leaves the target as it was, and
    // the source may lie inside the target, where emptying would destroy it.
    const NodePtr copy = node_->Copy(file_->descriptor);
    if (emptyTarget) target.node_->DestroyElements();
    target.node_->Merge(*copy);
    target.file_->hasChanged = true;
}

}  // namespace tav::compound
