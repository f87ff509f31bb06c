#pragma once

// A component that eases its own speed with the slow-motion channels; implementers subscribe
// these two operations to the channels themselves.
class SlowMotionComponent {
public:
    virtual ~SlowMotionComponent() = default;
    virtual void OnSlowMotionStart() = 0;
    virtual void OnSlowMotionEnd() = 0;
};
