#include "content/race/RaceScene.h"
#include "content/Hash.h"

#include <cstdint>
#include <memory>
#include <string>

#include "content/Shapes.h"
#include "content/race/FollowCar.h"
#include "content/race/Layers.h"
#include "content/race/MapLayout.h"
#include "content/race/RaceScreens.h"
#include "content/race/Volume.h"
#include "engine/core/GameObject.h"
#include "engine/core/Light.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/RenderSettings.h"
#include "engine/core/StaticBatching.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/GamePlay.h"
#include "game/core/Tags.h"
#include "game/vehicle/SoundManager.h"
#include "game/world/AddTime.h"
#include "game/world/FloatingOrigin.h"
#include "game/world/PoolW.h"
#include "game/world/RoadSetting.h"
#include "game/world/SpawnCar.h"
#include "game/world/SpawnParent.h"
#include "game/world/SpawnTime.h"
#include "game/world/TriggerHideCar.h"
#include "game/world/TriggerNextRoad.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float kSpawnAhead = 100;  // the spawner row rides this far ahead of the car
constexpr float kHideBehind = -30;  // the hide trigger rides this far behind
constexpr int kStartLane = 2;       // the car starts in lane Three
constexpr float kPostSpacing = 6;   // metres between the barrier posts

// A trigger volume standing on the road at `at`, its box raised by half its height: objects placed
// at the volume's own position (a spawner's cars) then stand on the road too.
GameObject* Volume(GameObject& parent, const char* name, const Vector3& at, const Vector3& size) {
    GameObject* volume = AddVolume(parent, name, at, size);
    volume->GetComponent<engine::BoxCollider>()->center = {0, size.y * 0.5f, 0};
    return volume;
}

// A tower's lit windows as one mesh (one draw): rows of panes on the face toward the road (`roadSide`
// -1: the face at -x) and on the face the driver sees ahead (-z), each lit or dark by the hash of
// `seed`, in warm and cool whites. Only lit panes are built; the tower's own wall shows between.
std::shared_ptr<engine::Mesh> WindowsMesh(const Vector3& tower, float roadSide, int seed) {
    auto mesh = std::make_shared<engine::Mesh>("Windows");
    const Vector3 h = tower * 0.5f;
    auto pane = [&](const Vector3& centre, const Vector3& across, const Vector3& normal, const Color& c) {
        const Vector3 up{0, 0.8f, 0};
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        for (const Vector3& corner :
             {centre - across - up, centre + across - up, centre + across + up, centre - across + up}) {
            mesh->vertices.push_back(corner);
            mesh->normals.push_back(normal);
            mesh->uv.push_back({0, 0});
            mesh->colors.push_back(c);
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->indices.push_back(base + i);
    };
    const Color warm = Color::FromBytes(255, 210, 130), cool = Color::FromBytes(200, 220, 255);
    const int rows = static_cast<int>((tower.y - 4.0f) / 3.2f);
    for (int face = 0; face < 2; ++face) {
        const float width = face == 0 ? tower.z : tower.x;
        const int columns = static_cast<int>(width / 2.4f);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const float lit = Hash01(seed * 131 + face * 37 + r, c);
                if (lit < 0.45f) continue;
                const float y = -h.y + 3.5f + 3.2f * static_cast<float>(r);
                const float along = -width * 0.5f + 2.4f * (static_cast<float>(c) + 0.5f);
                const Color colour = lit > 0.85f ? cool : warm;
                if (face == 0)
                    pane({roadSide * (h.x + 0.05f), y, along}, {0, 0, 0.55f}, {roadSide, 0, 0}, colour);
                else
                    pane({along, y, -h.z - 0.05f}, {0.55f, 0, 0}, {0, 0, -1}, colour);
            }
    }
    return mesh;
}

