/*
 * Gathers the world positions below a root object and turns such a list into a speed-based path
 * tween for a walker.
 */
#include "enemies/EnemyWaypoints.h"

#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Norvane::Game::Enemy {

std::vector<Platform::Vector3> WaypointPositions(const Platform::SceneObject& root) {
    std::vector<Platform::Vector3> points;
    root.VisitTree(true, [&](const Platform::SceneObject& o) {
        // The visit also reaches the root itself, which is told apart by address and left out.
        if (&o != &root) points.push_back(o.transform().position());
        return true;
    });
    return points;
}

Platform::Tween WalkPath(Platform::Transform& walker, const std::vector<Platform::Vector3>& points,
                         float speed) {
    // Being speed-based, the tween reads this argument as units per second.
    return Platform::Tweens::Path(walker, points, speed,
                                  Platform::PathOptions{WalkLookAhead, Platform::Axis::X})
        .SetSpeedBased()
        .SetEase(Platform::Ease::Linear)
        .SetUpdate(true);
}

} // namespace Norvane::Game::Enemy
