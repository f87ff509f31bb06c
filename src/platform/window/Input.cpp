/*
 * Queues pointer and key events, applies them once per input step, and answers the static Input
 * queries from the resulting state. Push, PushKey and Tap only append to the queue and tell the
 * observer. The step resets the per-frame flags, takes out the events that are due, and for each
 * pointer event updates the state first, then tells the handler or the sink, then ray casts a
 * press. Queries therefore give the same answers from the end of one step to the start of the
 * next.
 */
#include "platform/window/Input.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneObject.h"
#include "platform/window/Screen.h"

#include <algorithm>
#include <utility>

namespace Platform {
namespace {
const InputModule* Current() {
    return InputModule::Find();
}
} // namespace

Vector3 Input::mousePosition() {
    const InputModule* m = Current();
    return m ? Vector3(m->pointerPosition(), 0.0f) : Vector3(0.0f);
}
bool Input::GetMouseButton(int button) {
    const InputModule* m = Current();
    // A lifted finger stays in the list, marked Ended or Canceled, until the next step, so this is
    // still true in the frame of the release.
    return button == 0 && m && !m->touches().empty();
}
bool Input::GetMouseButtonDown(int button) {
    const InputModule* m = Current();
    return button == 0 && m && m->pressedThisFrame();
}
bool Input::GetMouseButtonUp(int button) {
    const InputModule* m = Current();
    return button == 0 && m && m->releasedThisFrame();
}
int Input::touchCount() {
    const InputModule* m = Current();
    return m ? static_cast<int>(m->touches().size()) : 0;
}
Touch Input::GetTouch(int index) {
    const InputModule* m = Current();
    if (!m || index < 0 || index >= static_cast<int>(m->touches().size())) return Touch();
    return m->touches()[static_cast<size_t>(index)];
}
bool Input::GetKey(KeyCode key) {
    const InputModule* m = Current();
    return m && key != KeyCode::Count && m->keyHeld(key);
}
bool Input::GetKeyDown(KeyCode key) {
    const InputModule* m = Current();
    return m && key != KeyCode::Count && m->keyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    const InputModule* m = Current();
    return m && key != KeyCode::Count && m->keyUp(key);
}

InputModule::InputModule() = default;
InputModule::~InputModule() = default;

InputModule& InputModule::Get() {
    Engine& engine = Engine::Current();
    if (InputModule* m = engine.GetModule<InputModule>()) return *m;
    return engine.AddModule<InputModule>();
}

InputModule* InputModule::Find() {
    return Engine::HasCurrent() ? Engine::Current().GetModule<InputModule>() : nullptr;
}

void InputModule::Push(const PointerEvent& event) {
    Queued q;
    q.pointer = event;
    _queue.push_back(q);
    if (_observer) _observer(&event, KeyCode::None, false, 0);
}

void InputModule::PushKey(KeyCode key, bool down) {
    // Neither is a real key, and Count would index past the end of the key array when the step
    // applies it.
    if (key == KeyCode::None || key == KeyCode::Count) return;
    Queued q;
    q.isKey = true;
    q.key = key;
    q.down = down;
    _queue.push_back(q);
    if (_observer) _observer(nullptr, key, down, 0);
}

void InputModule::Tap(const Vector2& position, int pointerId) {
    Queued down;
    down.pointer = {PointerEvent::Kind::Down, pointerId, position, true};
    _queue.push_back(down);
    Queued up;
    up.pointer = {PointerEvent::Kind::Up, pointerId, position, true};
    // At the first step the press is due and this count drops from 1 to 0; at the second the
    // release is due. The wait gives the press a frame of its own, in which the finger has phase
    // Began.
    up.delayFrames = 1;
    _queue.push_back(up);
    if (_observer) {
        _observer(&down.pointer, KeyCode::None, false, 0);
        _observer(&up.pointer, KeyCode::None, false, 1);
    }
}

void InputModule::Input(Engine& engine) {
    if (PointerEventSink* sink = engine.FindModuleAs<PointerEventSink>())
        sink->BeginPointerEvents(
            Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())));
    _pressedThisFrame = false;
    _releasedThisFrame = false;
    for (KeyState& k : _keys)
        k.down = k.up = false;
    // Fingers lifted last frame are gone; the others hold still until they move.
    std::erase_if(_touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : _touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0.0f);
    }

    // Events queued by a handler during this step wait for the next one. The lists keep their
    // storage from frame to frame (taken, not shared, should a handler come back here).
    std::vector<Queued> now = std::exchange(_dispatching, {});
    now.clear();
    // Splits the queue in place: due events go to the local list, waiting ones slide to the front
    // in their order. With one tap queued, the press moves out and the release is kept in slot 0.
    // kept never passes the slot being read, so nothing unread is overwritten.
    size_t kept = 0;
    for (Queued& q : _queue) {
        if (q.delayFrames > 0) {
            --q.delayFrames;
            _queue[kept++] = q;
        } else {
            now.push_back(q);
        }
    }
    // Done before any handler runs, since a handler may push onto the queue and its event must not
    // be cut off.
    _queue.resize(kept);
    for (const Queued& q : now) {
        if (q.isKey) {
            // down and up mark changes only, so another press of a held key sets nothing. A press
            // and a release in one step set both and leave held false.
            KeyState& k = _keys[static_cast<size_t>(q.key)];
            if (q.down && !k.held) k.down = true;
            if (!q.down && k.held) k.up = true;
            k.held = q.down;
            continue;
        }
        Apply(q.pointer);
        if (_handler)
            _handler(q.pointer);
        else if (PointerEventSink* sink = engine.FindModuleAs<PointerEventSink>())
            sink->OnPointerEvent(q.pointer);
        if (q.pointer.kind == PointerEvent::Kind::Down && castTaps) CastTap(q.pointer.position);
    }
    _dispatching = std::move(now);
}

