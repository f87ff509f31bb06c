#pragma once
// Pointer, touch and key input of the current frame. The window (or a script, or a test)
// queues events into the InputModule; its input step applies them in order, hands each
// pointer event to the engine module that takes them (the UI's event system), and ray casts
// every press from the main camera so that the first collider hit gets OnMouseDown on its
// object's components.
//
// The mouse counts as a finger: its left button is pointer 0, and touches are pointers 1 and
// up. Positions are pixels with the origin at the bottom left.
#include "platform/engine/EngineModule.h"
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

#include <functional>
#include <vector>

namespace Platform {

class Component;

enum class KeyCode {
    None,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    F1,
    F11,
    F12,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};
    // Since the last frame.
    Vector2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

struct PointerEvent {
    enum class Kind { Down, Move, Up, Cancel };
    Kind kind = Kind::Down;
    int pointerId = 0;
    Vector2 position{0.0f};
    // A move without a press (the mouse hovering) changes only the pointer position.
    bool pressed = true;
};

// Takes the pointer events no handler claims: the UI's event system. The input module finds it
// among the engine's modules, so input does not depend on the UI.
class PointerEventSink {
public:
    virtual ~PointerEventSink() = default;
    // Once per input step, before its events: the size of the screen they are on, in pixels.
    virtual void BeginPointerEvents(const Vector2& screen) = 0;
    virtual void OnPointerEvent(const PointerEvent& event) = 0;
};

class Input {
public:
    // Where the last pointer event happened (z is 0).
    static Vector3 mousePosition();
    // Button 0 is any finger (the mouse's left button included).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static int touchCount();
    // The finger at `index` (0 .. touchCount() - 1), in the order they went down.
    static Touch GetTouch(int index);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
};

class InputModule : public EngineModule {
public:
    InputModule();
    ~InputModule() override;

    // The module of the current engine, added to it on first use; null from Find when none.
    static InputModule& Get();
    static InputModule* Find();

    // Applied at the next input step, in the order they were queued.
    void Push(const PointerEvent& event);
    void PushKey(KeyCode key, bool down);
    // A press and, at the following input step, its release at the same point.
    void Tap(const Vector2& position, int pointerId = 0);

    // Where pointer events go after the state is updated; without one, the engine's pointer
    // event sink (the UI module). Replaces any earlier handler; an empty one restores the default.
    using PointerHandler = std::function<void(const PointerEvent&)>;
    void SetPointerHandler(PointerHandler handler) { _handler = std::move(handler); }
    // Hears every event as it is queued, with the input steps it waits (a tap's release waits
    // one): what a recorder of a run's input needs.
    using QueueObserver =
        std::function<void(const PointerEvent* pointer, KeyCode key, bool keyDown, int delayFrames)>;
    void SetQueueObserver(QueueObserver observer) { _observer = std::move(observer); }
    // Whether presses are ray cast into the scene for OnMouseDown.
    bool castTaps = true;

    void Input(Engine& engine) override;

    // State read through Input.
    Vector2 pointerPosition() const { return _pointer; }
    const std::vector<Touch>& touches() const { return _touches; }
    bool pressedThisFrame() const { return _pressedThisFrame; }
    bool releasedThisFrame() const { return _releasedThisFrame; }
    bool keyHeld(KeyCode key) const { return _keys[static_cast<size_t>(key)].held; }
    bool keyDown(KeyCode key) const { return _keys[static_cast<size_t>(key)].down; }
    bool keyUp(KeyCode key) const { return _keys[static_cast<size_t>(key)].up; }
    // Presses ray cast so far and how many of them reached a collider.
    int tapsCast() const { return _tapsCast; }
    int tapsHit() const { return _tapsHit; }

private:
    struct KeyState {
        bool held = false, down = false, up = false;
    };
    struct Queued {
        bool isKey = false;
        PointerEvent pointer;
        KeyCode key = KeyCode::None;
        bool down = false;
        int delayFrames = 0;
    };
    void Apply(const PointerEvent& e);
    void CastTap(const Vector2& position);

    std::vector<Queued> _queue;
    std::vector<Queued> _dispatching;
    std::vector<Ref<Component>> _tapTargets;
    std::vector<Touch> _touches;
    Vector2 _pointer{0.0f};
    bool _pressedThisFrame = false;
    bool _releasedThisFrame = false;
    KeyState _keys[static_cast<size_t>(KeyCode::Count)];
    PointerHandler _handler;
    QueueObserver _observer;
    int _tapsCast = 0;
    int _tapsHit = 0;
};

} // namespace Platform
