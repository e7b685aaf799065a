// Compound files: one file that holds a tree of storages and streams.
//
// A change is seen at once by all who have the file open in this process, and reaches the disk at Commit and when the
// last of them closes. Threads may use different objects on one file. Every operation throws Failure.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "platform/compound/failure.h"

namespace tav {
struct FileStamp;
}

namespace tav::compound {

class OpenFile;
struct Node;

struct Mode {
    bool Changes() const { return write || create; }

    bool read = true;
    bool write = false;
    bool create = false;    ///< Replaces what has the name, and allows writing.
    bool exclusive = true;  ///< Otherwise other processes may read the file, as long as this one only reads too.
};

/// An open storage or stream. It keeps its file open, and so does each copy of it.
class Element {
public:
    Element(const Element&) = default;
    Element& operator=(const Element&) = delete;

    /// Writes the whole file if it has changed.
    void Commit();
    /// The destructor does the same, but cannot report that the file was not written.
    void Close();

protected:
    using FileLock = std::unique_lock<std::recursive_mutex>;

    Element(std::shared_ptr<OpenFile> file, std::shared_ptr<Node> node, Mode mode);
    ~Element();

    /// Locks the file, and checks that the element is still there and, if asked, that it may be changed.
    FileLock Enter() const;
    FileLock EnterToChange() const;
    OpenFile& File() const;

    std::shared_ptr<OpenFile> file_;
    std::shared_ptr<Node> node_;
    Mode mode_;
};

/// A copy has a position of its own.
class Stream final : public Element {
public:
    enum class Origin { Start, Current, End };

    /// Returns the number of bytes, which falls short at the end.
    uint32_t Read(std::span<uint8_t> buffer);
    void Write(std::span<const uint8_t> data);
    /// The position may lie beyond the end; a write there fills the gap with zeros.
    uint32_t Seek(int64_t offset, Origin origin);
    uint32_t Size() const;
    void SetSize(uint32_t size);
    /// Bytes that still lie in the file as it was read are told by the file's stamp and where they begin in it; those
    /// changed since are in memory, and have none.
    bool Stamp(FileStamp& stamp) const;
    /// Copies up to `count` bytes from this stream's position to the target's, and returns their number. After a
    /// failure neither stream has moved.
    uint32_t CopyTo(Stream& target, uint32_t count);

    /// Regions cannot be locked.
    [[noreturn]] void LockRegion() { throw Failure{Status::InvalidFunction}; }
    [[noreturn]] void UnlockRegion() { throw Failure{Status::InvalidFunction}; }

private:
    friend class Storage;
    using Element::Element;

    uint32_t position_ = 0;
};

/// Names have 1 to 31 units, none of them one of / \ : ! |, and their case does not matter.
class Storage final : public Element {
public:
    struct Entry {
        std::u16string name;
        bool isStorage = false;
    };

    /// The root storage. A file that this process has open is shared, with no more access than its first open asked.
    static Storage OpenRoot(const std::string& path, Mode mode);
    /// Looks at the signature alone, whoever has the file open.
    static bool IsCompoundFile(const std::string& path);

    /// From now on the file is not written any more: its changes last only while it is open.
    void MakeScratch();

    Stream OpenStream(const std::u16string& name, Mode mode);
    Storage OpenStorage(const std::u16string& name, Mode mode);

    /// The element that follows a name, which need not exist any more, or the first one.
    std::optional<Entry> Next(const std::optional<std::u16string>& after) const;

    /// A storage goes with all that it holds.
    void DestroyElement(const std::u16string& name);
    void DestroyElements();
    /// Also renames, and moves between files. The new name must be free.
    void MoveElementTo(const std::u16string& name, Storage& target, const std::u16string& newName);
    /// Copies a stream, or a storage with all that it holds. The new name must be free.
    void CopyElementTo(const std::u16string& name, Storage& target, const std::u16string& newName) const;

    /// Adds this storage's elements to the target, where storages of one name are merged and streams are replaced.
    void CopyTo(Storage& target) const { Copy(target, false); }
    /// The same, but the target's own elements go, once the copies have been made.
    void CopyOver(Storage& target) const { Copy(target, true); }

private:
    using Element::Element;

    std::shared_ptr<Node> OpenNode(const std::u16string& name, bool isStorage, Mode mode);
    std::shared_ptr<Node> FindNode(const std::u16string& name) const;
    /// `element` may go into this storage under `name`, which none but `allowedHolder` may have now.
    void RequirePlaceFor(const Node& element, const std::u16string& name, const Node* allowedHolder) const;
    void Copy(Storage& target, bool emptyTarget) const;
};

}  // namespace tav::compound
