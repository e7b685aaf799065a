// OSpell: the library's spelling family as a module object. It owns the manager's check handle with its dictionaries,
// which it builds anew only when a page needs it and something has changed.
#pragma once

#include "recognition/modules/module_object.h"

namespace tav {

class OSpell : public OModule {
public:
    /// A dictionary that the client has named.
    struct Dictionary {
        std::string file;
        bool changed = true;  ///< The next set-up loads it again.
        HCHKDICT handle = nullptr;
    };

    OSpell();

    tagTAVERR ChangeSetting(SettingKey key) override;

    /// Prepares a page, or with a null image only the checking of words: the zones get their spelling marks and their
    /// character sets, and the manager an up-to-date check handle, or `external` when that is not null.
    tagTAVERR SetUp(CImage* image, HCHK external);

    /// Set when the spelling language or the recognition languages change.
    bool languageChanged = true;
    Dictionary userDictionary;
    std::string defaultSection;  ///< of the user dictionary
    Dictionary verticalDictionary;

private:
    tagTAVERR Start() override;
    void Quit() override;
    void WriteItems(SettingsWriter& writer) override;

    tagTAVERR UpdateCheckHandle();
    void FreeCheckHandle();
};

}  // namespace tav
