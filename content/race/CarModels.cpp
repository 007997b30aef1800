#include "content/race/CarModels.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "content/Shapes.h"
#include "content/race/CameraFeel.h"
#include "content/race/CrashShow.h"
#include "content/race/Layers.h"
#include "content/race/NightLamps.h"
#include "content/race/Volume.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assert.h"
#include "engine/core/Camera.h"
#include "engine/core/Light.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameData.h"
#include "game/core/PlayShare.h"
#include "game/core/Tags.h"
#include "game/vehicle/LineCarAudio.h"
#include "game/vehicle/LineCarControl.h"
#include "game/world/TriggerScore.h"
#include "game/world/TriggerStar.h"
#include "game/world/TriggerStarFont.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

// Factory paints, one per car id: what a fresh install shows before the player repaints.
const Color kFactoryPaint[] = {
    Color::FromBytes(214, 40, 40),  Color::FromBytes(245, 245, 245), Color::FromBytes(30, 90, 200),
    Color::FromBytes(250, 190, 20), Color::FromBytes(20, 20, 24),    Color::FromBytes(40, 160, 80),
    Color::FromBytes(255, 120, 0),  Color::FromBytes(120, 40, 160),  Color::FromBytes(150, 155, 160),
    Color::FromBytes(0, 170, 190),  Color::FromBytes(180, 20, 60)};
static_assert(std::size(kFactoryPaint) == GameData::kCarCount, "one factory paint per car id");

// Proportions per car id (width and length also size the collider and the volumes the race relies
// on): hatchbacks (0, 1), saloons (2, 3), sports cars (4, 7, 8), a van-like
// people carrier (5), supercars (9, 10); the motorbike (6) is built apart. Lengths in units.
enum class Kind { Hatch, Saloon, Sports, Carrier, Super, Moto };
struct Shape {
    Kind kind;
    float width, height, length;  // the lower body; `height` runs from the sills to the beltline
    float cabinLength, cabinHeight;
    float cabinZ;               // centre of the cabin's base along the car
    float rakeFront, rakeBack;  // how far the roof is pulled in from the cabin's base, front and back
    float wheelRadius;
    bool spoiler;  // the dearer cars carry a rear wing
};
const Shape kShapes[] = {
    {Kind::Hatch, 1.70f, 0.55f, 3.9f, 2.2f, 0.62f, -0.45f, 0.60f, 0.15f, 0.31f, false},
    {Kind::Hatch, 1.75f, 0.55f, 4.1f, 2.3f, 0.60f, -0.45f, 0.62f, 0.20f, 0.32f, false},
    {Kind::Saloon, 1.80f, 0.52f, 4.3f, 2.0f, 0.56f, -0.20f, 0.60f, 0.45f, 0.33f, false},
    {Kind::Saloon, 1.82f, 0.50f, 4.4f, 2.0f, 0.53f, -0.20f, 0.62f, 0.50f, 0.34f, true},
    {Kind::Sports, 1.85f, 0.45f, 4.5f, 1.7f, 0.47f, -0.35f, 0.62f, 0.55f, 0.34f, true},
    {Kind::Carrier, 1.86f, 0.60f, 4.5f, 3.3f, 0.82f, 0.05f, 0.85f, 0.08f, 0.34f, false},
    {Kind::Moto, 0.70f, 0.55f, 2.1f, 0.0f, 0.00f, 0.0f, 0.0f, 0.0f, 0.33f, false},
    {Kind::Sports, 1.90f, 0.43f, 4.6f, 1.7f, 0.45f, -0.35f, 0.65f, 0.60f, 0.35f, true},
    {Kind::Sports, 1.92f, 0.42f, 4.6f, 1.8f, 0.43f, -0.40f, 0.68f, 0.70f, 0.35f, true},
    {Kind::Super, 1.95f, 0.44f, 4.7f, 1.6f, 0.41f, -0.20f, 0.70f, 0.65f, 0.34f, true},
    {Kind::Super, 1.98f, 0.42f, 4.8f, 1.5f, 0.39f, -0.20f, 0.72f, 0.60f, 0.34f, true},
};
static_assert(std::size(kShapes) == GameData::kCarCount, "one shape per car id");

// The materials every car shares apart from its paint.
struct Palette {
    std::shared_ptr<engine::Material> paint, glass, sideGlass, tyre, trim, interior, dial, lamp, lens, tail;
};

