// The 3D picture: materials and the sun, fog, the sky, camera order, culling, translucency and the
// rear-view mirror inset, read back from the offscreen window.

#include <functional>
#include <string>

#include "tests/engine/render/RenderFixture.h"

#include "engine/core/Light.h"
#include "engine/core/StaticBatching.h"

namespace rendertest {
namespace {

using engine::Color;
using engine::Vector3;

class SceneRenderTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        auto& look = engine::RenderSettings::Current();
        look.skyColor = Color(0.2f, 0.4f, 0.8f);
        look.fogColor = Color(0.6f, 0.6f, 0.9f);
        look.fogStart = 20;
        look.fogEnd = 100;
        look.sunDirection = {0, 0, 1};  // shining the way the camera looks: front faces fully lit
        look.sunColor = Color::white();
        look.sunIntensity = 0.5f;
        look.ambient = Color(0.2f, 0.2f, 0.2f);
    }
    static constexpr Rgb kSky{51, 102, 204};
};

TEST_F(SceneRenderTest, MaterialsShadeAsTheirShaderSays) {
    struct Case {
        const char* shader;
        Color diffuse;
        bool emission;  // set "_EmissionColor" to blue as well
        Rgb expected;   // at the box's centre
    };
    // Lit: red * (ambient 0.2 + sun 0.5) plus the highlight 0.2 * 0.5 facing the eye.
    const Case cases[] = {
        {"Lit", Color::red(), false, {204, 26, 26}},
        {"Unlit", Color::red(), false, {255, 0, 0}},
        {"Emissive", Color::green(), false, {0, 255, 0}},
        {"Emissive", Color::green(), true, {0, 0, 255}},
    };
    AddCamera("Eye", {0, 1, 0}, Vector3::forward());
    engine::MeshRenderer* box = AddBox("Box", {0, 1, 10}, {2, 2, 2}, "Lit", Color::red());
    for (const Case& c : cases) {
        box->materials[0]->shader = c.shader;
        box->materials[0]->SetColor("_DiffuseColor", c.diffuse);
        if (c.emission) box->materials[0]->SetColor("_EmissionColor", Color::blue());
        Picture p = Draw();
        EXPECT_TRUE(Near(p.At(kWidth / 2, kHeight / 2), c.expected, 6)) << c.shader;
        for (int y = 0; y < 12; ++y) EXPECT_TRUE(Near(p.At(7 * y, y), kSky, 1)) << "row " << y;
    }
}

TEST_F(SceneRenderTest, BoxesLandWhereTheyProjectAndFarOnesFadeIntoTheFog) {
    AddCamera("Eye", {0, 1, 0}, Vector3::forward());
    AddBox("Lit", {0, 1, 10}, {2, 2, 2}, "Lit", Color::red());
    AddBox("Lamp", {-3, 1, 10}, {2, 2, 2}, "Emissive", Color::green());
    AddBox("Far", {20, 1, 95}, {10, 10, 10}, "Emissive", Color::white());
    AddBox("High", {0, 4, 10}, {1, 1, 2}, "Emissive", Color::blue());
    Picture p = Draw();
    EXPECT_TRUE(Near(p.At(160, 51), {0, 0, 255}, 2));  // up is up: 3 m above the eye, 9 m ahead
    // x = 160 + 160 * (x / z) * cot(30 deg) / aspect: the lamp at 98, the far box at 206.
    EXPECT_TRUE(Near(p.At(160, 120), {204, 26, 26}, 6));
    EXPECT_TRUE(Near(p.At(98, 120), {0, 255, 0}, 2));
    EXPECT_TRUE(Near(p.At(60, 120), kSky, 1));
    // About 92 m away with fog from 20 to 100 m: nine tenths fog.
    const Rgb far = p.At(206, 120);
    EXPECT_TRUE(Near(far, Bytes(Color(0.6f, 0.6f, 0.9f)), 20));
    EXPECT_GT(far.r, 153);  // still a little of the white box

    engine::RenderSettings::Current().fogEnd = 0;  // fog off
    p = Draw();
    EXPECT_TRUE(Near(p.At(206, 120), {255, 255, 255}, 1));
}

