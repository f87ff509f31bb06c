#pragma once
// Texts bound to a reactive variable. With a context the value goes through it as argument
// {0} ("${0:n}"); without one it shows in its default text form.
#include "core/ReactiveVariable.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"
#include "ui/UIElements.h"

#include <string>

namespace VariableDisplay {
// Into `out`, in the storage it has: a display refreshed every frame of a tween reuses it.
void Compose(std::string& out, const std::string& context, float value);
void Compose(std::string& out, const std::string& context, int32_t value);
} // namespace VariableDisplay

// Updates before its first frame and on every change.
class UIText_FloatVariableDisplay : public Norvane::Systems::Core::UIElements::TextElement {
    BOWMAN_CONTENT(UIText_FloatVariableDisplay);

public:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void Refresh();

    Platform::Ref<Norvane::Systems::Core::ReactiveVariables::FloatVariable> _variable;
    std::string _context;
    std::string _composed;
};

// Updates when enabled, before its first frame and on every change.
class UIText_IntVariableDisplay : public Norvane::Systems::Core::UIElements::TextElement {
    BOWMAN_CONTENT(UIText_IntVariableDisplay);

public:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void Refresh();

    Platform::Ref<Norvane::Systems::Core::ReactiveVariables::IntVariable> _variable;
    std::string _context;
    std::string _composed;
};

// A text in the 3D world (on a world-space canvas); it keeps its authored text until the
// variable first changes.
class Text_FloatVariableDisplay : public Platform::Component {
    BOWMAN_CONTENT(Text_FloatVariableDisplay);

public:
    void OnEnable() override;
    void OnDisable() override;

protected:
    // The set text, else the one on this object (found on first use, then kept).
    Platform::Text* ThisText();

private:
    void Refresh();

    Platform::Ref<Platform::Text> _text;
    Platform::Ref<Norvane::Systems::Core::ReactiveVariables::FloatVariable> _variable;
    std::string _context;
    std::string _composed;
};
