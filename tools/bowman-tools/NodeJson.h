#pragma once
// A live object tree written as a content node tree.
#include "ToolInput.h"
#include "platform/scene/SceneObject.h"

namespace BowmanTools {

// name, position, rotation (Euler degrees) and scale where they differ from the defaults,
// components with their content fields, children. "#path" references are written relative to
// `referenceRoot`, the object that stands for the template root.
OrderedJson NodeJson(const Platform::SceneObject& object, const Platform::SceneObject& referenceRoot);

} // namespace BowmanTools
