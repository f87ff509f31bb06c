#pragma once
// Destroying, reordering and naming scene objects.
#include "platform/scene/SceneObject.h"

#include <string>

namespace Norvane::Systems::Utility {

// At the end of the frame, as the engine destroys.
void Destroy(Platform::SceneObject& obj);
// The same as Destroy: at the end of the frame.
void DestroyImmediate(Platform::SceneObject& obj);
// Destroy on each direct child, first to last.
void DestroyAllChildren(Platform::SceneObject& obj);
// DestroyImmediate on each direct child, last to first.
void DestroyImmediateAllChildren(Platform::SceneObject& obj);
// Moves the child at each position in turn to a random sibling position.
void ShuffleChildren(Platform::SceneObject& obj);
// The names from the topmost ancestor down to the object, joined by " -> ".
std::string Hierarchy(const Platform::SceneObject& obj);

} // namespace Norvane::Systems::Utility