TEST_F(SceneRenderTest, HigherCameraDepthDrawsOver) {
    struct Case {
        int redDepth, greenDepth;
        Rgb expected;
    };
    const Case cases[] = {{5, 0, {255, 0, 0}}, {0, 5, {0, 255, 0}}};
    for (const Case& c : cases) {
        engine::Camera* red = AddCamera("RedEye", {0, 1, 0}, Vector3::forward());
        engine::Camera* green = AddCamera("GreenEye", {0, 1, 0}, Vector3::back());
        red->depth = c.redDepth;
        green->depth = c.greenDepth;
        AddBox("Red", {0, 1, 10}, {4, 4, 2}, "Unlit", Color::red());
        AddBox("Green", {0, 1, -10}, {4, 4, 2}, "Unlit", Color::green());
        Picture p = Draw();
        EXPECT_TRUE(Near(p.At(160, 120), c.expected, 1)) << c.redDepth;
        EXPECT_EQ(render->lastFrame().cameras, 2);
        for (const auto& object : engine->objects()) engine::Destroy(object.get());
        engine->FlushDestroyed();
    }
}

TEST_F(SceneRenderTest, RenderersOutsideTheViewAreCulledAndDisabledOnesSkipped) {
    AddCamera("Eye", {0, 1, 0}, Vector3::forward());
    AddBox("Ahead", {0, 1, 10}, {2, 2, 2}, "Lit", Color::red());
    AddBox("Behind", {0, 1, -10}, {2, 2, 2}, "Lit", Color::red());
    AddBox("FarLeft", {-60, 1, 10}, {2, 2, 2}, "Lit", Color::red());
    engine::MeshRenderer* off = AddBox("Off", {1, 1, 10}, {2, 2, 2}, "Lit", Color::red());
    off->enabled = false;
    Draw();
    EXPECT_EQ(render->lastFrame().drawCalls, 1);
    EXPECT_EQ(render->lastFrame().culled, 2);
}

// A layer with a cull distance stops there, measured to the nearest point of each renderer's
// bounds; other layers go on to the far plane.
TEST_F(SceneRenderTest, ALayersCullDistanceStopsItsRenderersThere) {
    engine::Camera* eye = AddCamera("Eye", {0, 1, 0}, Vector3::forward());
    eye->layerCullDistances[3] = 20;
    struct Case {
        const char* name;
        float x, z;
        int layer;
        bool drawn;
    };
    const Case cases[] = {
        {"NearDetail", -2, 10, 3, true},
        {"ReachingIn", 0, 20.5f, 3, true},  // its centre is past 20 m, its near face is not
        {"FarDetail", 2, 30, 3, false},
        {"FarPlain", 4, 30, 0, true},
    };
    for (const Case& c : cases)
        AddBox(c.name, {c.x, 1, c.z}, {1, 1, 1}, "Unlit", Color::red())->gameObject().layer = c.layer;
    Draw();
    EXPECT_EQ(render->lastFrame().drawn, 3);
    EXPECT_EQ(render->lastFrame().culled, 1);
    eye->layerCullDistances[3] = 0;  // back to the far plane
    Draw();
    EXPECT_EQ(render->lastFrame().drawn, 4);
}

TEST_F(SceneRenderTest, TranslucentColoursBlendOverWhatIsBehind) {
    AddCamera("Eye", {0, 1, 0}, Vector3::forward());
    AddBox("Wall", {0, 1, 12}, {6, 6, 1}, "Emissive", Color::white());
    // Drawn after the wall however they were created, and writing no depth: the second shadow,
    // farther away, still darkens where it shows.
    AddBox("Shadow", {0, 1, 8}, {1, 1, 0.1f}, "Lit", Color(0, 0, 0, 0.45f));
    AddBox("FarShadow", {0, 1, 9}, {3, 3, 0.1f}, "Lit", Color(0, 0, 0, 0.45f));
    Picture p = Draw();
    EXPECT_TRUE(Near(p.At(160, 120), {77, 77, 77}, 3));     // 255 * 0.55 * 0.55
    EXPECT_TRUE(Near(p.At(160, 100), {140, 140, 140}, 3));  // the far shadow alone
    EXPECT_TRUE(Near(p.At(160, 80), {255, 255, 255}, 1));   // the wall alone
}

