/*
 * Counts quick taps and activates a state when the run is long enough, then counts afresh.
 */
#include "ui/DebugMenuGesture.h"

#include "platform/content/FieldCodecs.h"
#include "platform/time/Time.h"

namespace Norvane::Game::Debug {

void DebugMenuGesture::DescribeContent(Platform::TypeBuilder<DebugMenuGesture>& t) {
    t.Field("_state", &DebugMenuGesture::_state);
    t.Field("_taps", &DebugMenuGesture::_taps);
    t.Field("_interval", &DebugMenuGesture::_interval);
}

void DebugMenuGesture::OnPointerDown(Platform::PointerEventData&) {
    const float now = Platform::Time::unscaledTime();
    // The gap is measured from the previous tap, not the first: with an interval of 0.5, taps at
    // 10.0, 10.4 and 10.8 count 1, 2, 3, and one at 11.5 restarts at 1.
    _count = now - _lastTap <= _interval ? _count + 1 : 1;
    _lastTap = now;
    if (_count < _taps) return;
    _count = 0;
    if (_state) _state->Activate();
}

} // namespace Norvane::Game::Debug
