/*
 * Looks up a table of content type names in the type registry and compares each type's kind,
 * ordered field names and abstractness with what content relies on. One loop works through the
 * table, and NorvaneSystem, which has to be abstract, is checked separately after it. No object of
 * these types is built; the test reads nothing but their registered descriptions.
 */
#include "platform/content/TypeRegistry.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using Platform::TypeKind;

// Content names these types and fields; a missing registration only shows when a level loads.
TEST(Registration, EveryCoreContentTypeWithItsFields) {
    struct Case {
        const char* type;
        TypeKind kind;
        // Compared as a whole vector, so order counts: the names stand in the order in which
        // fields() yields them, and an extra field fails the row just as a missing one does.
        std::vector<std::string> fields;
    };
    const std::vector<Case> cases = {
        {"SimpleEvent", TypeKind::Asset, {}},
        {"BoolEvent", TypeKind::Asset, {}},
        {"IntEvent", TypeKind::Asset, {}},
        {"FloatEvent", TypeKind::Asset, {}},
        {"StringEvent", TypeKind::Asset, {}},
        {"Vector2Event", TypeKind::Asset, {}},
        {"Vector3Event", TypeKind::Asset, {}},
        {"SceneObjectEvent", TypeKind::Asset, {}},
        {"PopupEvent", TypeKind::Asset, {}},
        {"BoolVariable", TypeKind::Asset, {"val"}},
        {"IntVariable", TypeKind::Asset, {"val"}},
        {"FloatVariable", TypeKind::Asset, {"val"}},
        {"StringVariable", TypeKind::Asset, {"val"}},
        {"Vector2Variable", TypeKind::Asset, {"val"}},
        {"Vector3Variable", TypeKind::Asset, {"val"}},
        {"SharedReference", TypeKind::Asset, {}},
        {"VirtualCameraReference", TypeKind::Asset, {}},
        {"LensBrainReference", TypeKind::Asset, {}},
        {"ReferenceSetter", TypeKind::Component, {"_reference"}},
        {"VirtualCameraSetter", TypeKind::Component, {"_cameraReference"}},
        {"LensBrainSetter", TypeKind::Component, {"_lensBrainReference"}},
        {"BoolVariableActivator", TypeKind::Component, {"_variable", "_activeObjects", "_inactiveObjects"}},
        {"SharedObjectReferencer", TypeKind::Component, {"_folder", "sharedObjects"}},
        {"SystemsHandlingSequence", TypeKind::Asset, {"systemsToHandle"}},
        {"SystemsHandlingSequence.SystemData", TypeKind::Record, {"system", "dependentSystems"}},
        {"SystemsHandler", TypeKind::Asset, {"_sequence", "_onAllSystemsHandled"}},
        {"InitHandler", TypeKind::Asset, {"_onAwake", "_systemsHandler"}},
        {"LifecycleEvents",
         TypeKind::Component,
         {"dontDestroyOnLoad", "_pauseEvent", "_pauseEv", "_resumeEv", "_quitEvent", "_awakeEvent",
          "_startEvent"}},
        {"Dispatcher", TypeKind::Component, {"dontDestroyOnLoad"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const Platform::TypeInfo* type = Platform::TypeRegistry::Find(c.type);
        // ASSERT leaves the whole test, not just this row, because type is dereferenced next. Rows
        // after an unregistered type therefore go unchecked in that run.
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->kind(), c.kind);
        std::vector<std::string> names;
        for (const auto& field : type->fields())
            names.push_back(field.name);
        EXPECT_EQ(names, c.fields);
        // SystemsHandlingSequence.SystemData is the one Record row, and its abstract flag is left
        // open here.
        if (c.kind != TypeKind::Record) {
            EXPECT_FALSE(type->isAbstract());
        }
    }
    const Platform::TypeInfo* system = Platform::TypeRegistry::Find("NorvaneSystem");
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->isAbstract());
}
