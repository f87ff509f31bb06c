#pragma once

// Frozen and released by the tutorial's pause handler.
class IPauseable {
public:
    virtual ~IPauseable() = default;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
};