// A thin bar between two points (pillars, arms, posts): a box stretched along a, b and turned to
// match, in `parent`'s frame. Only for decoration: the bar is a rotated part.
void AddBar(GameObject& parent, const char* name, const Vector3& a, const Vector3& b, float thick,
            const std::shared_ptr<engine::Material>& material) {
    const Vector3 d = b - a;
    GameObject* bar = AddPart(parent, name, BoxMesh({thick, thick, d.magnitude()}), material, (a + b) * 0.5f);
    bar->transform().localRotation = engine::Quaternion::LookRotation(d.normalized(), Vector3::up());
}

// A needle that turns about its own end: the mesh runs up from the part's origin.
std::shared_ptr<engine::Mesh> NeedleMesh(float length) {
    auto mesh = BoxMesh({0.008f, length, 0.004f});
    for (Vector3& v : mesh->vertices) v.y += length * 0.5f;
    return mesh;
}

std::shared_ptr<engine::Template> SparkTemplate() {
    static std::weak_ptr<engine::Template> cached;
    if (auto t = cached.lock()) return t;
    auto t = std::make_shared<engine::Template>("Spark", [](GameObject& root) {
        // A spray of sparks where the sides rub: thin hot streaks fanning back, up and out from the
        // contact point, left behind by the car's speed. Symmetric, so one template serves both
        // sides; one mesh, so it costs one draw.
        auto spark = GlowMaterial("Spark", Color::FromBytes(255, 222, 130));
        auto spray = std::make_shared<engine::Mesh>("SparkSpray");
        auto tri = [&spray](const Vector3& a, const Vector3& b, const Vector3& c) {
            for (const Vector3& v : {a, b, c}) {
                spray->indices.push_back(static_cast<std::uint32_t>(spray->vertices.size()));
                spray->vertices.push_back(v);
                spray->normals.push_back(Vector3::up());
                spray->uv.push_back({0, 0});
            }
        };
        // (yaw, pitch up, length) of each streak: two crossed slivers, wide at the contact point, where
        // they meet in a hot knot, and running out to a point behind it.
        constexpr float kStreaks[][3] = {{0, 8, 1.1f},    {14, 22, 0.8f}, {-14, 18, 0.9f}, {26, 6, 0.6f},
                                         {-26, 10, 0.7f}, {8, 36, 0.55f}, {-8, 30, 0.6f}};
        for (const auto& st : kStreaks) {
            const engine::Quaternion turn = engine::Quaternion::Euler(-st[1], 180 + st[0], 0);
            for (const Vector3& across : {Vector3{0.022f, 0, 0}, Vector3{0, 0.022f, 0}})
                tri(turn * (Vector3{0, 0, 0.04f} - across), turn * (Vector3{0, 0, 0.04f} + across),
                    turn * Vector3{0, 0, 0.04f + st[2]});
        }
        AddPart(root, "Flash", spray, spark, {0, 0, 0})->GetComponent<engine::MeshRenderer>()->castShadow =
            false;
    });
    cached = t;
    return t;
}

// Where the driver's-seat view and its instruments sit, in the body's frame.
struct Cockpit {
    Vector3 eye;          // the view-3 mount
    Vector3 wheel;        // steering wheel (handlebar) centre
    Vector3 dials[2];     // speed and revs dial centres; the needles turn on them
    float frontZ, rearZ;  // where the head and tail lamps sit
    float lampY, tailY;
    float topY;  // roof height, for the chase camera's point
};

