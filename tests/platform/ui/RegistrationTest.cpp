/*
 * Looks up each toolkit type by name in the type registry and compares its kind and field names
 * with a fixed table. The lookup uses strings alone, and no object of these types is made.
 */
#include "platform/content/TypeRegistry.h"

#include <gtest/gtest.h>

using Platform::TypeKind;

// Content names these types and fields; a missing one only shows when a screen loads.
TEST(UIRegistration, EveryToolkitTypeWithItsFields) {
    struct Case {
        const char* type;
        TypeKind kind;
        std::vector<std::string> fields;
    };
    // The lists are compared as whole vectors, so the order counts and an extra field fails as
    // well as a missing one. Adding, renaming or moving a registered field means changing its row
    // here.
    const std::vector<Case> cases = {
        {"RectTransform",
         TypeKind::Component,
         {"anchorMin", "anchorMax", "pivot", "sizeDelta", "anchoredPosition"}},
        {"Canvas", TypeKind::Component, {"renderMode", "sortingOrder"}},
        {"CanvasScaler",
         TypeKind::Component,
         {"uiScaleMode", "referenceResolution", "matchWidthOrHeight", "scaleFactor"}},
        {"CanvasGroup",
         TypeKind::Component,
         {"alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"}},
        {"Image", TypeKind::Component, {"color", "raycastTarget", "sprite", "material", "preserveAspect"}},
        {"Text",
         TypeKind::Component,
         {"color", "raycastTarget", "text", "fontSize", "fontStyle", "alignment", "horizontalOverflow",
          "verticalOverflow", "lineSpacing", "supportRichText"}},
        {"Button", TypeKind::Component, {"interactable", "targetGraphic", "onClick"}},
        {"Sprite", TypeKind::Asset, {"file", "uvRect"}},
        {"PersistentCall", TypeKind::Record, {"target", "method", "argument"}},
        {"HorizontalLayoutGroup", TypeKind::Component, {"padding", "spacing", "childAlignment"}},
        {"VerticalLayoutGroup", TypeKind::Component, {"padding", "spacing", "childAlignment"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const Platform::TypeInfo* type = Platform::TypeRegistry::Find(c.type);
        // Ends the whole test at the first unknown name, because the pointer is followed right
        // below; later rows are then not checked.
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->kind(), c.kind);
        std::vector<std::string> names;
        for (const auto& field : type->fields())
            names.push_back(field.name);
        EXPECT_EQ(names, c.fields);
    }
    ASSERT_NE(Platform::TypeRegistry::Find("Graphic"), nullptr);
    // Registered so that it can be found by name, but marked as a type that can't be created
    // itself.
    EXPECT_TRUE(Platform::TypeRegistry::Find("Graphic")->isAbstract());
}