TEST_F(SceneRenderTest, TheMirrorShowsWhatIsBehindMirroredOnlyWhileItsCameraIsActive) {
    AddCamera("MainCamera", {0, 1, 0}, Vector3::forward());
    engine::Camera* back = AddCamera("BackCamera", {0, 1, 0}, Vector3::back());
    back->targetTexture = std::make_shared<engine::RenderTexture>();
    back->depth = -1;
    AddBox("Behind", {0, 1, -10}, {2, 2, 2}, "Emissive", Color::blue());
    AddBox("BehindRight", {3, 1, -10}, {2, 2, 2}, "Emissive", Color(1, 1, 0));

    // The 384x128 picture at a third of its size (a 240-row window), top centre: x 96..224, y 3..46.
    Picture p = Draw();
    EXPECT_EQ(render->lastFrame().insets, 1);
    EXPECT_TRUE(Near(p.At(160, 24), {0, 0, 255}, 2));
    EXPECT_TRUE(Near(p.At(172, 24), {255, 255, 0}, 2));  // behind on the right shows on the right
    EXPECT_TRUE(Near(p.At(148, 24), kSky, 2));
    EXPECT_TRUE(Near(p.At(94, 24), {20, 20, 23}, 2));  // the mirror's frame

    back->gameObject().SetActive(false);
    p = Draw();
    EXPECT_EQ(render->lastFrame().insets, 0);
    EXPECT_TRUE(Near(p.At(160, 24), kSky, 1));
    EXPECT_TRUE(Near(p.At(94, 24), kSky, 1));
}

// The mirror is drawn straight into the window, flipped left to right, which turns every face's
// winding: a closed solid behind must still show its near face (lit, with the sun shining the way
// the mirror looks), not its far face from inside (the sun behind it: ambient only).
TEST_F(SceneRenderTest, AClosedSolidInTheMirrorShowsItsNearFace) {
    engine::RenderSettings::Current().sunDirection = {0, 0, -1};
    AddCamera("MainCamera", {0, 1, 0}, Vector3::forward());
    engine::Camera* back = AddCamera("BackCamera", {0, 1, 0}, Vector3::back());
    back->targetTexture = std::make_shared<engine::RenderTexture>();
    back->depth = -1;
    AddBox("Behind", {0, 1, -10}, {2, 2, 2}, "Lit", Color::white());
    for (bool batching : {true, false}) {
        render->SetBatching(batching);
        const Picture p = Draw();
        EXPECT_TRUE(Near(p.At(160, 24), {204, 204, 204}, 3)) << batching;  // inside the far face: 51
    }
}

// A mirror that redraws thirty times a second, in frames of a sixtieth: every other frame draws it,
// the ones between show its last picture, and a camera switched back on draws at once.
TEST_F(SceneRenderTest, AMirrorWithARedrawIntervalKeepsItsLastPictureBetweenRedraws) {
    AddCamera("MainCamera", {0, 1, 0}, Vector3::forward());
    engine::Camera* back = AddCamera("BackCamera", {0, 1, 0}, Vector3::back());
    back->targetTexture = std::make_shared<engine::RenderTexture>();
    back->depth = -1;
    back->redrawInterval = 1.0f / 30.0f;
    engine::MeshRenderer* behind = AddBox("Behind", {0, 1, -10}, {2, 2, 2}, "Emissive", Color::blue());

    const int expectedCameras[] = {2, 1, 2, 1, 2};
    for (int frame = 0; frame < 5; ++frame) {
        // Changed only on frames the mirror skips: it must still show the colour of its last redraw.
        if (frame % 2 == 1)
            behind->materials[0]->SetColor("_DiffuseColor", frame == 1 ? Color::red() : Color::blue());
        const Picture p = Draw();
        EXPECT_EQ(render->lastFrame().cameras, expectedCameras[frame]) << "frame " << frame;
        EXPECT_EQ(render->lastFrame().insets, 1);
        const Rgb shown = frame < 2 ? Rgb{0, 0, 255} : frame < 4 ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
        EXPECT_TRUE(Near(p.At(160, 24), shown, 2)) << "frame " << frame;
    }
    back->gameObject().SetActive(false);
    Draw();
    back->gameObject().SetActive(true);
    behind->materials[0]->SetColor("_DiffuseColor", Color::green());
    EXPECT_TRUE(Near(Draw().At(160, 24), {0, 255, 0}, 2)) << "switched back on: drawn at once";
}

