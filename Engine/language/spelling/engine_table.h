// The spell engines of the home folder (<tav/spell_module.h>) and the dictionaries that each offers.
#pragma once

#include <tav/spell_module.h>

#include <string>
#include <string_view>
#include <vector>

namespace tav {

struct SpellEngineEntry {
    std::string fileName;  ///< of the module, without its folder
    SpellLangInfo info;
    HDYNMODULE module = 0;  ///< 0 until the module is needed

    /// Whether the file name goes on with `word`, in any case, after its "QVDS".
    bool IsOfFamily(std::string_view word) const;
};

class EngineTable {
public:
    /// Lists the engines. One that cannot be loaded or asked is left out.
    tagTAVERR Build();
    /// Unloads the engines and empties the table.
    void Release();

    /// In the order of the file names, and within an engine in its own.
    const std::vector<SpellEngineEntry>& Rows() const { return rows_; }

    /// The first row of a language, which serves it; null when there is none.
    const SpellEngineEntry* RowOf(int language) const;

    std::string PathOf(const SpellEngineEntry& row) const { return homeFolder_ + row.fileName; }

    /// The row's module, which all rows of its file share from the first call until Release; 0 when it cannot be
    /// loaded.
    HDYNMODULE ModuleOf(const SpellEngineEntry& row);

private:
    void AddRowsOf(const std::string& fileName);
    void SetModule(const std::string& fileName, HDYNMODULE module);

    std::string homeFolder_;
    std::vector<SpellEngineEntry> rows_;
};

/// The table of the process, built by SpellInit.
EngineTable& SpellEngines();

}  // namespace tav
