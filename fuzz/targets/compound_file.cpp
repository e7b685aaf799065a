// Compound files. A file that opens is read whole, changed, written, and must then open again.
#include <array>

#include "platform/compound/store.h"
#include "support/target.h"

namespace tav::fuzz {
namespace {

using compound::Storage;

constexpr compound::Mode kRead{}, kWrite{.write = true}, kCreate{.create = true};

void ReadAll(Storage storage) {
    for (auto entry = storage.Next(std::nullopt); entry; entry = storage.Next(entry->name)) {
        if (entry->isStorage) {
            ReadAll(storage.OpenStorage(entry->name, kRead));
        } else {
            compound::Stream stream = storage.OpenStream(entry->name, kRead);
            for (std::array<uint8_t, 1000> buffer; stream.Read(buffer) > 0;) continue;
        }
    }
}

void AddStream(Storage storage, const std::u16string& name, size_t size) {
    storage.OpenStream(name, kCreate).Write(std::vector<uint8_t>(size, 'x'));
}

template <class Work>
bool Completes(const Work& work) {
    try {
        work();
        return true;
    } catch (const compound::Failure&) {
        return false;
    }
}

}  // namespace

void Consume(std::string_view input) {
    const std::string path = InputFile(input);
    const bool isRewritten = Completes([&] {
        Storage root = Storage::OpenRoot(path, kWrite);
        ReadAll(root);
        AddStream(root, u"added", 100);
        root.Close();
    });
    if (isRewritten) Require(Completes([&] { ReadAll(Storage::OpenRoot(path, kRead)); }), "a written file can be read");
}

std::vector<std::string> MakeSeeds() {
    std::vector<std::string> seeds;
    for (const size_t size : {70, 4200}) {  // short and long streams are stored differently
        const std::string path = ScratchPath("seed");
        Storage root = Storage::OpenRoot(path, kCreate);
        AddStream(root, u"first", size);
        AddStream(root, u"empty", 0);
        AddStream(root.OpenStorage(u"folder", kCreate), u"inner", 200);
        root.Close();
        seeds.push_back(WrittenFile(TAV_OK, path));
    }
    return seeds;
}

}  // namespace tav::fuzz
