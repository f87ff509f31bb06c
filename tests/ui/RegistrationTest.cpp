/*
 * Holds the registered UI types to the names that content uses. For each listed type it looks up
 * the registry entry by name and checks the kind, that the type is not abstract, and the full
 * field list. A second loop checks that the shared element bases are registered but abstract.
 */
#include "platform/content/TypeRegistry.h"

#include <gtest/gtest.h>

using Platform::TypeKind;

// Content names these types and fields; a missing one only shows when a screen loads.
TEST(UIGameRegistration, EveryScreenTypeWithItsFields) {
    struct Case {
        const char* type;
        TypeKind kind;
        std::vector<std::string> fields;
    };
    const std::vector<std::string> screen = {"uiSystem", "activeStates", "transition", "time", "_isOpen"};
    // The generic pop-up starts with the plain screen's fields, in the same order, and adds its
    // own after them.
    std::vector<std::string> generic = screen;
    for (const char* f :
         {"_popupEvent", "_popupCloseEvent", "_system", "_state", "_title", "_description", "_button"})
        generic.push_back(f);
    // An empty list is a check too: such a type must register no field at all.
    const std::vector<Case> cases = {
        {"UISystem", TypeKind::Asset, {}},
        {"UIState", TypeKind::Asset, {"_system", "isPopUp", "subStates"}},
        {"UISubState", TypeKind::Asset, {"_system"}},
        {"UISubBehaviour", TypeKind::Component, {"content", "activeSubStates"}},
        {"UIStateButton", TypeKind::Component, {"_button", "_state"}},
        {"ChangeUIStateButton", TypeKind::Component, {"_button", "_state"}},
        {"SimpleEventButton", TypeKind::Component, {"_button", "_event"}},
        {"ChangeUIStateOnEvent", TypeKind::Component, {"_event", "_state", "_delay", "_stopEvent"}},
        {"UIBehaviour", TypeKind::Component, screen},
        {"UIBehaviour_Generic", TypeKind::Component, generic},
        {"UIAnimateable", TypeKind::Component, {}},
        {"UIBehaviour_Component", TypeKind::Component, {}},
        {"UIBehaviour_Fader", TypeKind::Component, {}},
        {"UIMenuBehaviourFader",
         TypeKind::Component,
         {"_image", "_darkAlpha", "_overrideBehaviour", "_overridenBehaviour"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const Platform::TypeInfo* type = Platform::TypeRegistry::Find(c.type);
        // Ends the whole test at the first missing type, since the pointer is used below; a
        // failure of the other checks still lets the loop go on.
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->kind(), c.kind);
        EXPECT_FALSE(type->isAbstract());
        std::vector<std::string> names;
        for (const auto& field : type->fields())
            names.push_back(field.name);
        // Compares order as well as names, so an added, dropped or moved field fails here.
        EXPECT_EQ(names, c.fields);
    }
    for (const char* base : {"ButtonElement", "ImageElement", "TextElement"}) {
        SCOPED_TRACE(base);
        ASSERT_NE(Platform::TypeRegistry::Find(base), nullptr);
        EXPECT_TRUE(Platform::TypeRegistry::Find(base)->isAbstract());
    }
}
