#pragma once

// An enemy attacker that can be set going.
class IStartable {
public:
    virtual ~IStartable() = default;
    virtual void Run() = 0;
};
