#pragma once
// Shared values that tell their listeners about every assignment.
#include "core/MulticastAction.h"
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Asset.h"

#include <cstdint>
#include <string>

namespace Norvane::Systems::Core::ReactiveVariables {

template <class T> class ReactiveVariable : public Platform::Asset {
public:
    using ValueType = T;

    // Every write, also of an equal value. Handlers read Value themselves.
    MulticastAction<> onValueChanged;

    virtual const T& Value() const { return val; }
    virtual void SetValue(const T& value) {
        val = value;
        onValueChanged.Invoke();
    }
    virtual void SetValEventless(const T& newValue) { val = newValue; }

protected:
    // Content and the save file store it under "val".
    T val{};
};

class BoolVariable : public ReactiveVariable<bool> {
    BOWMAN_CONTENT(BoolVariable);
};
class IntVariable : public ReactiveVariable<int32_t> {
    BOWMAN_CONTENT(IntVariable);
};
class FloatVariable : public ReactiveVariable<float> {
    BOWMAN_CONTENT(FloatVariable);
};
class StringVariable : public ReactiveVariable<std::string> {
    BOWMAN_CONTENT(StringVariable);
};
class Vector2Variable : public ReactiveVariable<Platform::Vector2> {
    BOWMAN_CONTENT(Vector2Variable);
};
class Vector3Variable : public ReactiveVariable<Platform::Vector3> {
    BOWMAN_CONTENT(Vector3Variable);
};

} // namespace Norvane::Systems::Core::ReactiveVariables
