#pragma once
// The list of assets the saved-data file holds, and the file's document: one compact JSON
// object, a member per listed asset in list order, named after the asset, whose value is a
// string holding the asset's own JSON text.
#include "platform/content/ContentType.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Ref.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

class StoredGameData {
    BOWMAN_CONTENT(StoredGameData);

public:
    // What applying a document found.
    struct LoadResult {
        // The text was a JSON object. False for anything else, which is logged as no data.
        bool readable = false;
        // Members that named a listed asset.
        size_t applied = 0;
        // Members whose text could not be used, each logged with its asset's name.
        size_t faults = 0;
        // An object with members of which none names a listed asset: another version's or
        // another program's file.
        bool foreign = false;
    };

    // The document text, logging each asset as it is added. An asset holding a number JSON
    // cannot hold (infinite, not a number) is logged and saved with its last good text.
    std::string Save() const;
    // Overwrites each listed asset that has a member; assets without one keep their values,
    // members that name no listed asset are ignored. An IntVariable that took its member
    // notifies its listeners.
    LoadResult Load(std::string_view jsonContent);

    // The assets to save and load, in this order; their names must be unique in the list.
    std::vector<Platform::Ref<Platform::Asset>> _dataVariables;

private:
    // Each asset's text as last saved or loaded, by name.
    mutable std::map<std::string, std::string, std::less<>> _lastGood;
};
