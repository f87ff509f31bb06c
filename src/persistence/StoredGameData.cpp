/*
 * Copies the listed assets to and from one JSON document, in which each member is an asset's name
 * and its value a string holding that asset's own JSON text. Save and Load go through AssetJson
 * for each asset and log a fault without giving up on the others. They share `_lastGood`, the last
 * usable text by asset name, which Save falls back on when an asset cannot be written.
 */
#include "persistence/StoredGameData.h"

#include "core/Log.h"
#include "core/ReactiveVariable.h"
#include "persistence/AssetJson.h"
#include "platform/content/FieldCodecs.h"
#include "platform/log/EngineLog.h"

#include <algorithm>

using AssetJson::OrderedJson;
using Norvane::Systems::Core::ReactiveVariables::IntVariable;
using Norvane::Systems::Utility::Log;

void StoredGameData::DescribeContent(Platform::TypeBuilder<StoredGameData>& t) {
    t.Field("_dataVariables", &StoredGameData::_dataVariables);
}

std::string StoredGameData::Save() const {
    OrderedJson document = OrderedJson::object();
    for (size_t i = 0; i < _dataVariables.size(); ++i) {
        const Platform::Asset* asset = _dataVariables[i].Get();
        if (!asset) {
            Log::Warning("Saved data entry " + std::to_string(i) + " names no asset; nothing saved for it");
            continue;
        }
        const std::string& name = asset->name();
        // Names are the only keys, so a second asset of the same name would overwrite the first
        // one's data.
        if (document.contains(name)) {
            Log::Error("Two saved assets are named \"" + name + "\"; only the first is saved");
            continue;
        }
        std::string fault;
        std::optional<std::string> text = AssetJson::Write(*asset, fault);
        if (!text) {
            auto last = _lastGood.find(name);
            Log::Error(
                "Saved data for \"" + name + "\" is not updated, " + fault +
                (last == _lastGood.end() ? "; nothing is saved for it" : "; its last good value is kept"));
            if (last == _lastGood.end()) continue;
            text = last->second;
        }
        Platform::EngineLog::Info("Added data [" + name + " - " + *text + "]");
        // The copy has to be taken before the next line moves the text away.
        _lastGood[name] = *text;
        document[name] = std::move(*text);
    }
    return AssetJson::Dump(document);
}

StoredGameData::LoadResult StoredGameData::Load(std::string_view jsonContent) {
    LoadResult result;
    OrderedJson document;
    try {
        document = OrderedJson::parse(jsonContent);
        if (!document.is_object())
            Log::Error("Saved data is not a JSON object but " + AssetJson::Describe(document));
    } catch (const OrderedJson::exception& e) {
        // A parse error, or a number beyond a double's range.
        Log::Error(std::string("Saved data is not JSON: ") + e.what());
    }
    // After a parse error the document is still null, so this one test covers both failures. An
    // empty object counts as readable and returns without faults.
    result.readable = document.is_object();
    if (!result.readable || document.empty()) {
        Platform::EngineLog::Info("No data found. Data system continues");
        return result;
    }

    for (const Platform::Ref<Platform::Asset>& entry : _dataVariables) {
        Platform::Asset* asset = entry.Get();
        if (!asset) continue;
        auto member = document.find(asset->name());
        if (member == document.end()) continue;
        // Counts members that were found, even if they then fail. With two listed assets, one
        // holding good text and the other the number 7, `applied` is 2 and `faults` is 1, so the
        // file is not taken for foreign.
        ++result.applied;
        std::optional<std::string> fault;
        if (member->is_string())
            fault = AssetJson::Apply(*asset, member->get_ref<const std::string&>());
        else
            fault = "its value is not a string holding JSON text";
        if (fault) {
            ++result.faults;
            Log::Error("Saved data for \"" + asset->name() + "\" is not used, " + *fault +
                       "; it keeps its value");
            continue;
        }
        // Only text that was applied gets here, so the member is known to be a string.
        _lastGood[asset->name()] = member->get_ref<const std::string&>();
        // Apply sets variables through SetValEventless, so the change event of integer variables
        // is raised here, after the new value is in place.
        if (auto* variable = dynamic_cast<IntVariable*>(asset)) variable->onValueChanged.Invoke();
    }
    const bool anyListed =
        std::any_of(_dataVariables.begin(), _dataVariables.end(),
                    [](const Platform::Ref<Platform::Asset>& r) { return r.Get() != nullptr; });
    // A list without a single resolved asset says nothing about the file, so `foreign` is set only
    // if at least one entry names an asset and none was found.
    if (result.applied == 0 && anyListed) {
        result.foreign = true;
        Log::Error("Saved data holds none of the game's saved assets (its first member is \"" +
                   document.begin().key() + "\"); it is not used");
    }
    return result;
}