// Lamps: a grey floor seen from straight above, no sun; a spot lamp over the floor's centre lights
// a pool there and nothing outside its cone or beyond its range.
class LampRenderTest : public SceneRenderTest {
protected:
    void SetUp() override {
        SceneRenderTest::SetUp();
        auto& look = engine::RenderSettings::Current();
        look.sunIntensity = 0;
        look.ambient = Color(0.1f, 0.1f, 0.1f);
        look.fogEnd = 0;  // no fog
        engine::Camera* eye = AddCamera("Eye", {0, 8, 10}, Vector3::forward());
        eye->transform().localRotation = engine::Quaternion::Euler(90, 0, 0);  // looking straight down
        AddBox("Floor", {0, -0.1f, 10}, {60, 0.2f, 60}, "Lit", Color(0.6f, 0.6f, 0.6f));
    }
    // A lamp at `at` pointing straight down.
    engine::Light* AddLamp(const std::string& name, const Vector3& at, float range, float angle,
                           int priority) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().localPosition = at;
        go->transform().localRotation = engine::Quaternion::Euler(90, 0, 0);
        auto* lamp = go->AddComponent<engine::Light>();
        lamp->range = range;
        lamp->spotAngle = angle;
        lamp->intensity = 2;
        lamp->priority = priority;
        return lamp;
    }
    static int Brightness(const Rgb& c) { return c.r + c.g + c.b; }
};

TEST_F(LampRenderTest, ASpotLampLightsAPoolUnderItAndNothingOutsideItsConeOrRange) {
    const Rgb unlit = Draw().At(kWidth / 2, kHeight / 2);
    EXPECT_TRUE(Near(unlit, {15, 15, 15}, 3)) << "floor 0.6 under ambient 0.1 only";

    engine::Light* lamp = AddLamp("Lamp", {0, 3, 10}, 10, 40, 0);
    Picture p = Draw();
    EXPECT_EQ(render->lastFrame().lights, 1);
    const Rgb pool = p.At(kWidth / 2, kHeight / 2);
    EXPECT_GT(Brightness(pool), Brightness(unlit) + 150) << "straight under the lamp";
    // 3 m up with a 40 degree cone: the pool's edge is about 1.1 m out; 4 m out stays dark.
    // With a 60 degree view 8 m above the floor, 4 m is 4 / (8 tan 30) of half the height: 104 px.
    EXPECT_TRUE(Near(p.At(kWidth / 2, kHeight / 2 - 104), unlit, 3)) << "outside the cone";

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case dark[] = {
        {"switched off", [&] { lamp->enabled = false; }},
        {"its object hidden", [&] { lamp->gameObject().SetActive(false); }},
        {"too short to reach the floor", [&] { lamp->range = 2.9f; }},
        {"no intensity", [&] { lamp->intensity = 0; }},
    };
    for (const Case& c : dark) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_TRUE(Near(Draw().At(kWidth / 2, kHeight / 2), unlit, 3));
        lamp->enabled = true;
        lamp->gameObject().SetActive(true);
        lamp->range = 10;
        lamp->intensity = 2;
        EXPECT_GT(Brightness(Draw().At(kWidth / 2, kHeight / 2)), Brightness(unlit) + 150) << "back on";
    }
}

TEST_F(LampRenderTest, ALampAimedAwayFromABigSurfacesMiddleStillLightsWhereItsConeLands) {
    // Each draw is given only the lamps that can reach it; a lamp low over the floor's side, aimed
    // along it and away from its middle, must still count as reaching the floor.
    const Rgb unlit = Draw().At(kWidth / 2, kHeight / 2);
    engine::Light* lamp = AddLamp("Skimmer", {3, 0.5f, 10}, 10, 40, 0);
    lamp->transform().localRotation = engine::Quaternion::Euler(0, 90, 0);  // along +x
    Picture p = Draw();
    // 6 m out along x, where the cone has reached the floor: 26 px a metre at this height.
    const int lit = std::max(Brightness(p.At(kWidth / 2 + 156, kHeight / 2)),
                             Brightness(p.At(kWidth / 2 - 156, kHeight / 2)));
    EXPECT_GT(lit, Brightness(unlit) + 60);
}