void AddScenery(GameObject& segment, const MapLayout& layout, int mapId, int index) {
    const float len = layout.segmentLength;
    const float edge = layout.wallX + 3.0f;
    if (mapId == 0) {  // trees and hedges along a green verge
        auto leaf = PaintMaterial("Leaves", Color::FromBytes(46, 110, 48));
        auto trunk = PaintMaterial("Trunk", Color::FromBytes(92, 64, 40));
        for (int k = 0; k < 8; ++k) {
            float side = k % 2 ? 1.0f : -1.0f;
            float z = -len * 0.5f + len * (static_cast<float>(k) + Hash01(index, k)) / 8.0f;
            float x = side * (edge + 4.0f + 10.0f * Hash01(k, index));
            float h = 4.0f + 4.0f * Hash01(index * 7, k);
            AddPart(segment, "Trunk", BoxMesh({0.4f, h * 0.4f, 0.4f}), trunk, {x, h * 0.2f, z});
            AddPart(segment, "Crown", WedgeMesh({2.6f, h * 0.7f, 2.6f}, 0.9f, 0.9f), leaf, {x, h * 0.75f, z});
        }
    } else if (mapId == 1) {  // cacti, rocks and a far mesa
        auto cactus = PaintMaterial("Cactus", Color::FromBytes(70, 120, 60));
        auto rock = PaintMaterial("Rock", Color::FromBytes(150, 96, 62));
        for (int k = 0; k < 6; ++k) {
            float side = k % 2 ? 1.0f : -1.0f;
            float z = -len * 0.5f + len * (static_cast<float>(k) + Hash01(index, k)) / 6.0f;
            float x = side * (edge + 3.0f + 16.0f * Hash01(k, index));
            if (Hash01(index, k * 3) > 0.5f)
                AddPart(segment, "Cactus", BoxMesh({0.5f, 3.2f, 0.5f}), cactus, {x, 1.6f, z});
            else
                AddPart(segment, "Rock", WedgeMesh({3.0f, 1.6f, 2.4f}, 0.8f, 0.6f), rock, {x, 0.8f, z});
        }
        float side = index % 2 ? 1.0f : -1.0f;
        AddPart(segment, "Mesa", WedgeMesh({30.0f, 22.0f, 60.0f}, 8.0f, 8.0f), rock,
                {side * 110.0f, 11.0f, 0});
    } else {  // towers and street lamps in the night
        auto tower = PaintMaterial("Tower", Color::FromBytes(46, 50, 62));
        auto window = GlowMaterial("Windows", Color::white());
        auto lamp = GlowMaterial("StreetLamp", Color::FromBytes(255, 200, 120));
        auto pole = PaintMaterial("Pole", Color::FromBytes(70, 72, 80));
        for (int k = 0; k < 4; ++k) {
            float side = k % 2 ? 1.0f : -1.0f;
            float z = -len * 0.5f + len * (static_cast<float>(k) + 0.5f) / 4.0f;
            float h = 18.0f + 40.0f * Hash01(index, k);
            float x = side * (edge + 12.0f);
            AddPart(segment, "Tower", BoxMesh({14.0f, h, 16.0f}), tower, {x, h * 0.5f, z});
            AddPart(segment, "Windows", WindowsMesh({14.0f, h, 16.0f}, -side, index * 4 + k), window,
                    {x, h * 0.5f, z});
            AddPart(segment, "Pole", BoxMesh({0.2f, 7.0f, 0.2f}), pole,
                    {side * (layout.wallX + 0.8f), 3.5f, z});
            AddPart(segment, "Arm", BoxMesh({2.4f, 0.12f, 0.16f}), pole,
                    {side * (layout.wallX - 0.4f), 7.05f, z});
            AddPart(segment, "Lamp", BoxMesh({1.0f, 0.22f, 0.5f}), lamp,
                    {side * (layout.wallX - 1.3f), 6.95f, z});
            // Each lamp pools its light on the outer lane below it.
            GameObject* pool = AddNode(segment, "LampLight", {side * (layout.wallX - 1.4f), 6.8f, z});
            pool->transform().SetLocalEulerAngles({90, 0, 0});
            auto* light = pool->AddComponent<engine::Light>();
            light->color = Color::FromBytes(255, 196, 130);
            light->intensity = 6.0f;
            light->range = 18;
            light->spotAngle = 140;
            light->innerFraction = 0.4f;
        }
    }
}

// One mesh of `count` boxes of `size`, `spacing` apart along z and centred on the origin: a row of
// posts that costs one draw call.
std::shared_ptr<engine::Mesh> RowMesh(const Vector3& size, float spacing, int count) {
    auto row = std::make_shared<engine::Mesh>("Row");
    const auto box = BoxMesh(size);
    for (int i = 0; i < count; ++i) {
        const float z = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * spacing;
        const auto base = static_cast<std::uint32_t>(row->vertices.size());
        for (const Vector3& v : box->vertices) row->vertices.push_back({v.x, v.y, v.z + z});
        row->normals.insert(row->normals.end(), box->normals.begin(), box->normals.end());
        row->uv.insert(row->uv.end(), box->uv.begin(), box->uv.end());
        for (std::uint32_t k : box->indices) row->indices.push_back(base + k);
    }
    return row;
}