// The position follows each event while deltaPosition adds up over the step: x going from 10 to 14
// to 20 gives 10. A move without a known finger, such as a hovering mouse, changes only _pointer;
// an up for an unknown finger does not count as a release.
void InputModule::Apply(const PointerEvent& e) {
    _pointer = e.position;
    auto it = std::find_if(_touches.begin(), _touches.end(),
                           [&](const Touch& t) { return t.fingerId == e.pointerId; });
    switch (e.kind) {
    case PointerEvent::Kind::Down:
        if (it == _touches.end()) {
            _touches.push_back({e.pointerId, e.position, Vector2(0.0f), TouchPhase::Began});
        } else {
            it->deltaPosition += e.position - it->position;
            it->position = e.position;
            it->phase = TouchPhase::Began;
        }
        _pressedThisFrame = true;
        break;
    case PointerEvent::Kind::Move:
        if (it != _touches.end()) {
            it->deltaPosition += e.position - it->position;
            it->position = e.position;
            // A finger that went down this step stays Began even if it also moved, so its start is
            // not lost.
            if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        }
        break;
    case PointerEvent::Kind::Up:
    case PointerEvent::Kind::Cancel:
        if (it != _touches.end()) {
            it->deltaPosition += e.position - it->position;
            it->position = e.position;
            it->phase = e.kind == PointerEvent::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            _releasedThisFrame = true;
        }
        break;
    }
}

void InputModule::CastTap(const Vector2& position) {
    PhysicsWorld* world = PhysicsWorld::Find();
    const std::optional<Ray> ray = Screen::PointToRay(position);
    if (!ray || !world) return;
    ++_tapsCast;
    RaycastHit hit;
    if (!world->Raycast(*ray, &hit, Physics::Infinity, Physics::DefaultRaycastLayers,
                        QueryTriggerInteraction::Tappable))
        return;
    Collider* collider = hit.collider.Get();
    if (!collider) return;
    ++_tapsHit;
    // A handler may destroy or add components; walk a snapshot, checking each is still there.
    SceneObject& object = collider->sceneObject();
    // The list is taken from the module, so a handler that leads to another tap gets an empty one
    // instead of changing this one.
    std::vector<Ref<Component>> targets = std::exchange(_tapTargets, {});
    targets.clear();
    for (const auto& c : object.components())
        targets.emplace_back(c.get());
    for (const Ref<Component>& c : targets)
        if (Component* comp = c.Get(); comp && comp->isActiveAndEnabled()) comp->OnMouseDown();
    targets.clear();
    _tapTargets = std::move(targets);
}

} // namespace Platform