// The car body: a wedge lower body with bumpers, arch lips, lamps housings and a grille; a cabin of
// roof, pillars and dark side glass, open at the windscreen so the driver's seat sees the road.
Cockpit BuildCarShell(GameObject& body, const Shape& s, const Palette& p) {
    // The sills sit low, but the beltline always clears the tyres so no wheel pokes through the bonnet.
    const float y0 = std::max(s.wheelRadius * 0.62f, s.wheelRadius * 2 + 0.04f - s.height);
    const float yb = y0 + s.height, w = s.width, L = s.length;
    const float nose = s.kind == Kind::Carrier ? 0.45f : 0.28f, tail = s.kind == Kind::Hatch ? 0.08f : 0.14f;
    AddPart(body, "Chassis", WedgeMesh({w, s.height, L}, nose, tail), p.paint, {0, y0 + s.height * 0.5f, 0});
    for (float z : {L * 0.5f - nose * 0.3f, -L * 0.5f + tail * 0.3f})
        AddPart(body, "Bumper", BoxMesh({w + 0.04f, 0.16f, 0.2f}), p.trim, {0, y0 + 0.06f, z});
    for (float x : {-1.0f, 1.0f})
        for (float z : {L * 0.32f, -L * 0.32f})
            AddPart(body, "Arch", WedgeMesh({0.08f, 0.1f, s.wheelRadius * 2.6f}, 0.12f, 0.12f), p.paint,
                    {x * (w * 0.5f + 0.03f), std::min(s.wheelRadius * 2.0f + 0.03f, yb - 0.05f), z});
    AddPart(body, "Grille", BoxMesh({w * 0.4f, 0.12f, 0.04f}), p.interior,
            {0, y0 + 0.2f, L * 0.5f - nose * 0.4f});

    // Cabin: base at the beltline, roof pulled in by the rakes.
    const float ch = s.cabinHeight, cl = s.cabinLength, zf = s.cabinZ + cl * 0.5f, zb = s.cabinZ - cl * 0.5f;
    const float zrf = zf - s.rakeFront, zrb = zb + s.rakeBack, roofY = yb + ch, side = w * 0.43f;
    AddPart(body, "Roof", BoxMesh({w * 0.88f, 0.06f, zrf - zrb + 0.06f}), p.paint,
            {0, roofY - 0.03f, (zrf + zrb) * 0.5f});
    for (float x : {-side, side}) {
        AddPart(body, "SideGlass", WedgeMesh({0.03f, ch - 0.06f, cl - 0.04f}, s.rakeFront, s.rakeBack),
                p.sideGlass, {x, yb + (ch - 0.06f) * 0.5f, s.cabinZ});
        AddBar(body, "PillarA", {x, yb, zf}, {x, roofY - 0.03f, zrf}, 0.025f, p.paint);
        AddBar(body, "PillarC", {x, yb, zb}, {x, roofY - 0.03f, zrb}, 0.1f, p.paint);
        AddPart(body, "Mirror", BoxMesh({0.16f, 0.1f, 0.08f}), p.paint, {x * 1.2f, yb + 0.08f, zf - 0.12f});
    }
    const Vector3 rearPane = Vector3{0, roofY - 0.03f, zrb} - Vector3{0, yb, zb};
    GameObject* rear = AddPart(body, "RearGlass", BoxMesh({w * 0.8f, 0.03f, rearPane.magnitude()}), p.glass,
                               {0, yb + rearPane.y * 0.5f, zb + rearPane.z * 0.5f});
    rear->transform().localRotation = engine::Quaternion::LookRotation(rearPane.normalized(), Vector3::up());
    AddPart(body, "Scuttle", BoxMesh({w * 0.86f, 0.04f, 0.12f}), p.trim, {0, yb + 0.01f, zf - 0.02f});

    // The driver's place: eye below the roof and behind its front edge, so looking ahead or a
    // little up sees through the open windscreen; the wheel low in the view, the dials in a binnacle
    // just above its rim, clear of the dashboard and the bonnet.
    Cockpit k;
    const float seatX = -w * 0.2f;
    k.eye = {seatX, yb + ch * 0.55f, zrf - 0.35f};
    // The road ahead shows from the horizon down to about 14 degrees below the eye; the dials sit
    // in the dashboard under that, seen through the top of the wheel.
    k.wheel = k.eye + Vector3{0, -0.28f, 0.52f};
    k.dials[0] = k.eye + Vector3{-0.07f, -0.19f, 0.5f};
    k.dials[1] = k.eye + Vector3{0.07f, -0.19f, 0.5f};
    const float dashTop = k.eye.y - 0.165f, dashBack = k.eye.z + 0.55f;
    AddPart(body, "Dashboard", BoxMesh({w * 0.84f, dashTop - yb + 0.2f, zf - dashBack}), p.interior,
            {0, (dashTop + yb - 0.2f) * 0.5f, (zf + dashBack) * 0.5f});
    AddPart(body, "Binnacle", BoxMesh({0.3f, 0.11f, 0.06f}), p.interior,
            {seatX, k.dials[0].y, k.dials[0].z + 0.035f});
    // Round gauges in a bright bezel, their faces backlit.
    auto face = DiscMesh(0.043f, 10), bezel = DiscMesh(0.051f, 10);
    auto chrome = PaintMaterial("Bezel", Color::FromBytes(165, 170, 180));
    for (const Vector3& d : k.dials) {
        // Between the needle and the binnacle's face, a few millimetres apart.
        AddPart(body, "Dial", face, p.dial, d + Vector3{0, 0, 0.0025f});
        AddPart(body, "Bezel", bezel, chrome, d + Vector3{0, 0, 0.0045f});
    }
    // The cabin floor, so looking down past the dashboard shows trim, not the paint of the body.
    AddPart(body, "Floor", PlaneMesh(w * 0.86f, dashBack - zb), p.interior,
            {0, yb + 0.02f, (dashBack + zb) * 0.5f});
    for (float x : {seatX, -seatX})
        AddPart(body, "Seat", BoxMesh({0.5f, 0.6f, 0.14f}), p.interior, {x, yb + 0.05f, k.eye.z - 0.3f});

    // Lamps: pale head lamp glass and dark red tail lamps that read with the lights off.
    const float lampDrop = 0.09f;
    k.lampY = yb - lampDrop;
    k.frontZ = L * 0.5f - nose * (s.height - lampDrop) / s.height + 0.02f;
    k.tailY = yb - lampDrop;
    k.rearZ = -L * 0.5f + tail * (s.height - lampDrop) / s.height - 0.02f;
    for (float x : {-w * 0.33f, w * 0.33f}) {
        AddPart(body, "HeadLamp", BoxMesh({0.36f, 0.13f, 0.04f}), p.lens, {x, k.lampY, k.frontZ - 0.01f});
        AddPart(body, "TailLamp", BoxMesh({0.36f, 0.12f, 0.04f}), p.tail, {x, k.tailY, k.rearZ + 0.01f});
    }
    if (s.spoiler) {
        const float wingY = yb + (s.kind == Kind::Super ? 0.26f : 0.16f), wingZ = -L * 0.5f + 0.28f;
        AddPart(body, "Wing", WedgeMesh({w * 0.86f, 0.05f, 0.34f}, 0.1f, 0), p.trim, {0, wingY, wingZ});
        for (float x : {-w * 0.3f, w * 0.3f})
            AddPart(body, "WingPost", BoxMesh({0.05f, wingY - yb, 0.1f}), p.trim,
                    {x, (wingY + yb) * 0.5f, wingZ});
    }
    k.topY = roofY;
    return k;
}