GameObject* Segment(GameObject& road, const MapLayout& layout, int mapId, int index) {
    const float len = layout.segmentLength;
    std::string name = "Road" + std::to_string(index);
    GameObject* segment = AddNode(road, name.c_str(), {0, 0, (static_cast<float>(index) - 1.0f) * len});
    const float width = layout.wallX * 2.0f;
    // The ground is two verges reaching 200 m out from the asphalt's edges, not one slab under it:
    // under the road it could never be seen, yet a software renderer paid for every pixel of it there.
    const float asphaltHalf = width * 0.5f + 0.5f, verge = 200.0f - asphaltHalf;
    auto ground = PaintMaterial("Ground", layout.groundColor);
    for (float side : {-1.0f, 1.0f})
        AddPart(*segment, "Ground", BoxMesh({verge, 0.1f, len}), ground,
                {side * (asphaltHalf + verge * 0.5f), -0.12f, 0});
    AddPart(*segment, "Asphalt", BoxMesh({asphaltHalf * 2.0f, 0.1f, len}),
            PaintMaterial("Asphalt", layout.roadColor), {0, -0.05f, 0});

    // Dashed lane lines between lanes, solid lines at the edges: the dashes are what sell the speed.
    auto paint = PaintMaterial("LinePaint", Color::FromBytes(235, 235, 225));
    auto dash = BoxMesh({0.15f, 0.02f, 3.0f});
    for (int lane = 0; lane < 3; ++lane) {
        float x =
            (layout.laneX[static_cast<size_t>(lane)] + layout.laneX[static_cast<size_t>(lane) + 1]) * 0.5f;
        for (float z = -len * 0.5f + 2.0f; z < len * 0.5f; z += 9.0f)
            AddPart(*segment, "Dash", dash, paint, {x, 0.01f, z})->layer = kLayerDetail;
    }
    for (float side : {-1.0f, 1.0f})
        AddPart(*segment, "EdgeLine", BoxMesh({0.2f, 0.02f, len}), paint,
                {side * (width * 0.5f - 0.4f), 0.01f, 0});

    // The walls stop the car; their tag is what the car's contact rule reads.
    auto barrier = PaintMaterial("Barrier", Color::FromBytes(190, 190, 196));
    for (float side : {-1.0f, 1.0f}) {
        GameObject* wall = AddPart(*segment, side < 0 ? "WallL" : "WallR", BoxMesh({0.6f, 1.0f, len}),
                                   barrier, {side * (layout.wallX + 0.3f), 0.5f, 0});
        wall->tag = kTagWall;
        wall->AddComponent<engine::BoxCollider>()->size = {0.6f, 1.0f, len};
    }
    // Posts along the barriers every 6 m, with a reflector facing the road: the flicker of them
    // going by is much of what makes speed show, by day and, the reflectors glowing, by night.
    const int posts = static_cast<int>(len / kPostSpacing);
    auto postRow = RowMesh({0.22f, 1.35f, 0.22f}, kPostSpacing, posts);
    auto reflectorRow = RowMesh({0.04f, 0.14f, 0.18f}, kPostSpacing, posts);
    auto post = PaintMaterial("BarrierPost", Color::FromBytes(40, 42, 48));
    auto reflector = GlowMaterial("Reflector", Color::FromBytes(255, 176, 40));
    for (float side : {-1.0f, 1.0f}) {
        AddPart(*segment, "Posts", postRow, post, {side * (layout.wallX + 0.3f), 0.675f, 0})
            ->GetComponent<engine::MeshRenderer>()
            ->castShadow = false;
        GameObject* reflectors = AddPart(*segment, "Reflectors", reflectorRow, reflector,
                                         {side * (layout.wallX + 0.17f), 1.18f, 0});
        reflectors->GetComponent<engine::MeshRenderer>()->castShadow = false;
        reflectors->layer = kLayerDetail;
    }
    Volume(*segment, "NextRoad", {0, 0, 0}, {width, 2.0f, 1.0f})->AddComponent<TriggerNextRoad>();
    AddScenery(*segment, layout, mapId, index);
    // The segment's scenery never moves within it: merged into a few meshes, it is drawn in a few
    // calls from buffers made once, where part by part it was moved and sent again every frame.
    // Lit pieces by halves of the segment, or by the street lamps' spacing where they light it
    // (more lamps reaching a piece cost every one of its pixels).
    engine::StaticBatching::Combine(*segment, len * (layout.streetLights ? 0.25f : 0.5f));
    return segment;
}

