#pragma once

// Told when the character it belongs to dies; called on every implementer of the root, in
// component order.
class IStoppable {
public:
    virtual ~IStoppable() = default;
    virtual void Stop() = 0;
};
