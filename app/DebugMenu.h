#pragma once
// --debug-menu: the testers' level menu opens over the start screen once the game is up.
namespace Platform::Content {
class AssetDatabase;
}

// Looks up the content's "OnAllSystemsHandled" channel and "DebugState" screen state; logs
// and does nothing when either is missing.
void OpenDebugMenuWhenReady(Platform::Content::AssetDatabase& db);