TEST_F(LampRenderTest, MoreLampsThanTheShaderHoldsKeepTheHighestPriorityFirstThenTheNearest) {
    // Lamps nearer the view than mine that shine up, away from the floor: they take slots and
    // light nothing.
    for (int i = 0; i < engine::RenderSystem::kMaxLights + 2; ++i)
        AddLamp("Near" + std::to_string(i), {-3.0f + static_cast<float>(i), 1, 12}, 5, 30, 0)
            ->transform()
            .localRotation = engine::Quaternion::Euler(-90, 0, 0);
    engine::Light* mine = AddLamp("Mine", {0, 3, 10}, 10, 40, 0);
    const Rgb unlit{15, 15, 15};
    Picture p = Draw();
    EXPECT_EQ(render->lastFrame().lights, engine::RenderSystem::kMaxLights);
    EXPECT_TRUE(Near(p.At(kWidth / 2, kHeight / 2), unlit, 3)) << "the nearer lamps took every slot";

    mine->priority = 1;
    p = Draw();
    EXPECT_EQ(render->lastFrame().lights, engine::RenderSystem::kMaxLights);
    EXPECT_GT(Brightness(p.At(kWidth / 2, kHeight / 2)), Brightness(unlit) + 150)
        << "a higher priority wins a slot from nearer lamps";
}

// A flat grid of `cells` x `cells` squares facing up: more vertices than a batch takes.
std::shared_ptr<engine::Mesh> Grid(float size, int cells) {
    auto mesh = std::make_shared<engine::Mesh>("Grid");
    const float step = size / static_cast<float>(cells), half = size * 0.5f;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            mesh->vertices.push_back(
                {static_cast<float>(x) * step - half, 0, static_cast<float>(z) * step - half});
            mesh->normals.push_back(Vector3::up());
        }
    const auto row = static_cast<std::uint32_t>(cells + 1);
    for (std::uint32_t z = 0; z < static_cast<std::uint32_t>(cells); ++z)
        for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(cells); ++x) {
            const std::uint32_t a = z * row + x, b = a + 1, c = a + row, d = c + 1;
            for (std::uint32_t k : {a, c, d, a, d, b}) mesh->indices.push_back(k);
        }
    return mesh;
}

// Many small meshes go to the driver in a few draws, moved into world space on the CPU: the picture
// must be the one drawing each on its own gives, whatever mix of shaders, lamps, colours, scales,
// mirrored transforms, big meshes and see-through surfaces the frame holds.
TEST_F(SceneRenderTest, BatchedDrawsPaintThePictureSingleDrawsPaint) {
    AddCamera("Eye", {0, 3, -2}, Vector3(0, -0.3f, 1).normalized());
    auto* lamp = engine::GameObject::Create("Lamp")->AddComponent<engine::Light>();
    lamp->transform().localPosition = {2, 3, 12};
    lamp->range = 12;
    lamp->intensity = 2;
    lamp->color = Color(1, 0.8f, 0.5f);
    for (int i = 0; i < 24; ++i) {
        const float x = static_cast<float>(i % 6) * 2.2f - 5.5f, z = 6 + static_cast<float>(i / 6) * 4;
        const char* shader = i % 5 == 0 ? "Unlit" : i % 7 == 0 ? "Emissive" : "Lit";
        engine::MeshRenderer* box =
            AddBox("Box" + std::to_string(i), {x, 0.6f, z}, {1, 1.2f, 1.5f}, shader,
                   Color(0.2f + 0.03f * static_cast<float>(i), 0.5f, 0.9f - 0.02f * static_cast<float>(i)));
        box->transform().localRotation = engine::Quaternion::Euler(0, 17.0f * static_cast<float>(i), 0);
        if (i % 4 == 1) box->transform().localScale = {-1, 1.3f, 1};  // mirrored: winding inside out
    }
    AddBox("Glass", {0, 1, 7}, {3, 1.5f, 0.2f}, "Lit", Color(0.2f, 0.9f, 0.3f, 0.5f));
    engine::MeshRenderer* floor = AddBox("Floor", {0, 0, 15}, {1, 1, 1}, "Lit", Color(0.5f, 0.5f, 0.5f));
    floor->mesh = Grid(30, 40);  // 1,681 vertices
    engine::MeshRenderer* big = AddBox("Big", {4, 0.5f, 20}, {1, 1, 1}, "Lit", Color(0.8f, 0.3f, 0.3f));
    big->mesh = Grid(3, 60);  // 3,721 vertices: drawn from its own buffers
    big->transform().localRotation = engine::Quaternion::Euler(-90, 0, 0);

    render->SetBatching(false);
    const Picture single = Draw();
    const auto singleStats = render->lastFrame();
    render->SetBatching(true);
    const Picture batched = Draw();
    const auto batchedStats = render->lastFrame();

    EXPECT_EQ(batchedStats.drawn, singleStats.drawn);
    EXPECT_EQ(batchedStats.triangles, singleStats.triangles);
    EXPECT_LT(batchedStats.drawCalls * 2, singleStats.drawCalls) << "batches of small meshes";
    // Corners moved on the CPU may round a hair differently: an edge pixel here and there.
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (!Near(batched.At(x, y), single.At(x, y), 2)) ++differing;
    EXPECT_LE(differing, kWidth * kHeight / 500) << differing << " pixels differ";
}

