#pragma once
// What a melee blow reaches on the character it strikes.
class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual void TakeDamage(float power) = 0;
};
