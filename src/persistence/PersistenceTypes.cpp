/*
 * Registers this layer's three content types with TypeRegistry, each under the name given as a
 * string, which here equals the class name without its namespace.
 */
#include "persistence/PersistenceTypes.h"

#include "persistence/LocalStorageSystem.h"
#include "persistence/StorageSystem.h"
#include "persistence/StoredGameData.h"
#include "platform/content/TypeRegistry.h"

namespace Bowman {

void RegisterPersistenceTypes() {
    using Platform::TypeRegistry;
    TypeRegistry::Register<Norvane::Systems::LocalStorage::LocalStorageSystem>("LocalStorageSystem");
    TypeRegistry::Register<StorageSystem>("StorageSystem");
    TypeRegistry::Register<StoredGameData>("StoredGameData");
}

} // namespace Bowman
