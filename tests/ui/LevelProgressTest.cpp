// The progress bar: one indicator per target group of the level, ticked off in order.
#include "WidgetFixture.h"
#include "core/SharedReference.h"
#include "platform/ui/Image.h"
#include "ui/UI_LevelProgress.h"

using namespace WidgetTest;
using Norvane::Game::UI::UI_LevelProgress;

namespace {

// Sets up the level's enemies first, then the bar that reads them through a shared reference, and
// then raises the clear channel once more than there are groups.
TEST_F(Widgets, TheProgressBarHasOneIndicatorPerTargetGroupAndTicksThemOffInOrder) {
    // The three groups sit at different places: one directly below the root, one nested, and one
    // nested and inactive, which still has to count. Scenery has no group and must add nothing.
    // Check starts at scale 0, so an unticked mark is invisible.
    ASSERT_TRUE(db.LoadText("progress.json", R"({"assets": [
      {"type": "SharedReference", "name": "EnemiesParent"},
      {"type": "Template", "name": "Indicator", "components": [{"type": "RectTransform"}, {"type": "Image"},
         {"type": "UI_TargetGroupIndicator", "_checkmark": "#Check", "_fill": "#:Image", "_completeColor": "#FFD45C"}],
       "children": [{"name": "Check", "scale": [0, 0, 0], "components": [{"type": "RectTransform"}]}]},
      {"type": "Template", "name": "Enemies", "children": [
         {"name": "First", "components": [{"type": "TargetGroup"}]},
         {"name": "Street", "children": [{"name": "Second", "components": [{"type": "TargetGroup"}]},
                                         {"name": "Later", "active": false, "components": [{"type": "TargetGroup"}]}]},
         {"name": "Scenery"}]}]})"))
        << Errors();
    auto* enemiesRef = db.Find<Norvane::Game::SharedReference>("EnemiesParent");
    Platform::SceneObject& enemies = engine.scene().Instantiate(*db.FindTemplate("Enemies")->root());
    // Set before the widget is created, since the widget builds its indicators as soon as it is
    // enabled and needs the enemies by then.
    enemiesRef->SetValue(Platform::Ref<Platform::SceneObject>(&enemies));
    Canvas(R"({"name": "Progress", "components": [{"type": "RectTransform"},
        {"type": "UI_LevelProgress", "_enemiesParent": "@EnemiesParent", "_targetGroupIndicatorTemplate": "@Indicator",
         "_onLevelSpawned": "@OnLevelSpawned", "_onTargetGroupClear": "@OnTargetGroupClear"}],
        "children": [{"name": "Track", "components": [{"type": "RectTransform"}]}]})");
    auto& progress = Part<UI_LevelProgress>("Progress");
    // Built when first enabled, after the widget's own children.
    ASSERT_EQ(progress.indicators().size(), 3u);
    Platform::Transform& bar = Object("Progress").transform();
    EXPECT_EQ(bar.GetChild(0)->sceneObject().name(), "Track");
    // Track is child 0, so indicator i is child i + 1.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(&bar.GetChild(i + 1)->sceneObject(), &progress.indicators()[size_t(i)]->sceneObject());

    // Re-enabling keeps the indicators it has.
    const Platform::Ref<Platform::SceneObject> first(&progress.indicators()[0]->sceneObject());
    Object("Progress").SetActive(false);
    Object("Progress").SetActive(true);
    EXPECT_EQ(progress.indicators()[0]->sceneObject().GetComponent<Platform::Image>(),
              first->GetComponent<Platform::Image>());
    // Track and three indicators; a second build on re-enabling would give 7.
    EXPECT_EQ(bar.childCount(), 4);

    // Four clears in slow motion: three ticks in list order, in real time, and the fourth ignored.
    Platform::Time::SetTimeScale(0.0f);
    // The template's #FFD45C written out channel by channel; the comparison below is exact, so the
    // fractions have to match.
    const Platform::Color complete(1.0f, 0xD4 / 255.0f, 0x5C / 255.0f, 1.0f);
    for (int clear = 0; clear < 4; ++clear) {
        Channel("OnTargetGroupClear").Invoke();
        engine.Advance(0.3f);
        EXPECT_EQ(progress.completed(), std::min(clear + 1, 3));
        for (int i = 0; i < 3; ++i) {
            Platform::SceneObject& indicator = progress.indicators()[size_t(i)]->sceneObject();
            Platform::Transform& check = *indicator.transform().Find("Check");
            // With clear = 1, indicators 0 and 1 are done and 2 is untouched; the fourth clear
            // leaves all three done.
            const bool done = i <= clear;
            EXPECT_EQ(indicator.GetComponent<Platform::Image>()->color() == complete, done)
                << clear << " " << i;
            EXPECT_NEAR(check.localScale().x, done ? 1.0f : 0.0f, 1e-4f) << clear << " " << i;
            // The mark ends half a turn round, which may be read back as 180 or -180, hence the
            // absolute value.
            EXPECT_NEAR(std::abs(check.localEulerAngles().z), done ? 180.0f : 0.0f, 0.01f)
                << clear << " " << i;
        }
    }

    // A new level builds anew.
    handler->SpawnLevel(-1);
    // The checks wait a frame: by then the old indicators are gone, so the bar has 4 children
    // again and not 7.
    engine.AdvanceFrames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(progress.indicators().size(), 3u);
    EXPECT_EQ(progress.completed(), 0);
    EXPECT_EQ(bar.childCount(), 4);
}

} // namespace
