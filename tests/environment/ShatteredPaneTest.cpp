// Pixels of the glass pane template breaking, drawn with OpenGL offscreen.
#include "environment/FragmentedObject.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/Template.h"
#include "platform/effects/Shatter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "support/OffscreenRenderTest.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

using namespace Platform;

namespace {

// A path that cannot be opened yields an empty string and no error of its own.
std::string Read(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Measures what is visible by comparing pixels. PanePoints projects spots on the pane to the
// screen, Sample stores their colours from a frame without the pane, and Covered counts how many
// differ in a later frame.
class ShatteredPane : public OffscreenRenderTest {
protected:
    void SetUp() override {
        OpenOffscreen(160, 160);
        // GoogleTest's skip returns only from the function that calls it, so SetUp has to leave by
        // itself before it touches the engine.
        if (IsSkipped()) return;
        auto& db = engine->AddModule<Content::AssetDatabase>();
        // The props' own files; their sounds stand in silent.
        ASSERT_TRUE(
            db.LoadText("sounds.json", R"({"assets": [{"type": "VeskAudioData", "name": "CrateBreakSound"},
                                                 {"type": "VeskAudioData", "name": "GlassBreakSound"}]})"));
        // A failed ASSERT leaves SetUp at once and GoogleTest then does not run the test body,
        // which is why camera and pane are used there without null checks.
        for (const char* file : {"props_materials.json", "breakables.json"})
            ASSERT_TRUE(
                db.LoadText(file, Read(std::string(BOWMAN_SOURCE_DIR "/content/templates/props/") + file)))
                << file << ": " << (db.errors().empty() ? "" : db.errors().front().ToString());
        SceneObject& cam = engine->scene().CreateObject("Camera");
        cam.SetTag("MainCamera");
        // Level with the middle of the sampled heights, 0.3 to 1.3.
        cam.transform().SetPosition({0.0f, 0.8f, -3.0f});
        camera = &cam.AddComponent<Camera>();
        camera->backgroundColor = Color(0.05f, 0.05f, 0.05f, 1.0f);
        pane = &engine->scene().Instantiate(*db.FindTemplate("PropGlassPane")->root());
    }

    // Points spread over the middle of the pane (away from its frame), in the rows asked.
    std::vector<std::pair<int, int>> PanePoints(float fromHeight, float toHeight) const {
        std::vector<std::pair<int, int>> points;
        // Seven columns from -0.6 to 0.6. The extra 0.01 in both loops keeps the last step when
        // the repeated adding of 0.2 lands slightly above the limit. Heights 0.3 to 1.3 give six
        // rows and so 42 points.
        for (float x = -0.6f; x <= 0.61f; x += 0.2f)
            for (float y = fromHeight; y <= toHeight + 0.01f; y += 0.2f) {
                const Vector3 s = camera->WorldToScreenPoint({x, y, 0.0f});
                points.emplace_back(static_cast<int>(s.x), static_cast<int>(s.y));
            }
        return points;
    }
    // Share of the points whose colour differs from the empty frame's.
    float Covered(const std::vector<std::pair<int, int>>& points, const std::vector<Rgb>& empty) const {
        // empty must come from Sample with the same points in the same order, as both are read by
        // one index. The list must not be empty either, or the share becomes 0 / 0.
        int covered = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            const Rgb p = At(points[i].first, points[i].second);
            const Rgb e = empty[i];
            // The comparison yields 0 or 1, which is added to the count. Differences of 10, 10 and
            // 4 sum to 24 and do not count yet; 25 does.
            covered += std::abs(p.r - e.r) + std::abs(p.g - e.g) + std::abs(p.b - e.b) > 24;
        }
        return static_cast<float>(covered) / static_cast<float>(points.size());
    }
    std::vector<Rgb> Sample(const std::vector<std::pair<int, int>>& points) const {
        std::vector<Rgb> out;
        for (const auto& [x, y] : points)
            out.push_back(At(x, y));
        return out;
    }

    Camera* camera = nullptr;
    SceneObject* pane = nullptr;
};

} // namespace

TEST_F(ShatteredPane, ItsPiecesStayVisibleWhereThePaneStoodThenFall) {
    const auto whole = PanePoints(0.3f, 1.3f);
    const auto upper = PanePoints(0.9f, 1.3f);
    // Hidden for one frame to record the background at both sets of points, then shown again.
    pane->SetActive(false);
    Frame();
    const std::vector<Rgb> empty = Sample(whole);
    const std::vector<Rgb> emptyUpper = Sample(upper);
    pane->SetActive(true);
    Frame();
    EXPECT_GT(Covered(whole, empty), 0.95f) << "the glass tints what is behind it";

    SceneObject& arrow = engine->scene().CreateObject("Arrow");
    arrow.SetTag("Arrow");
    // One metre in front of the pane at 12 m/s, the arrow covers 0.2 m a tick, so the 30 ticks
    // below are ample.
    arrow.transform().SetPosition({0.3f, 1.0f, -1.0f});
    arrow.AddComponent<BoxCollider>().SetSize({0.05f, 0.05f, 0.6f});
    auto& body = arrow.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity({0.0f, 0.0f, 12.0f});
    Transform* intact = pane->transform().Find("Pane");
    Transform* shards = pane->transform().Find("Shards");
    ASSERT_TRUE(intact && shards);
    // Stops at the tick that breaks the pane, so the next frame shows the pieces before they have
    // fallen far.
    for (int i = 0; i < 30 && intact->sceneObject().activeSelf(); ++i)
        engine->Tick(1.0f / 60.0f);
    ASSERT_FALSE(intact->sceneObject().activeSelf()) << "the arrow broke the pane";
    // The arrow would otherwise colour some of the sampled points itself.
    arrow.SetActive(false);
    const auto& pieces = shards->sceneObject().GetComponent<Shatter>()->pieceObjects();
    EXPECT_GT(pieces.size(), 6u);
    Frame();
    EXPECT_GT(Covered(whole, empty), 0.9f) << "the pieces fill the frame the pane filled";

    for (int i = 0; i < 90; ++i)
        engine->Tick(1.0f / 60.0f);
    // After 1.5 s only the upper three rows are judged, since falling pieces leave those first. Of
    // their 21 points at most 6 may still differ.
    Frame();
    EXPECT_LT(Covered(upper, emptyUpper), 0.3f) << "and then come down";
}