std::shared_ptr<engine::Template> TimePickupTemplate() {
    return std::make_shared<engine::Template>("AddTime", [](GameObject& root) {
        root.tag = kTagAddTime;
        root.layer = kLayerTriggers;
        auto glow = GlowMaterial("TimeGate", Color::FromBytes(80, 230, 120));
        AddPart(root, "Ring", BoxMesh({3.0f, 0.2f, 3.0f}), glow, {0, 0.05f, 0});
        AddPart(root, "Post", BoxMesh({0.2f, 2.4f, 0.2f}), glow, {-1.5f, 1.2f, 0});
        AddPart(root, "Post", BoxMesh({0.2f, 2.4f, 0.2f}), glow, {1.5f, 1.2f, 0});
        auto* box = root.AddComponent<engine::BoxCollider>();
        box->center = {0, 1.0f, 0};
        box->size = {3.0f, 2.0f, 3.0f};
        box->isTrigger = true;
        root.AddComponent<AddTime>();
    });
}

}  // namespace

// ---- One fixed step of a race -------------------------------------------------------------------
//
// The engine calls FixedUpdate on live behaviours in the order they were created (added to their
// objects), for the life of the process; enabling or activating one later does not move it
// (engine/core/Engine.cpp). A race's order is therefore the order BuildRaceScene creates the scene,
// then what GamePlay's set-up creates before the first frame (the car, the traffic pool, the police
// car). Of all these, only the following step, in this order:
//
//   1. FloatingOrigin  moves the whole scene back once the car is past 2048 m, before anything in
//                      the step reads a position.
//   2. FollowCar       puts the hide trigger 30 m behind the car.
//   3. GamePlay        GameMgr::GameUpdate: speed and high-speed time, the near-miss volume, boost
//                      fuel, view 2's mount, the spawner row 100 m ahead and its spawn attempts, the
//                      distance, the Timer mode's clock, the camera glide; then the police activation.
//   4. InputSystem     the car's Move, with the controls the latest frame's Update left: the car moves.
//   5. CarAI           each active traffic car, in pool order (two per template, in template order);
//                      a car that step 3 placed moves in this same step.
//   6. PoliceCar       chases or paces the car where its Move left it.
//   Anything created later (the headless runner's autopilot, a test's probe) comes after these.
//
// Then the one physics pass (engine/physics/PhysicsWorld.h): non-kinematic bodies advance, poses are
// copied, contacts found, the car is pushed out of walls and traffic, and the callbacks go out:
// exits, then enters, then stays, pair by pair. They are the road triggers, the spawn volumes'
// occupancy, the hide trigger, the near miss (on exit), the front crash volume (on enter), the contact
// effects, the time pickup, the traffic's own volumes, and the car's contact rule (crash, scrape).
//
// What relies on this order:
// - Steps 2 and 3 read the car as it stood before its Move, so the hide trigger, the spawner row, the
//   distance and the police placement trail the car by one step's travel, and the near-miss rule in
//   this step's callbacks reads the speed from before this step's Move. The design leaves GameUpdate
//   and the Move unordered; this is the order we keep.
// - A crash found in the callbacks takes effect in the next step: that Move drives the car crashed.
// - The traffic rays (step 5, every 0.2 s) and the police lane scans (step 6) see the car after its
//   move, and see every traffic car that stepped before them at its new place.
// - The countdown (a timed routine, after the steps of a frame) starts the run from the next frame's
//   steps on; the autopilot decides in Update after InputSystem has sampled, so its choice reaches
//   the car through the next frame.
// Pinned by tests/game/race/StepOrderTests.cpp.

