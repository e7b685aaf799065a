// The plain-text dump of a result.
#include <tav/vote_result.hpp>

namespace {

constexpr char kUnconvertible = '@';

void Write(std::FILE* file, std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) throw VOTE_FILEWRITE;
}

char ToByte(WCHAR code, const EXPORTSET* set) {
    BYTE byte = 0;
    const tagTAVERR result = ChrConvTmpSet2Bit8(code, set, &byte);
    // A substitute that the conversion chose is accepted as it is; any other failure becomes '@',
    // so each code still yields exactly one byte.
    return result == TAV_OK || result == TAV_ERR_CHR_SUBSTITUTED ? static_cast<char>(byte) : kUnconvertible;
}

}  // namespace

bool CVoteRes::c2t(std::FILE* file, const char* codePage) const {
    if (!codePage) return false;
    EXPORTSET* created = nullptr;
    if (const tagTAVERR result = ChrCreateTmpSet(codePage, &created); result != TAV_OK) throw result;
    // The holder frees the set if a later step throws. On the normal way out it is released first,
    // so that an error from freeing can be reported too.
    std::unique_ptr<EXPORTSET, decltype(&ChrFreeTmpSet)> set(created, ChrFreeTmpSet);

    // Only a line end closes the text: without one, the walk leaves the result and throws.
    UINT next = 0;
    do {
        std::string text;
        // GetStringAt moves `next` past the piece it returns, which is why the marks are then read
        // from next - 1.
        for (WCHAR code : Text(GetStringAt(next, VOTE_MARK_BORDERS))) text += ToByte(code, set.get());
        if (objects_[next - 1].EndsWord()) text += ' ';
        if (objects_[next - 1].EndsLine()) text += "\r\n";
        Write(file, text);
    } while (next < GetObjNum() || !objects_[next - 1].EndsLine());

    if (const tagTAVERR result = ChrFreeTmpSet(set.release()); result != TAV_OK) throw result;
    return true;
}
