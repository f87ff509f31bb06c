#pragma once
// Copies the listed assets into the saved-data file whenever one of its save channels is raised,
// and back from it when the system is initialised at start-up.
#include "core/NorvaneSystem.h"
#include "core/SimpleEvent.h"
#include "persistence/NVUtility_PersistentStorage.h"
#include "persistence/StoredGameData.h"

#include <string>
#include <vector>

class StorageSystem : public Norvane::Systems::Core::NorvaneSystem {
    BOWMAN_CONTENT(StorageSystem);

public:
    // Larger files are taken for damaged rather than read into memory.
    static constexpr size_t MaxFileBytes = 64u << 20;

    // Subscribes Save to every save channel.
    void OnEnable() override;
    void OnDisable() override;
    // Loads the file; the system is initialised when that returns, whatever the file held.
    void Initialize() override;
    // Overwrites the listed assets from the file, then raises onSystemInitialized. Never fails:
    // each fault is logged and the assets keep the values they had.
    void Load();
    // Writes every listed asset to the file, replacing it in one step. A file that could not be
    // used at load is first kept aside as "<fileName>.corrupt" (".corrupt.2"... when that
    // exists); when it cannot be kept, nothing is saved over it. A failed write leaves the file
    // as it was and is logged once for a run of failures.
    void Save();

    StoredGameData& gameData() { return _gameData; }

    std::vector<Platform::Ref<Norvane::Systems::Core::Events::SimpleEvent>> onSaveEvents;
    // Inside the application data directory.
    std::string fileName = "data.pv";

private:
    StoredGameData _gameData;
    NVUtility_PersistentStorage _storageUtility;
    // The file held something that could not be used; it is kept aside before it is replaced.
    bool _damaged = false;
    // The last save failed to be written; the failure has been logged.
    bool _saveFailing = false;
};