void BuildRaceScene(int mapId) {
    const MapLayout& layout = LayoutOf(mapId);
    // Volumes only ever care about bodies (cars, the police, the pickup's own volume meeting a car):
    // two volumes overlapping is no event, and skipping those pairs halves the physics pass.
    if (engine::PhysicsWorld* world = engine::PhysicsWorld::Instance)
        world->IgnoreLayerCollision(kLayerTriggers, kLayerTriggers);

    // The map's sky, fog and sun.
    engine::RenderSettings& look = engine::RenderSettings::Current();
    look.skyColor = layout.skyColor;
    look.fogColor = layout.fogColor;
    look.fogStart = layout.fogStart;
    look.fogEnd = layout.fogEnd;
    look.sunColor = layout.sunColor;
    look.sunIntensity = layout.sunIntensity;
    look.ambient = engine::Color(0.25f + 0.15f * layout.sunIntensity, 0.27f + 0.15f * layout.sunIntensity,
                                 0.32f + 0.12f * layout.sunIntensity);
    look.sunDirection =
        mapId == 1 ? engine::Vector3(-0.8f, -0.35f, 0.5f) : engine::Vector3(0.3f, -1.0f, 0.45f);
    const float startX = layout.laneX[kStartLane];

    // First of the scene's behaviours, so the world moves back at the start of a fixed step, before
    // anything in that step reads a position.
    GameObject::Create("FloatingOrigin")->AddComponent<FloatingOrigin>()->stepMeters = layout.segmentLength;

    // The road loop.
    GameObject* road = GameObject::Create("Road");
    auto* roadSetting = road->AddComponent<RoadSetting>();
    for (int i = 0; i < layout.segmentCount; ++i)
        roadSetting->roads.push_back(Segment(*road, layout, mapId, i));
    roadSetting->roadWay.assign(layout.laneX.begin(), layout.laneX.end());
    roadSetting->distance = layout.loopDistance();
    roadSetting->b = false;

    // The spawner row (carried 100 ahead by the race controller) and the time pickups riding with it.
    GameObject* row = GameObject::Create("SpawnParent");
    row->transform().localPosition = {startX, 0, kSpawnAhead};
    for (int lane = 0; lane < 4; ++lane) {
        std::string name = "Spawn" + std::to_string(lane);
        GameObject* spawner =
            Volume(*row, name.c_str(), {layout.laneX[static_cast<size_t>(lane)] - startX, 0, 0},
                   {2.6f, 2.0f, 14.0f});
        spawner->AddComponent<SpawnCar>()->way = static_cast<Way>(lane);
    }
    auto* spawnParent = row->AddComponent<SpawnParent>();
    GameObject* timeSpawner = AddNode(*row, "SpawnTime", {0, 0, 0});
    auto* spawnTime = timeSpawner->AddComponent<SpawnTime>();
    spawnTime->addTime = TimePickupTemplate();
    spawnTime->SetEnabled(false);  // enables itself in the Timer mode

    // Passed traffic goes back to the pool here.
    GameObject* hide = Volume(*GameObject::Create("HideTrigger"), "Volume", {0, 0, 0},
                              {layout.wallX * 2.0f + 6.0f, 4.0f, 4.0f});
    hide->AddComponent<TriggerHideCar>();
    hide->transform().parent()->gameObject().AddComponent<FollowCar>()->offsetZ = kHideBehind;

    // Lane markers the police car scans from; the police car carries them along.
    GameObject* policeLanes = GameObject::Create("PoliceLanes");
    std::vector<engine::Transform*> markers;
    for (int lane = 0; lane < 4; ++lane) {
        std::string name = "Lane" + std::to_string(lane);
        markers.push_back(
            &AddNode(*policeLanes, name.c_str(), {layout.laneX[static_cast<size_t>(lane)], 0.8f, 0})
                 ->transform());
    }

    // The race controller, at the start of lane Three; view 2's mount is the scene's own.
    GameObject* mount = GameObject::Create("CameraFollow3");
    mount->transform().localPosition = {startX, 7.0f, -8.05f};
    // Pitched so the horizon runs below the rear mirror's strip at the top of the picture.
    mount->transform().SetLocalEulerAngles({19, 0, 0});
    GameObject* play = GameObject::Create("GamePlay");
    play->transform().localPosition = {startX, 0, 0};
    auto* gamePlay = play->AddComponent<GamePlay>();
    gamePlay->spawnParent = spawnParent;
    gamePlay->CameraFollow3 = &mount->transform();
    gamePlay->roads = &policeLanes->transform();
    gamePlay->roadWay = markers;

    GameObject::Create("TrafficPool")->AddComponent<PoolW>();
    GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    BuildRaceScreens();
}

}  // namespace content
