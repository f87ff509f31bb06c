#pragma once
// Owns the running tweens and advances each on its own clock once per frame.
#include "platform/time/Time.h"

namespace Platform {

class TweenEngine {
public:
    TweenEngine();
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    static TweenEngine& Current();
    static void SetCurrent(TweenEngine* engine);

    void Update(const TimeState& time);
};

} // namespace Platform