// The motorbike: frame, tank, seat, fairing, and a rider leaning over the bars. The rider's head
// is behind the view-3 mount, so the seat view sees the bars, the dials and the road.
Cockpit BuildMotoShell(GameObject& body, const Palette& p) {
    AddPart(body, "Tank", WedgeMesh({0.42f, 0.3f, 0.8f}, 0.2f, 0.15f), p.paint, {0, 0.88f, 0.15f});
    AddPart(body, "Frame", BoxMesh({0.26f, 0.32f, 1.4f}), p.trim, {0, 0.58f, 0});
    AddPart(body, "Seat", BoxMesh({0.32f, 0.1f, 0.62f}), p.interior, {0, 0.95f, -0.4f});
    AddPart(body, "Fairing", WedgeMesh({0.46f, 0.42f, 0.3f}, 0.0f, 0.2f), p.paint, {0, 0.95f, 0.62f});
    AddPart(body, "Tail", WedgeMesh({0.3f, 0.16f, 0.4f}, 0.2f, 0.0f), p.paint, {0, 0.98f, -0.75f});
    AddBar(body, "Fork", {0, 0.33f, 0.72f}, {0, 1.0f, 0.52f}, 0.06f, p.trim);
    AddBar(body, "Swingarm", {0, 0.33f, -0.72f}, {0, 0.55f, -0.2f}, 0.06f, p.trim);
    AddPart(body, "Exhaust", BoxMesh({0.1f, 0.1f, 0.7f}), p.trim, {0.2f, 0.4f, -0.45f});
    // The rider: leather torso, helmet, arms to the bars, legs along the tank.
    auto leather = p.interior;
    GameObject* rider = AddPart(body, "Rider", BoxMesh({0.42f, 0.55f, 0.3f}), leather, {0, 1.22f, -0.38f});
    rider->transform().SetLocalEulerAngles({30, 0, 0});
    AddPart(body, "Helmet", BoxMesh({0.28f, 0.28f, 0.3f}), p.paint, {0, 1.5f, -0.28f});
    for (float x : {-1.0f, 1.0f}) {
        AddBar(body, "Arm", {x * 0.2f, 1.38f, -0.28f}, {x * 0.3f, 1.18f, 0.48f}, 0.09f, leather);
        AddBar(body, "Thigh", {x * 0.16f, 0.98f, -0.45f}, {x * 0.22f, 0.82f, 0.02f}, 0.13f, leather);
        AddBar(body, "Shin", {x * 0.22f, 0.82f, 0.02f}, {x * 0.22f, 0.45f, -0.2f}, 0.11f, leather);
    }
    Cockpit k;
    k.eye = {0, 1.45f, -0.05f};
    k.wheel = {0, 1.18f, 0.5f};
    k.dials[0] = {-0.07f, 1.24f, 0.47f};
    k.dials[1] = {0.07f, 1.24f, 0.47f};
    for (const Vector3& d : k.dials)
        AddPart(body, "Dial", DiscMesh(0.05f, 10), p.dial, d + Vector3{0, 0, 0.004f});
    AddPart(body, "Binnacle", BoxMesh({0.3f, 0.14f, 0.05f}), p.interior, {0, 1.24f, 0.5f});
    k.frontZ = 0.78f;
    k.lampY = 1.0f;
    k.rearZ = -0.96f;
    k.tailY = 1.0f;
    AddPart(body, "HeadLamp", BoxMesh({0.2f, 0.13f, 0.04f}), p.lens, {0, k.lampY, k.frontZ - 0.01f});
    AddPart(body, "TailLamp", BoxMesh({0.2f, 0.08f, 0.04f}), p.tail, {0, k.tailY, k.rearZ + 0.01f});
    k.topY = 1.65f;
    return k;
}

