/*
 * Enters the UI's content types in the TypeRegistry, each under a text name equal to its class
 * name.
 */
#include "platform/ui/UITypes.h"

#include "platform/content/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEvent.h"

namespace Platform {

// Each name is a literal, so renaming a class leaves its registered name as it was. A new UI
// content type needs its own line here.
void RegisterUITypes() {
    TypeRegistry::Register<Button>("Button");
    TypeRegistry::Register<Canvas>("Canvas");
    TypeRegistry::Register<CanvasScaler>("CanvasScaler");
    TypeRegistry::Register<CanvasGroup>("CanvasGroup");
    TypeRegistry::Register<Graphic>("Graphic");
    TypeRegistry::Register<Sprite>("Sprite");
    TypeRegistry::Register<Image>("Image");
    TypeRegistry::Register<LayoutGroup>("LayoutGroup");
    TypeRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    TypeRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    TypeRegistry::Register<RectTransform>("RectTransform");
    TypeRegistry::Register<Text>("Text");
    // Not the event itself: a UIEvent field is read as a list of these.
    TypeRegistry::Register<PersistentCall>("PersistentCall");
}

} // namespace Platform
