#include "persistence/StorageSystem.h"

#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "platform/log/EngineLog.h"
#include "platform/storage/Storage.h"

using Norvane::Action;
using Norvane::Systems::Utility::Log;
using Platform::FileError;
using Platform::Storage;

void StorageSystem::DescribeContent(Platform::TypeBuilder<StorageSystem>& t) {
    t.Base<NorvaneSystem>();
    t.Field("_gameData", &StorageSystem::_gameData);
    t.Field("onSaveEvents", &StorageSystem::onSaveEvents);
    t.Field("fileName", &StorageSystem::fileName);
}

void StorageSystem::OnEnable() {
    NorvaneSystem::OnEnable();
    for (const auto& channel : onSaveEvents)
        if (channel) channel->Subscribe(Action<>::Of(this, &StorageSystem::Save));
}

void StorageSystem::OnDisable() {
    NorvaneSystem::OnDisable();
    for (const auto& channel : onSaveEvents)
        if (channel) channel->Unsubscribe(Action<>::Of(this, &StorageSystem::Save));
}

void StorageSystem::Initialize() {
    NorvaneSystem::Initialize();
    Load();
}

void StorageSystem::Load() {
    _damaged = false;
    std::filesystem::path path;
    try {
        path = Storage::PathOf(fileName);
        if (!_storageUtility.FileExists(fileName)) {
            Log::Message("File does not exist");
        } else {
            const std::string text = _storageUtility.ReadFile(fileName, MaxFileBytes);
            const StoredGameData::LoadResult result = _gameData.Load(text);
            _damaged = !result.readable || result.faults > 0 || result.foreign;
        }
    } catch (const FileError& e) {
        Log::Error(std::string("Saved data cannot be read: ") + e.what());
        // Only a file that is there but unreadable is kept aside; a bad name or directory is not.
        _damaged = !path.empty() && Storage::Exists(path);
    } catch (const std::exception& e) {
        // Whatever went wrong, start-up goes on, and the file is not saved over unkept.
        Log::Error(std::string("Saved data cannot be used: ") + e.what());
        _damaged = !path.empty() && Storage::Exists(path);
    }
    if (_damaged)
        Log::Warning("The saved data in " + path.string() + " is damaged; it will be kept aside as " +
                     fileName + ".corrupt (or the next free number) when the game next saves");
    onSystemInitialized.Invoke();
}

void StorageSystem::Save() {
    const std::string text = _gameData.Save();
    try {
        const auto path = Storage::PathOf(fileName);
        // The new save is on disk before anything is moved, so a failed write changes nothing.
        Storage::PendingWrite pending(path, text);
        if (_damaged && Storage::Exists(path)) {
            try {
                const auto kept = Storage::KeepAside(path, Storage::PathOf(fileName + ".corrupt"));
                Log::Warning("Kept the damaged saved data as " + kept.string());
            } catch (const FileError& e) {
                Log::Error(std::string("Cannot keep the damaged saved data aside, so the game is not saved "
                                       "over it: ") +
                           e.what());
                return;
            }
        }
        _damaged = false;
        pending.Commit();
    } catch (const FileError& e) {
        // A full or read-only disk fails every save alike: said once, until a save gets through.
        if (!_saveFailing) Log::Error(std::string("Cannot save the game: ") + e.what());
        _saveFailing = true;
        return;
    }
    if (_saveFailing) Log::Message("The game is saved again");
    _saveFailing = false;
}