// A flat upright rectangle of two triangles: a lamp's glow laid over its glass, cheaper than a box
// where the triangle budget is tight. It faces forward (+z) or, for the tail, backward: see-through
// surfaces are drawn from their front side only, so a halo facing the wrong way never shows.
std::shared_ptr<engine::Mesh> GlowPlate(float width, float height, bool facingBack = false) {
    auto mesh = std::make_shared<engine::Mesh>("GlowPlate");
    const float w = width * 0.5f, h = height * 0.5f;
    mesh->vertices = {{-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}};
    mesh->normals.assign(4, Vector3{0, 0, facingBack ? -1.0f : 1.0f});
    mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->indices = facingBack ? std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2}
                               : std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3};
    return mesh;
}

// The lamps that light the road. The high beam rides on the head lights the horn toggles; the low
// beams, the glowing glass and the tail lights' glow come on by themselves on a map that drives with
// its lights on. The player's lamps outrank every other lamp, so they never drop out of the picture.
void AddCarLamps(GameObject& root, GameObject& body, GameObject& headLights, const Cockpit& k,
                 const std::vector<float>& lampX, const std::shared_ptr<engine::Material>& lamp) {
    GameObject* high = AddNode(headLights, "HighBeam", {0, 0, 0.1f});
    high->transform().SetLocalEulerAngles({2.5f, 0, 0});
    auto* highBeam = high->AddComponent<engine::Light>();
    highBeam->color = Color::FromBytes(225, 235, 255);
    highBeam->intensity = 2.6f;
    highBeam->range = 75;
    highBeam->spotAngle = 36;
    highBeam->priority = 3;

    GameObject* night = AddNode(body, "NightLamps", {0, 0, 0});
    GameObject* low = AddNode(*night, "LowBeam", {0, k.lampY, k.frontZ + 0.1f});
    low->transform().SetLocalEulerAngles({6, 0, 0});
    auto* lowBeam = low->AddComponent<engine::Light>();
    lowBeam->color = Color::FromBytes(255, 240, 210);
    lowBeam->intensity = 2.6f;
    lowBeam->range = 38;
    lowBeam->spotAngle = 62;
    lowBeam->priority = 3;
    // Tail lights a step below the brake lights, with a faint halo; braking adds its own on top.
    auto tail = GlowMaterial("TailGlow", Color::FromBytes(215, 26, 28));
    auto halo = GlowMaterial("TailHalo", Color(1.0f, 0.1f, 0.08f, 0.2f));
    for (float x : lampX) {
        AddPart(*night, "LampGlow", GlowPlate(0.34f, 0.12f), lamp, {x, k.lampY, k.frontZ + 0.015f});
        AddPart(*night, "TailGlow", GlowPlate(0.34f, 0.11f, true), tail, {x, k.tailY, k.rearZ - 0.015f});
        AddPart(*night, "TailHalo", GlowPlate(0.62f, 0.26f, true), halo, {x, k.tailY, k.rearZ - 0.025f});
    }
    root.AddComponent<NightLamps>()->lamps = {night, high};
}

