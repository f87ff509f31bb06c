/*
 * Binds content keys to the level entry's members; the key "template" maps to template_ because
 * the bare word is a C++ keyword.
 */
#include "gameflow/Level.h"

#include "platform/content/FieldCodecs.h"

void Level::DescribeContent(Platform::TypeBuilder<Level>& t) {
    t.Field("template", &Level::template_);
    t.Field("customCameraTransitions", &Level::customCameraTransitions);
    t.Field("heistLevel", &Level::heistLevel);
    t.Field("heistAmount", &Level::heistAmount);
    t.Field("cameraTransitionsSettings", &Level::cameraTransitionsSettings);
}