// Scenery merged into a few meshes paints the picture its parts did, in fewer draws: lit, emissive
// and unlit parts, turned, scaled and under a moved and turned root, with see-through glass and a
// mirrored part left as they were.
TEST_F(SceneRenderTest, MergedSceneryPaintsThePictureItsPartsDid) {
    engine::RenderSettings::Current().sunDirection = Vector3(0.3f, -1, 0.5f).normalized();
    AddCamera("Eye", {0, 2, 0}, Vector3(0.1f, -0.1f, 1).normalized());
    engine::GameObject* root = engine::GameObject::Create("Segment");
    root->transform().localPosition = {1, 0, 6};
    root->transform().localRotation = engine::Quaternion::Euler(0, -12, 0);
    for (int i = 0; i < 24; ++i) {
        const float side = i % 2 ? 1.0f : -1.0f;
        const char* shader = i % 5 == 0 ? "Unlit" : i % 7 == 0 ? "Emissive" : "Lit";
        engine::MeshRenderer* part =
            AddBox("Part" + std::to_string(i),
                   {side * (2.0f + 0.3f * static_cast<float>(i % 3)), 0.6f, 3.0f * static_cast<float>(i / 2)},
                   {0.8f, 1.2f, 1.5f}, shader, Color(0.3f + 0.02f * static_cast<float>(i), 0.6f, 0.4f));
        part->transform().SetParent(&root->transform(), false);
        part->transform().localRotation = engine::Quaternion::Euler(0, 23.0f * static_cast<float>(i), 0);
        if (i % 3 == 0) part->transform().localScale = {1.5f, 0.7f, 1};
        if (i == 9) part->transform().localScale = {-1, 1, 1};  // mirrored: stays alone
    }
    AddBox("Glass", {0, 1, 9}, {3, 1.5f, 0.2f}, "Lit", Color(0.2f, 0.9f, 0.3f, 0.5f))
        ->transform()
        .SetParent(&root->transform(), false);

    const Picture parts = Draw();
    const auto partStats = render->lastFrame();
    EXPECT_EQ(engine::StaticBatching::Combine(*root, 50), 23);
    const Picture merged = Draw();
    EXPECT_LT(render->lastFrame().drawn, partStats.drawn / 2);
    EXPECT_EQ(render->lastFrame().triangles, partStats.triangles);
    // Corners moved on the CPU may round a hair differently: an edge pixel here and there.
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (!Near(merged.At(x, y), parts.At(x, y), 2)) ++differing;
    EXPECT_LE(differing, kWidth * kHeight / 500) << differing << " pixels differ";
}

// Closed solids lose their back faces; nothing else does, and a mirrored solid keeps its front.
TEST_F(SceneRenderTest, OnlyTheHiddenBackFacesOfClosedSolidsAreLeftOut) {
    AddCamera("Eye", {0, 1, 0}, Vector3::forward());
    AddBox("Closed", {-2, 1, 10}, {2, 2, 2}, "Unlit", Color::red());
    AddBox("Mirrored", {2, 1, 10}, {2, 2, 2}, "Unlit", Color::green())->transform().localScale = {-1, 1, 1};
    // A roof seen from below: one-sided geometry, never culled.
    engine::MeshRenderer* roof = AddBox("Roof", {0, 4, 10}, {1, 1, 1}, "Unlit", Color::blue());
    roof->mesh = Grid(3, 2);
    for (bool batching : {true, false}) {
        render->SetBatching(batching);
        const Picture p = Draw();
        EXPECT_TRUE(Near(p.At(kWidth / 2 - 48, kHeight / 2), {255, 0, 0}, 1)) << batching;
        EXPECT_TRUE(Near(p.At(kWidth / 2 + 48, kHeight / 2), {0, 255, 0}, 1)) << batching;
        EXPECT_TRUE(Near(p.At(kWidth / 2, 60), {0, 0, 255}, 1)) << batching;
    }
}

}  // namespace
}  // namespace rendertest
