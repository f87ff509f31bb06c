/*
 * Latches the first Stop as the death, then raises onDie, so listeners already read IsDead as
 * true.
 */
#include "enemies/EnemyController.h"

namespace Norvane::Game::Enemy {

void EnemyController::DescribeContent(Platform::TypeBuilder<EnemyController>&) {}

void EnemyController::Stop() {
    if (_isDead) return;
    _isDead = true;
    onDie.Invoke();
}

} // namespace Norvane::Game::Enemy
