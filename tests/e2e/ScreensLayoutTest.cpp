// Every screen of the main scene at phone and desktop sizes, drawn offscreen: each shown text
// sits inside the safe area, shows all of its words, overlaps no other text, and leaves ink
// in the picture.
#include "E2eSupport.h"
#include "gameflow/LevelHandler.h"
#include "platform/audio/AudioModule.h"
#include "platform/content/AssetDatabase.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIModule.h"
#include "platform/window/Input.h"
#include "platform/window/Screen.h"
#include "platform/window/Window.h"
#include "ui/UIBehaviour.h"
#include "ui/UIState.h"
#include "ui/UISystem.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

using namespace E2e;
using namespace Platform;

namespace {

// Screen pixels with the origin at the bottom left, (x0, y0) being the lower corner. The
// comparisons are strict, so boxes that merely touch do not overlap: one ending at x = 100 and
// another starting at 100 pass.
struct Box {
    float x0, y0, x1, y1;
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The text pointer is not owned; it belongs to the scene, so an entry must not be used once its
// object is destroyed.
struct Shown {
    Text* text;
    std::string path;
    std::vector<Box> lines; // screen pixels, one box per laid-out line
};

// Walks up the parents and puts each name in front, giving a slash-separated path from the root
// that identifies a text in failure messages.
std::string PathOf(const SceneObject& o) {
    std::string path = o.name();
    for (const Transform* t = o.transform().parent(); t; t = t->parent())
        path = t->sceneObject().name() + "/" + path;
    return path;
}

// Wrapping may drop the space or newline where a line breaks, so both sides of the lost-words
// check are stripped of them before comparing.
std::string WithoutSpaces(std::string s) {
    std::erase_if(s, [](char c) { return c == ' ' || c == '\n'; });
    return s;
}

// The drawn, visible, non-empty texts and their line boxes on screen.
// Under a pop-up only the pop-up's own screens count: the rest lies under its backdrop.
std::vector<Shown> ShownTexts(Scene& scene, const Norvane::Systems::UI::UIState& state) {
    std::vector<Shown> out;
    for (Text* t : scene.FindObjectsOfType<Text>()) {
        // A text less than half opaque counts as not shown, so one that is faded out takes no part
        // in the checks.
        if (!t->IsDrawn() || t->text().empty() || t->EffectiveColor().a < 0.5f) continue;
        // Texts in the world (signs, keys) belong to the level, not to a screen.
        if (!t->canvas()->isScreenSpace()) continue;
        // Closed screens wait off to the side.
        if (auto* screen = t->GetComponentInParent<::UIBehaviour>();
            screen && (!screen->isOpen() || (state.isPopUp && screen->currentActiveState.Get() != &state)))
            continue;
        Shown s{t, PathOf(t->sceneObject()), {}};
        const TextLayout& layout = t->layout();
        const Transform& tr = t->transform();
        // Layout coordinates grow upwards, so a line's bottom is its top minus the line height.
        // Two opposite corners are transformed and then sorted by min and max, which keeps x0 <=
        // x1 and y0 <= y1 even if the transform flips an axis.
        for (const TextLine& line : layout.lines) {
            const Vector3 a = tr.TransformPoint({line.topLeft.x, line.topLeft.y - layout.lineHeight, 0.0f});
            const Vector3 b = tr.TransformPoint({line.topLeft.x + line.width, line.topLeft.y, 0.0f});
            s.lines.push_back(
                {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
        }
        out.push_back(std::move(s));
    }
    return out;
}

// A decoded screenshot, three bytes per pixel, rows stored from the top down.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    // Asks the decoder for three channels whatever the file holds, so the pixel stride is fixed at
    // 3. The decoder's buffer is copied and then freed here; a file that cannot be decoded gives
    // false.
    bool Load(const fs::path& file) {
        int channels = 0;
        unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 3);
        if (!data) return false;
        px.assign(data, data + static_cast<size_t>(w * h * 3));
        stbi_image_free(data);
        return true;
    }
    // Pixels inside `b` (bottom-left origin) that differ from `other`'s.
    int Differing(const Picture& other, const Box& b) const {
        // Both pictures must have the same size, since one index serves both. The box is clamped
        // to the picture, so parts outside it add nothing.
        int n = 0;
        for (int y = std::max(0, int(b.y0)); y < std::min(h, int(b.y1)); ++y)
            for (int x = std::max(0, int(b.x0)); x < std::min(w, int(b.x1)); ++x) {
                // Boxes count rows from the bottom and the picture from the top: with h = 960, y =
                // 0 reads row 959.
                const size_t i = (size_t(h - 1 - y) * size_t(w) + size_t(x)) * 3;
                const int d = std::abs(px[i] - other.px[i]) + std::abs(px[i + 1] - other.px[i + 1]) +
                              std::abs(px[i + 2] - other.px[i + 2]);
                // The summed difference of the three channels must exceed 60, which ignores slight
                // shading changes: 20 in each channel does not count, 21 in one and 20 in the
                // others does.
                n += d > 60;
            }
        return n;
    }
};

struct Size {
    int width, height;
};

// The game's content with its catalogue filled to thirty entries (the levels that exist, over
// again), so the screens are seen with the finished game's level list.
fs::path ContentWithThirtyLevels(const fs::path& dir) {
    const fs::path content = dir / "content";
    // Works on a copy, so the source content stays as it is. The copy has no overwrite option and
    // fails on files already present, so the directory must be fresh.
    fs::copy(fs::path(BOWMAN_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    const fs::path startup = content / "assets" / "startup.json";
    auto json = nlohmann::json::parse(ReadAll(startup));
    for (auto& asset : json["assets"]) {
        if (!asset.contains("_levels")) continue;
        auto& levels = asset["_levels"];
        // Appended entries become sources in turn, so the list repeats in order: with 8 levels,
        // entry 8 copies 0 and entry 16 copies 8. A list of thirty or more is left alone.
        for (size_t i = 0; levels.size() < 30; ++i)
            levels.push_back(levels[i]);
    }
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // database loads it.
    std::ofstream(startup) << json.dump(1);
    return content;
}

class Screens : public ::testing::TestWithParam<Size> {};

// Opens a hidden window of the given size, loads the main scene and steps through its screens. On
// each it gathers the shown texts, checks their words, widths, margins and overlaps, then takes
// one picture with the texts and one without to prove that they were drawn. The engine and scene
// are kept between steps, so the order of the steps matters.
TEST_P(Screens, EveryScreenFitsTheSafeAreaAndShowsEveryTextWhole) {
    const Size size = GetParam();
    // Set before the window opens, because SDL picks its video driver when it initialises.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowSettings settings;
    settings.width = size.width;
    settings.height = size.height;
    settings.hidden = settings.offscreen = true;
    settings.vsync = false;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(settings, error);
    // A machine without the needed OpenGL support skips the test instead of failing it.
    if (!window) GTEST_SKIP() << "no OpenGL context can be created: " << error;
    auto backend = CreateGLRenderBackend(*window, error);
    if (!backend) GTEST_SKIP() << "no OpenGL 3.3 renderer: " << error;

    const fs::path dir = FreshDir("screens");
    // Set before the engine exists, so whatever the game saves lands in the test's own directory.
    Application::SetPersistentDataPath((dir / "data").string());
    fs::create_directories(dir / "data");
    {
        // The inner scope ends the engine before the data path is reset below. The window is
        // declared outside it and so outlives the engine, which takes over the render backend
        // created on that window.
        Engine engine;
        engine.AddModule<InputModule>();
        UIModule::Get();
        PhysicsWorld::Get();
        engine.AddModule<AudioModule>();
        RenderModule& render = engine.AddModule<RenderModule>(std::move(backend));
        render.SetDrawEveryFrame(false);
        auto& db = engine.AddModule<Content::AssetDatabase>();
        ASSERT_TRUE(db.Load(ContentWithThirtyLevels(dir)));
        // Proves the padded catalogue was the one loaded; otherwise the screens would be judged
        // with a shorter list.
        ASSERT_EQ(db.Find<Norvane::Game::LevelHandler>("LevelHandler")->GetLevels().size(), 30u);
        ASSERT_TRUE(db.LoadScene(db.firstScene(), engine.scene()));
        // The bounds below are computed from the requested size, so the screen must really have
        // it.
        ASSERT_EQ(Screen::width(), size.width);
        engine.Advance(1.0f);

        // A notch or rounded corners may take this much of each edge on a phone.
        const float insetX = 0.02f * float(size.width);
        // At 540x960 the insets are 10.8 and 28.8 pixels, so text must lie within x 10.8 to 529.2
        // and y 28.8 to 931.2.
        const float insetY = 0.03f * float(size.height);
        auto shoot = [&](const std::string& name, Picture& picture) {
            // Kept in the build tree for a look.
            const fs::path file =
                fs::path(BOWMAN_BIN_DIR).parent_path() / "screens" /
                (name + "-" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png");
            fs::create_directories(file.parent_path());
            // The request comes before the frame that fulfils it; the error and the file can be
            // read after that frame has run.
            render.RequestScreenshot(file.string());
            engine.AdvanceFrames(1);
            ASSERT_EQ(render.screenshotError(), "");
            ASSERT_TRUE(picture.Load(file)) << file;
        };
        // The win screen twice: after a street level and after a heist, which shows its loot.
        for (std::string step :
             {"MenuState", "GameState", "WinState", "HeistWin", "FailState", "DebugState", "PopupState"}) {
            SCOPED_TRACE(step + " at " + std::to_string(size.width) + "x" + std::to_string(size.height));
            // HeistWin is a step of this test, not a state: it shows WinState again, with a heist
            // level behind it.
            const char* stateName = step == "HeistWin" ? "WinState" : step.c_str();
            auto* state = db.Find<Norvane::Systems::UI::UIState>(stateName);
            ASSERT_TRUE(state);
            // The fail step spawns catalogue entry 0, so it does not run on the heist level left
            // by the step before.
            if (step == "HeistWin" || step == "FailState") {
                auto* handler = db.Find<Norvane::Game::LevelHandler>("LevelHandler");
                const auto& levels = handler->GetLevels();
                const auto heist =
                    std::find_if(levels.begin(), levels.end(), [](const Level& l) { return l.heistLevel; });
                ASSERT_NE(heist, levels.end());
                // The level's index is the iterator's distance from the start: a heist in fifth
                // place gives 4. The game state then runs for half a second before the result
                // screen is activated.
                handler->SpawnLevel(step == "HeistWin" ? int32_t(heist - levels.begin()) : 0);
                db.Find<Norvane::Systems::UI::UIState>("GameState")->Activate();
                engine.Advance(0.5f);
            }
            // Relies on coming straight after the DebugState step, which leaves the debug menu as
            // the screen the pop-up opens over.
            if (step == "PopupState") {
                // The reset button of the debug menu asks through the pop-up.
                SceneObject* reset = engine.scene().Find("Canvas/Game Screens/Debug Menu/Content/Reset");
                ASSERT_TRUE(reset);
                reset->GetComponent<Button>()->Press();
                // The pop-up is not activated by the test, so this confirms that the button press
                // brought it up.
                ASSERT_EQ(db.Find<Norvane::Systems::UI::UISystem>("UISystem")->CurrentState.Get(), state);
            } else {
                state->Activate();
            }
            // The tutorial's hint shows over the game's HUD.
            Ref<SceneObject> hint;
            if (step == "GameState")
                hint = Ref<SceneObject>(&engine.scene().Instantiate(*db.FindTemplate("ShootHint")->root()));
            // Gives the screen two seconds to open and settle before positions are measured.
            engine.Advance(2.0f);
            std::vector<Shown> texts = ShownTexts(engine.scene(), *state);
            EXPECT_FALSE(texts.empty());
            for (size_t i = 0; i < texts.size(); ++i) {
                const Shown& s = texts[i];
                std::string joined;
                // Joins the lines as laid out and compares them with the full text, so a word
                // dropped for lack of room shows up as a difference.
                for (const std::string& l : s.text->lines())
                    joined += l;
                EXPECT_EQ(WithoutSpaces(joined), WithoutSpaces(s.text->text())) << s.path << " lost words";
                // Rectangle and line widths are both in the text's own units, not screen pixels,
                // so they compare directly; the half unit allows for rounding.
                const Rect r = s.text->rectTransform()->rect();
                for (const TextLine& line : s.text->layout().lines)
                    EXPECT_LE(line.width, r.width + 0.5f) << s.path << " runs out of its rectangle";
                for (const Box& b : s.lines) {
                    EXPECT_GE(b.x0, insetX) << s.path;
                    EXPECT_LE(b.x1, float(size.width) - insetX) << s.path;
                    EXPECT_GE(b.y0, insetY) << s.path;
                    EXPECT_LE(b.y1, float(size.height) - insetY) << s.path;
                }
                // Starting at i + 1 tests each pair of texts once and never a text against itself.
                for (size_t j = i + 1; j < texts.size(); ++j)
                    for (const Box& a : s.lines)
                        for (const Box& b : texts[j].lines)
                            EXPECT_FALSE(a.Overlaps(b)) << s.path << " overlaps " << texts[j].path;
            }
            // Ink: each text's lines change the picture when the text is hidden.
            Picture with, without;
            shoot(step, with);
            // The texts are hidden together and nothing else is switched, so a difference inside a
            // text's boxes points to its glyphs.
            for (const Shown& s : texts)
                s.text->SetEnabled(false);
            shoot(step + "-bare", without);
            for (const Shown& s : texts) {
                // Switched back on for the later steps, since a disabled text would be missed when
                // the next screen's texts are gathered.
                s.text->SetEnabled(true);
                int ink = 0;
                for (const Box& b : s.lines)
                    ink += with.Differing(without, b);
                // The count sums over all lines of the text, so a few stray pixels are not enough
                // to pass.
                EXPECT_GT(ink, 20) << s.path << " is blank";
            }
            // Done after the last use of the gathered texts, some of which may belong to the hint,
            // and before the next step, where it would be counted among that screen's texts.
            if (hint) engine.scene().Destroy(*hint);
        }
    }
    // The path is process-wide, so it is cleared for whatever test runs next.
    Application::SetPersistentDataPath("");
}

// Two portrait sizes of the same shape and one landscape, so the layout is tried both tall and
// wide.
INSTANTIATE_TEST_SUITE_P(Sizes, Screens,
                         ::testing::Values(Size{540, 960}, Size{1080, 1920}, Size{1920, 1080}),
                         [](const auto& info) {
                             // Gives names such as 540x960; GoogleTest accepts just letters,
                             // digits and underscores here.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