void BuildCar(GameObject& root, int id) {
    const Shape& s = kShapes[id];
    const bool moto = id == kMotorbikeId;
    Palette p;
    p.paint = PaintMaterial(("CarOK" + std::to_string(id) + "Paint").c_str(), kFactoryPaint[id]);
    p.glass = PaintMaterial("Glass", Color::FromBytes(22, 30, 42));
    // Tinted, not blacked out: from the driver's seat the road beside the car shows through.
    p.sideGlass = PaintMaterial("SideGlass", Color(0.09f, 0.12f, 0.17f, 0.55f));
    p.tyre = PaintMaterial("Tyre", Color::FromBytes(24, 24, 24));
    p.trim = PaintMaterial("Trim", Color::FromBytes(46, 46, 52));
    p.interior = PaintMaterial("Interior", Color::FromBytes(30, 30, 34));
    // Backlit dials: they glow, so they read in the night map's dark cabin as well as by day.
    p.dial = GlowMaterial("Dial", Color::FromBytes(200, 214, 226));
    p.lens = PaintMaterial("LampGlass", Color::FromBytes(215, 220, 225));
    p.tail = PaintMaterial("TailLampGlass", Color::FromBytes(110, 16, 20));
    root.tag = kTagPlayer;
    root.layer = kLayerPlayer;
    root.AddComponent<PlayShare>()->bodyMaterial = p.paint;

    // The body and everything that tilts with it.
    GameObject* body = AddNode(root, "Body", {0, 0, 0});
    const float wheelRadius = s.wheelRadius;
    const Cockpit k = moto ? BuildMotoShell(*body, p) : BuildCarShell(*body, s, p);
    AddNode(*body, "FollowPos", {0, k.topY, 0});
    GameObject* headLights = AddNode(*body, "Light", {0, k.lampY, k.frontZ});
    auto lamp = GlowMaterial("HeadLight", Color::FromBytes(255, 250, 220));
    const std::vector<float> lampX =
        moto ? std::vector<float>{0.0f} : std::vector<float>{-s.width * 0.33f, s.width * 0.33f};
    // The lamps' faces as plates over their glass: only their faces are ever seen.
    for (float x : lampX) AddPart(*headLights, "Lamp", GlowPlate(0.34f, 0.12f), lamp, {x, 0, 0.015f});
    GameObject* rearLights = AddNode(*body, "RearLight", {0, k.tailY, k.rearZ});
    auto red = GlowMaterial("BrakeLight", Color::FromBytes(255, 30, 30));
    // Just behind the night tail glow's plate, so braking shows over it.
    for (float x : lampX) AddPart(*rearLights, "Lamp", GlowPlate(0.34f, 0.11f, true), red, {x, 0, -0.02f});
    // A soft halo round the brake lights, so braking reads from afar and at night.
    AddPart(*rearLights, "Halo", GlowPlate(s.width * 0.9f, 0.34f, true),
            GlowMaterial("BrakeHalo", Color(1.0f, 0.12f, 0.1f, 0.3f)), {0, 0, -0.03f});
    rearLights->SetActive(false);
    AddCarLamps(root, *body, *headLights, k, lampX, lamp);
    // The exhaust flame at each tail pipe: a white-hot core inside an orange cone that fades at its
    // edge; flickered while it shows (content::CameraFeel).
    // It starts clear of the rear bumper, so the chase views see the whole of it.
    GameObject* flame = AddNode(
        *body, "Flame", {0, moto ? 0.4f : wheelRadius * 0.9f, std::min(k.rearZ, -s.length * 0.5f) - 0.1f});
    const std::vector<float> pipeX = moto ? std::vector<float>{0.2f} : std::vector<float>{-0.42f, 0.42f};
    auto core = GlowMaterial("FlameCore", Color(1.0f, 0.94f, 0.7f, 1));
    auto outer = GlowMaterial("Flame", Color(1.0f, 0.55f, 0.12f, 0.6f));
    auto coreMesh = ConeMesh(0.08f, 0.36f, 6, false), outerMesh = ConeMesh(0.15f, 0.66f, 8, false);
    for (float x : pipeX) {
        for (GameObject* fire : {AddPart(*flame, "Fire", coreMesh, core, {x, 0, 0}),
                                 AddPart(*flame, "Fire", outerMesh, outer, {x, 0, 0})})
            fire->GetComponent<engine::MeshRenderer>()->castShadow = false;
    }
    flame->SetActive(false);

    // The wheels, flush with the body sides, and the instruments the driver's-seat view sees.
    std::vector<engine::Transform*> wheels;
    auto wheelMesh = WheelMesh(wheelRadius, moto ? 0.14f : 0.24f, 10);
    const float trackX = s.width * 0.5f - 0.1f;
    std::vector<Vector3> wheelSpots =
        moto ? std::vector<Vector3>{{0, wheelRadius, 0.72f}, {0, wheelRadius, -0.72f}}
             : std::vector<Vector3>{{-trackX, wheelRadius, s.length * 0.32f},
                                    {trackX, wheelRadius, s.length * 0.32f},
                                    {-trackX, wheelRadius, -s.length * 0.32f},
                                    {trackX, wheelRadius, -s.length * 0.32f}};
    for (size_t i = 0; i < wheelSpots.size(); ++i)
        wheels.push_back(
            &AddPart(*body, ("Wheel" + std::to_string(i)).c_str(), wheelMesh, p.tyre, wheelSpots[i])
                 ->transform());
    // The controller turns the steering wheel's own rotation, so its rim is a child it carries.
    GameObject* steering = AddNode(*body, "SteeringWheel", k.wheel);
    steering->transform().SetLocalEulerAngles({moto ? 20.0f : 21.0f, 0, 0});
    if (moto) {
        AddPart(*steering, "Bar", BoxMesh({0.72f, 0.04f, 0.04f}), p.trim, {0, 0, 0});
    } else {
        AddPart(*steering, "Rim", RingMesh(0.18f, 0.035f, 10), p.trim, {0, 0, 0});
        AddPart(*steering, "Spoke", BoxMesh({0.3f, 0.03f, 0.02f}), p.trim, {0, -0.02f, 0.01f});
    }
    auto needle = GlowMaterial("Needle", Color::FromBytes(255, 80, 40));
    // The speed needle rests pointing right and sweeps up over the top with speed (half a turn at
    // top speed); the revs needle's angles are set outright by the controller.
    GameObject* speedNeedle = AddPart(*body, "SpeedPointer", NeedleMesh(0.045f), needle, k.dials[0]);
    speedNeedle->transform().SetLocalEulerAngles({0, 0, -90});
    GameObject* revsNeedle = AddPart(*body, "GearPointer", NeedleMesh(0.045f), needle, k.dials[1]);
    revsNeedle->transform().SetLocalEulerAngles({0, 0, 131});

    // The showroom light the race switches off, and the blob shadow.
    AddPart(root, "Light", BoxMesh({0.1f, 0.1f, 0.1f}), lamp, {0, 2.6f, 0});
    GameObject* shadow = AddPart(root, "Shadow", PlaneMesh((moto ? 0.8f : s.width) + 0.3f, s.length + 0.3f),
                                 PaintMaterial("Shadow", Color(0, 0, 0, 0.45f)), {0, 0.015f, 0});

    // Camera mounts: views 0 and 1 behind, view 3 in the driver's seat; the carrier holds the camera.
    GameObject* lean = moto ? AddNode(root, "CameraTransform", {0, 0, 0}) : nullptr;
    GameObject& mountParent = lean ? *lean : root;
    // View 0's mount slides along the car by `camerZ` around its rest point (the car moves its local
    // position toward (0, 0, camerZ)), so it hangs from a fixed holder behind and above the car.
    GameObject* holder1 = AddNode(mountParent, "CameraHolder1", {0, 2.2f, -6.0f});
    holder1->transform().SetLocalEulerAngles({9, 0, 0});
    GameObject* follow1 = AddNode(*holder1, "CameraFollow1", {0, 0, 0});
    GameObject* follow2 = AddNode(root, "CameraFollow2", {0, 3.6f, -9.0f});
    follow2->transform().SetLocalEulerAngles({13, 0, 0});
    GameObject* follow3 = AddNode(*body, "CameraFollow3", k.eye);
    GameObject* carrier = AddNode(root, "CameraContiner", holder1->transform().localPosition);
    carrier->transform().localRotation = holder1->transform().localRotation;
    GameObject* eye = AddNode(*carrier, "MainCamera", {0, 0, 0});
    auto* eyeCamera = eye->AddComponent<engine::Camera>();
    eyeCamera->fieldOfView = CameraFeel::kRestFov;
    eyeCamera->layerCullDistances[kLayerDetail] = kDetailMeters;
    eye->AddComponent<engine::AudioListener>();
    auto* feel = eye->AddComponent<CameraFeel>();
    feel->eye = eyeCamera;
    GameObject* mirror = AddNode(root, "BackCamera", {0, k.topY + 0.25f, k.rearZ - 0.15f});
    mirror->transform().SetLocalEulerAngles({5, 180, 0});
    auto* mirrorCamera = mirror->AddComponent<engine::Camera>();
    mirrorCamera->targetTexture = std::make_shared<engine::RenderTexture>();
    mirrorCamera->targetTexture->width = 336;
    mirrorCamera->targetTexture->height = 96;
    mirrorCamera->depth = -1;
    mirrorCamera->nearClipPlane = 0.2f;
    mirrorCamera->fieldOfView = 34;
    mirrorCamera->layerCullDistances[kLayerDetail] = kMirrorDetailMeters;
    mirror->SetActive(false);

    // The body collider and rigid body; the race makes the body solid and non-kinematic.
    auto* box = root.AddComponent<engine::BoxCollider>();
    box->center = {0, 0.75f, 0};
    box->size = {moto ? 0.8f : s.width, 1.4f, s.length};
    root.AddComponent<engine::Rigidbody>()->isKinematic = true;

    // Sensors: the front crash volume three levels below the root, the near-miss volume, the sides.
    GameObject* sensors = AddNode(root, "Sensors", {0, 0, 0});
    GameObject* front = AddNode(*sensors, "Front", {0, 0, 0});
    AddVolume(*front, "FrontVolume", {0, 0.75f, s.length * 0.5f + 0.9f},
              {moto ? 0.8f : s.width - 0.1f, 1.2f, 1.6f})
        ->AddComponent<TriggerStarFont>();
    // The race moves the near-miss volume to the car's own position every step, so it sits there.
    GameObject* nearMiss = AddVolume(root, "NearMiss", {0, 0, 0}, {7.2f, 1.6f, s.length + 3.0f});
    nearMiss->GetComponent<engine::BoxCollider>()->center = {0, 0.75f, 0};
    nearMiss->AddComponent<engine::AudioSource>();
    nearMiss->AddComponent<TriggerScore>();
    for (float side : {-1.0f, 1.0f}) {
        GameObject* strip =
            AddVolume(root, side < 0 ? "SideL" : "SideR", {side * (box->size.x * 0.5f + 0.2f), 0.75f, 0},
                      {0.35f, 1.0f, s.length - 0.4f});
        strip->AddComponent<TriggerStar>()->starTemplate = SparkTemplate();
    }

    // Engine sound and the controller with every part it drives.
    auto* engineSound = root.AddComponent<engine::AudioSource>();
    auto* audio = root.AddComponent<LineCarAudio>();
    audio->m_AudioClip = engine::Resources::Load<engine::AudioClip>("Audio/engine");
    audio->source = engineSound;
    auto* car = root.AddComponent<LineCarControl>();
    car->isMoto = moto;
    car->cameraTransform = lean ? &lean->transform() : nullptr;
    car->cameraFollow1 = &follow1->transform();
    car->cameraFollow2 = &follow2->transform();
    car->cameraFollow3 = &follow3->transform();
    car->cameraContnier = &carrier->transform();
    car->shadow = shadow;
    car->rearLight = rearLights;
    car->backCamera = mirror;
    car->Body = &body->transform();
    car->wheelMesh = wheels;
    car->steeringWheel = &steering->transform();
    car->speedPointer = &speedNeedle->transform();
    car->gearPointer = &revsNeedle->transform();
    car->flame = flame;
    car->steery = 0.0f;
    car->motoX = moto ? 20.0f : 0.0f;
    car->bodyRotationSpeed = moto ? 6.0f : 4.0f;
    car->pitch = 0.08f + 0.01f * static_cast<float>(id);
    car->camerZ = 0.6f;
    feel->car = car;
    auto* crash = root.AddComponent<CrashShow>();
    crash->car = car;
    crash->debrisMaterial = p.paint;
}

}  // namespace

std::shared_ptr<engine::Template> CarModelTemplate(int id) {
    CD_ASSERT(id >= 0 && id < GameData::kCarCount,
              "content::CarModelTemplate has no car " + std::to_string(id));
    return std::make_shared<engine::Template>("CarModel" + std::to_string(id),
                                              [id](GameObject& root) { BuildCar(root, id); });
}

}  // namespace content
