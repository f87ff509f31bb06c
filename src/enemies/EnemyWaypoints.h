#pragma once
// The walk shared by enemies on foot and their cars: through every transform below a parent, in
// hierarchy order, at a steady speed on real time, facing the way ahead without pitching.
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tween.h"

#include <vector>

namespace Norvane::Game::Enemy {

inline constexpr float WalkLookAhead = 0.01f;

// World positions of the descendants of `parent`, the parent left out.
std::vector<Platform::Vector3> WaypointPositions(const Platform::SceneObject& parent);

// Not slowed by slow motion: it runs on unscaled time.
Platform::Tween WalkPath(Platform::Transform& walker, const std::vector<Platform::Vector3>& points,
                         float speed);

} // namespace Norvane::Game::Enemy
