/*
 * Assembles the traffic cars and the police car from simple meshes and packs them as templates for
 * spawning. TrafficTemplates wraps one row of the type table per template, and BuildTraffic turns
 * that row into a body, lamps, wheels, a collider, the CarAI component and three trigger volumes.
 * PoliceCarTemplate does the same with BuildPolice, which has fixed sizes and a PoliceCar
 * component instead. In both, the root stands on the road at y 0 with z pointing forward, and
 * lamps are separate nodes so that the components can switch them.
 */
#include "content/race/TrafficModels.h"

#include <string>
#include <vector>

#include "content/Shapes.h"
#include "content/race/Layers.h"
#include "content/race/NightLamps.h"
#include "content/race/Volume.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Light.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Tags.h"
#include "game/world/AIBackTrigger.h"
#include "game/world/AIFrontTrigger.h"
#include "game/world/AISpeedTtigger.h"
#include "game/world/CarAI.h"
#include "game/world/PoliceCar.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

// The size is that of the body box alone. Wheels lift it, and on a car the cabin comes on top, so
// the full height is worked out in BuildTraffic from this and the tall flag.
struct TrafficType {
    const char* name;
    Vector3 size;  // width, height, length of the body
    Color paint;
    bool tall;  // a box body (van, bus, truck) rather than a car with a cabin
};

// BuildTraffic picks the shape by comparing these names, so a renamed row falls through to the
// plain car. The table needs one row for each of kTrafficTypeCount: missing rows would compile but
// leave a null name, from which no std::string can be made.
const TrafficType kTypes[kTrafficTypeCount] = {
    {"Sedan", {1.8f, 0.6f, 4.4f}, Color::FromBytes(70, 110, 170), false},
    {"Hatch", {1.7f, 0.62f, 3.8f}, Color::FromBytes(200, 200, 205), false},
    {"Taxi", {1.8f, 0.6f, 4.5f}, Color::FromBytes(250, 200, 30), false},
    {"Suv", {1.95f, 0.8f, 4.7f}, Color::FromBytes(40, 70, 50), false},
    {"Pickup", {1.95f, 0.75f, 5.3f}, Color::FromBytes(150, 40, 30), false},
    {"Van", {1.95f, 1.9f, 5.0f}, Color::FromBytes(235, 235, 235), true},
    {"Truck", {2.4f, 2.6f, 8.5f}, Color::FromBytes(200, 90, 30), true},
    {"Bus", {2.5f, 2.8f, 11.0f}, Color::FromBytes(40, 120, 200), true},
};

// Gives back the two lamp nodes through the reference parameters, both switched off, for CarAI to
// hold. The red one is at the tail and the yellow one at the nose.
void AddLights(GameObject& body, const Vector3& size, float y, GameObject*& red, GameObject*& yellow) {
    red = AddNode(body, "LightRed", {0, y, -size.z * 0.5f - 0.02f});
    auto redGlow = GlowMaterial("TrafficBrake", Color::FromBytes(255, 20, 20));
    // The numbers are fractions of the car's width, so the lamps move out with it: on the sedan,
    // 0.38 of 1.8 puts them 0.684 from the middle.
    for (float x : {-0.38f, 0.38f})
        AddPart(*red, "Lamp", BoxMesh({0.3f, 0.14f, 0.04f}), redGlow, {x * size.x, 0, 0});
    // Made at the first call and shared by the cars built after it; a change to this material
    // shows on all of them.
    static const auto halo = GlowMaterial("TrafficBrakeHalo", Color(1.0f, 0.12f, 0.1f, 0.3f));
    AddPart(*red, "Halo", BoxMesh({size.x * 0.95f, 0.4f, 0.01f}), halo, {0, 0, -0.04f});
    red->SetActive(false);
    yellow = AddNode(body, "LightYellow", {0, y, size.z * 0.5f + 0.02f});
    auto amber = GlowMaterial("TrafficIndicator", Color::FromBytes(255, 170, 20));
    for (float x : {-0.42f, 0.42f})
        AddPart(*yellow, "Lamp", BoxMesh({0.18f, 0.12f, 0.04f}), amber, {x * size.x, 0, 0});
    yellow->SetActive(false);
}

// A car cabin for traffic: dark glass all round under a painted roof.
void AddCabin(GameObject& body, float width, float y, float length, float z, float height,
              const std::shared_ptr<engine::Material>& glass,
              const std::shared_ptr<engine::Material>& paint) {
    // y is the cabin's floor, so the mesh is raised by half its height. The roof panel is 0.06
    // thick and centred 0.02 above the glass, which sinks it 0.01 into the cabin and leaves no
    // slit. Its length is 0.66 less than the cabin's, so a cabin has to be longer than that; the
    // shortest, the sedan's, is 2.11.
    AddPart(body, "Cabin", WedgeMesh({width, height, length}, 0.4f, 0.3f), glass, {0, y + height * 0.5f, z});
    AddPart(body, "Roof", BoxMesh({width + 0.04f, 0.06f, length - 0.66f}), paint,
            {0, y + height + 0.02f, z - 0.05f});
}

// Each type reads differently at a glance: a three-box sedan, a short hatch, a taxi with its roof
// sign and checker band, a tall SUV with rails and a spare wheel, a pickup with an open bed, a van
// with a sloped nose, a truck with cab and trailer, a bus with a window band.
// A soft dark patch under the car that grounds it on the road; drawn see-through, after the solids.
void AddBlobShadow(GameObject& root, float width, float length) {
    // The patch reaches 0.15 beyond the car on each side and lies from 0.005 to 0.015 above the
    // road, so it does not share a plane with the surface.
    static const auto shade = PaintMaterial("Shadow", Color(0, 0, 0, 0.45f));
    AddPart(root, "Shadow", BoxMesh({width + 0.3f, 0.01f, length + 0.3f}), shade, {0, 0.01f, 0});
}

// Head lights that light the road ahead and glowing tail lights, on maps that drive with lights on.
void AddNightLamps(GameObject& root, GameObject& body, const Vector3& s, float headY, float tailY) {
    GameObject* night = AddNode(body, "NightLamps", {0, 0, 0});
    GameObject* beam = AddNode(*night, "HeadBeam", {0, headY, s.z * 0.5f + 0.1f});
    // Tips the beam down to the road: from a car's lamp at 0.69, an angle of 7 degrees meets the
    // ground about 5.6 ahead, well inside the range of 28.
    beam->transform().SetLocalEulerAngles({7, 0, 0});
    auto* light = beam->AddComponent<engine::Light>();
    light->color = Color::FromBytes(255, 240, 205);
    light->intensity = 2.2f;
    light->range = 28;
    light->spotAngle = 60;
    static const auto head = GlowMaterial("TrafficHeadGlow", Color::FromBytes(255, 246, 220));
    static const auto tail = GlowMaterial("TrafficTailGlow", Color::FromBytes(215, 26, 28));
    static const auto halo = GlowMaterial("TrafficTailHalo", Color(1.0f, 0.1f, 0.08f, 0.2f));
    // The offsets put the lamps in layers so that no two faces share a plane. Measured out from
    // the tail, the unlit lens ends at 0.03, this night glow at 0.035 and the brake lamp at 0.04,
    // so the brake light covers the glow when it comes on. The nose uses the same steps.
    for (float x : {-s.x * 0.3f, s.x * 0.3f}) {
        AddPart(*night, "HeadGlow", BoxMesh({0.3f, 0.12f, 0.04f}), head, {x, headY, s.z * 0.5f + 0.015f});
        AddPart(*night, "TailGlow", BoxMesh({0.3f, 0.12f, 0.04f}), tail, {x, tailY, -s.z * 0.5f - 0.015f});
        AddPart(*night, "TailHalo", BoxMesh({0.56f, 0.26f, 0.01f}), halo, {x, tailY, -s.z * 0.5f - 0.045f});
    }
    // The component goes on the root and gets the node to switch, so turning the lamps off does
    // not turn off the object it lives on.
    root.AddComponent<NightLamps>()->lamps = {night};
}

// The name decides the shape of the body, and what follows the branches is common to the eight
// types. Lamps and collider are placed from the same size, wheel radius and body height as the
// shape, so they follow when a row of the table changes.
void BuildTraffic(GameObject& root, const TrafficType& type) {
    const Vector3& s = type.size;
    root.tag = kTagAI;
    root.layer = kLayerTraffic;
    auto paint = PaintMaterial(type.name, type.paint);
    auto glass = PaintMaterial("Glass", Color::FromBytes(22, 30, 42));
    auto tyre = PaintMaterial("Tyre", Color::FromBytes(24, 24, 24));
    auto trim = PaintMaterial("Trim", Color::FromBytes(46, 46, 52));
    auto lens = PaintMaterial("LampGlass", Color::FromBytes(215, 220, 225));
    const std::string name = type.name;
    const float wheelRadius = type.tall ? 0.45f : 0.34f;
    GameObject* body = AddNode(root, "Body", {0, 0, 0});
    // The floor of the body is level with the wheel centres. For the sedan the middle is 0.34 +
    // 0.3 = 0.64 and the top 0.94, which is where the cabin starts.
    const float bodyY = wheelRadius + s.y * 0.5f;
    const float top = bodyY + s.y * 0.5f;
    if (name == "Truck") {
        // The 0.3 is the gap between cab and trailer, bridged by the chassis: of the length 8.5
        // the cab takes 2.2 and the trailer 6.0, so they cover 2.05 to 4.25 and -4.25 to 1.75.
        const float cabLength = 2.2f, trailerLength = s.z - cabLength - 0.3f;
        AddPart(*body, "Cab", WedgeMesh({s.x, s.y * 0.85f, cabLength}, 0.25f, 0), paint,
                {0, wheelRadius + 0.2f + s.y * 0.425f, s.z * 0.5f - cabLength * 0.5f});
        AddPart(*body, "Windscreen", BoxMesh({s.x * 0.85f, s.y * 0.3f, 0.05f}), glass,
                {0, wheelRadius + 0.2f + s.y * 0.62f, s.z * 0.5f - 0.2f});
        AddPart(*body, "Trailer", BoxMesh({s.x, s.y, trailerLength}),
                PaintMaterial("Trailer", Color::FromBytes(225, 225, 220)),
                {0, wheelRadius + 0.25f + s.y * 0.5f, -s.z * 0.5f + trailerLength * 0.5f});
        AddPart(*body, "Chassis", BoxMesh({s.x * 0.7f, 0.25f, s.z}), trim, {0, wheelRadius, 0});
    } else if (name == "Bus") {
        AddPart(*body, "Box", BoxMesh(s), paint, {0, bodyY, 0});
        // Wider than the box by 0.04, so the glass stands 0.02 proud on each side; at equal width
        // the two faces would flicker against each other.
        AddPart(*body, "WindowBand", BoxMesh({s.x + 0.04f, s.y * 0.32f, s.z * 0.9f}), glass,
                {0, bodyY + s.y * 0.12f, -s.z * 0.02f});
        AddPart(*body, "Windscreen", BoxMesh({s.x * 0.9f, s.y * 0.45f, 0.05f}), glass,
                {0, bodyY + s.y * 0.08f, s.z * 0.5f + 0.01f});
        AddPart(*body, "Sign", BoxMesh({s.x * 0.6f, 0.22f, 0.05f}),
                GlowMaterial("BusSign", Color::FromBytes(255, 170, 40)), {0, top - 0.2f, s.z * 0.5f + 0.02f});
        AddPart(*body, "Skirt", BoxMesh({s.x + 0.02f, 0.2f, s.z}), trim, {0, wheelRadius + 0.05f, 0});
    } else if (name == "Van") {
        AddPart(*body, "Box", WedgeMesh(s, 0.7f, 0), paint, {0, bodyY, 0});
        AddPart(*body, "Windscreen", WedgeMesh({s.x * 0.9f, s.y * 0.35f, 0.7f}, 0.6f, 0), glass,
                {0, bodyY + s.y * 0.2f, s.z * 0.5f - 0.5f});
        for (float x : {-1.0f, 1.0f})
            AddPart(*body, "SideWindow", BoxMesh({0.04f, s.y * 0.3f, 0.9f}), glass,
                    {x * s.x * 0.5f, bodyY + s.y * 0.2f, s.z * 0.5f - 1.4f});
        AddPart(*body, "Bumper", BoxMesh({s.x + 0.04f, 0.18f, s.z + 0.1f}), trim, {0, wheelRadius, 0});
    } else if (name == "Pickup") {
        // On a length of 5.3 the cab gets 2.385 and the bed 2.815, so the bed runs from -2.65 to
        // 0.165. The cab is set back 0.6 from the nose to leave a bonnet and covers -0.335 to
        // 2.05.
        const float cabLength = s.z * 0.45f, bedLength = s.z - cabLength - 0.1f,
                    bedZ = -s.z * 0.5f + bedLength * 0.5f;
        AddPart(*body, "Chassis", WedgeMesh({s.x, s.y * 0.6f, s.z}, 0.25f, 0), paint,
                {0, bodyY - s.y * 0.2f, 0});
        AddCabin(*body, s.x * 0.9f, bodyY + s.y * 0.1f, cabLength, s.z * 0.5f - cabLength * 0.5f - 0.6f, 0.6f,
                 glass, paint);
        for (float x : {-1.0f, 1.0f})
            AddPart(*body, "BedSide", BoxMesh({0.08f, s.y * 0.5f, bedLength}), paint,
                    {x * (s.x * 0.5f - 0.04f), top - s.y * 0.15f, bedZ});
        AddPart(*body, "Tailgate", BoxMesh({s.x, s.y * 0.5f, 0.08f}), paint,
                {0, top - s.y * 0.15f, -s.z * 0.5f + 0.04f});
        AddPart(*body, "BedFloor", BoxMesh({s.x * 0.9f, 0.04f, bedLength}), trim,
                {0, bodyY + s.y * 0.1f, bedZ});
    } else {
        const bool hatch = name == "Hatch", suv = name == "Suv";
        AddPart(*body, "Chassis", WedgeMesh(s, 0.3f, hatch ? 0.05f : 0.15f), paint, {0, bodyY, 0});
        const float cabinLength = s.z * (hatch ? 0.6f : suv ? 0.62f : 0.48f);
        // The hatch measures its cabin from the tail, ending 0.05 before it (-1.9 to -1.85), which
        // gives the short back; the others set it near the middle.
        const float cabinZ = hatch ? -s.z * 0.5f + cabinLength * 0.5f + 0.05f : suv ? -s.z * 0.08f : -0.1f;
        AddCabin(*body, s.x * 0.86f, top, cabinLength, cabinZ, suv ? 0.7f : 0.55f, glass, paint);
        for (float z : {s.z * 0.5f, -s.z * 0.5f})
            AddPart(*body, "Bumper", BoxMesh({s.x + 0.04f, 0.16f, 0.18f}), trim, {0, wheelRadius + 0.05f, z});
        if (name == "Taxi") {
            // The 0.55 repeats the cabin height passed to AddCabin above. The sign is 0.2 tall and
            // centred 0.15 over that, so its base is exactly on top of the roof panel; the two
            // heights have to change together.
            AddPart(*body, "TaxiSign", WedgeMesh({0.6f, 0.2f, 0.3f}, 0.08f, 0.08f),
                    GlowMaterial("TaxiSign", Color::FromBytes(255, 235, 150)),
                    {0, top + 0.55f + 0.15f, -0.15f});
            for (float x : {-1.0f, 1.0f})
                AddPart(*body, "Checker", BoxMesh({0.02f, 0.12f, s.z * 0.7f}),
                        PaintMaterial("Checker", Color::FromBytes(20, 20, 20)),
                        {x * (s.x * 0.5f + 0.005f), bodyY, 0});
        }
        if (suv) {
            // The 0.79 rests on the SUV's cabin height of 0.7 and its roof panel, so a taller
            // cabin would swallow the rails.
            for (float x : {-1.0f, 1.0f})
                AddPart(*body, "RoofRail", BoxMesh({0.05f, 0.06f, cabinLength - 0.8f}), trim,
                        {x * s.x * 0.38f, top + 0.79f, cabinZ});
            GameObject* spare = AddPart(*body, "Spare", WheelMesh(0.32f, 0.2f, 8), tyre,
                                        {0, bodyY + 0.1f, -s.z * 0.5f - 0.1f});
            // The wheel mesh has its axle across the car, as the road wheels use it unturned. A
            // quarter turn about y points the axle backwards, so the spare lies flat against the
            // tail.
            spare->transform().SetLocalEulerAngles({0, 90, 0});
        }
    }
    for (float x : {-s.x * 0.3f, s.x * 0.3f}) {
        AddPart(*body, "HeadLamp", BoxMesh({0.3f, 0.12f, 0.04f}), lens,
                {x, wheelRadius + 0.35f, s.z * 0.5f + 0.01f});
        AddPart(*body, "TailLamp", BoxMesh({0.3f, 0.12f, 0.04f}),
                PaintMaterial("TailLampGlass", Color::FromBytes(110, 16, 20)),
                {x, bodyY, -s.z * 0.5f - 0.01f});
    }
    auto wheel = WheelMesh(wheelRadius, 0.26f, 10);
    std::vector<float> axles{s.z * 0.33f, -s.z * 0.33f};
    // The truck has a third axle: at 3.15 under the cab and at -2.15 and -3.25 under the trailer.
    // The rear two are 1.1 apart, which leaves 0.2 between wheels of diameter 0.9.
    if (name == "Truck") axles = {s.z * 0.5f - 1.1f, -s.z * 0.5f + 2.1f, -s.z * 0.5f + 1.0f};
    for (float z : axles)
        for (float x : {-s.x * 0.45f, s.x * 0.45f}) AddPart(*body, "Wheel", wheel, tyre, {x, wheelRadius, z});
    GameObject* red = nullptr;
    GameObject* yellow = nullptr;
    AddLights(*body, s, bodyY, red, yellow);
    AddNightLamps(root, *body, s, wheelRadius + 0.35f, bodyY);
    AddBlobShadow(root, s.x, s.z);

    auto* box = root.AddComponent<engine::BoxCollider>();
    // The 0.55 allows for the cabin on top of a car body; tall types have none. For the sedan that
    // is 0.34 + 0.6 + 0.55 = 1.49, and centring the box at half of it puts its bottom on the road.
    const float height = wheelRadius + s.y + (type.tall ? 0.0f : 0.55f);
    box->center = {0, height * 0.5f, 0};
    box->size = {s.x, height, s.z};
    // Kinematic: traffic moves only by its own code and is never pushed by contacts.
    root.AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* ai = root.AddComponent<CarAI>();
    ai->lightRed = red;
    ai->lightYellow = yellow;
    ai->lm = kRayMask;

    // Volumes clear of the car's own body: ahead it brakes, behind it speeds up or shows brake lights.
    AddVolume(root, "FrontTrigger", {0, 0.8f, s.z * 0.5f + 2.6f}, {1.4f, 1.2f, 4.6f})
        ->AddComponent<AIFrontTrigger>();
    // Starts 0.2 behind the body and reaches 4.0 back; the front volume starts 0.3 ahead and
    // reaches 4.9.
    AddVolume(root, "BackTrigger", {0, 0.8f, -s.z * 0.5f - 2.1f}, {1.6f, 1.2f, 3.8f})
        ->AddComponent<AIBackTrigger>();
    // Lies inside the back volume's length but ends at 2.6, so something closing in from behind in
    // the same lane meets the back volume first and this one second.
    AddVolume(root, "SpeedTrigger", {0, 0.8f, -s.z * 0.5f - 1.4f}, {1.2f, 1.0f, 2.4f})
        ->AddComponent<AISpeedTtigger>();
}

// The police car gets neither the night lamps nor CarAI and its volumes. The wheel radius 0.34 is
// written out in the body height, the wheel mesh and both axle nodes, so these have to change
// together.
void BuildPolice(GameObject& root) {
    root.tag = kTagPolice;
    root.layer = kLayerPolice;
    const Vector3 s{1.85f, 0.6f, 4.7f};
    auto white = PaintMaterial("PoliceWhite", Color::FromBytes(240, 240, 245));
    auto black = PaintMaterial("PoliceBlack", Color::FromBytes(20, 22, 30));
    auto tyre = PaintMaterial("Tyre", Color::FromBytes(24, 24, 24));
    GameObject* body = AddNode(root, "Body", {0, 0, 0});
    const float bodyY = 0.34f + s.y * 0.5f;
    AddPart(*body, "Chassis", WedgeMesh(s, 0.3f, 0.15f), white, {0, bodyY, 0});
    AddPart(*body, "Doors", BoxMesh({s.x + 0.02f, s.y * 0.5f, s.z * 0.4f}), black, {0, bodyY, 0});
    AddPart(*body, "Cabin", WedgeMesh({s.x * 0.86f, 0.55f, 2.2f}, 0.4f, 0.3f), black,
            {0, bodyY + 0.57f, -0.1f});
    AddPart(*body, "Roof", BoxMesh({s.x * 0.9f, 0.06f, 1.5f}), white, {0, bodyY + 0.86f, -0.15f});
    for (float z : {s.z * 0.5f, -s.z * 0.5f})
        AddPart(*body, "Bumper", BoxMesh({s.x + 0.04f, 0.16f, 0.18f}), black, {0, 0.4f, z});
    // The light bar stands proud of the roof on a dark base so both beacons read from behind.
    GameObject* bar = AddNode(*body, "LightBar", {0, bodyY + 1.0f, -0.1f});
    // The base is 0.06 thick and 0.08 below the bar's origin, which sets it right on the roof
    // panel, with its top 0.05 up inside the beacons.
    AddPart(*bar, "Base", BoxMesh({1.4f, 0.06f, 0.32f}), black, {0, -0.08f, 0});
    // Each colour has a node of its own, so PoliceCar can switch them apart. The beacons are 0.66
    // wide and 0.36 off centre, which leaves a gap of 0.06 between them.
    GameObject* blue = AddNode(*bar, "BlueLight", {-0.36f, 0, 0});
    AddPart(*blue, "Beacon", BoxMesh({0.66f, 0.2f, 0.3f}),
            GlowMaterial("Blue", Color::FromBytes(40, 90, 255)), {0, 0, 0});
    GameObject* redBeacon = AddNode(*bar, "RedLight", {0.36f, 0, 0});
    AddPart(*redBeacon, "Beacon", BoxMesh({0.66f, 0.2f, 0.3f}),
            GlowMaterial("Red", Color::FromBytes(255, 30, 30)), {0, 0, 0});
    auto wheelMesh = WheelMesh(0.34f, 0.26f, 10);
    // These nodes sit at the centre of the wheels and the tyres are offset along x alone, so
    // turning a node rolls its pair about the axle. Traffic wheels have no such node.
    GameObject* front = AddNode(*body, "Wheel1", {0, 0.34f, s.z * 0.32f});
    GameObject* back = AddNode(*body, "Wheel2", {0, 0.34f, -s.z * 0.32f});
    for (GameObject* axle : {front, back})
        for (float x : {-s.x * 0.45f, s.x * 0.45f}) AddPart(*axle, "Tyre", wheelMesh, tyre, {x, 0, 0});
    AddBlobShadow(root, s.x, s.z);

    auto* box = root.AddComponent<engine::BoxCollider>();
    box->center = {0, 0.75f, 0};
    box->size = {s.x, 1.5f, s.z};
    root.AddComponent<engine::Rigidbody>()->isKinematic = true;
    // Set up here and handed to PoliceCar below; this function does not start it.
    auto* siren = root.AddComponent<engine::AudioSource>();
    siren->clip = engine::Resources::Load<engine::AudioClip>("Audio/siren");
    siren->loop = true;
    siren->spatial = true;
    siren->minDistance = 8;
    siren->maxDistance = 300;
    siren->volume = 0.8f;
    auto* police = root.AddComponent<PoliceCar>();
    police->body = body;
    police->Wheel1 = front;
    police->Wheel2 = back;
    police->BlueLight = blue;
    police->RedLight = redBeacon;
    police->angle = 10;
    police->angleSpeed = 4;
    police->audio = siren;
    police->lm = kRayMask;
}

}  // namespace

// The lambda captures a reference to a row of kTypes, which lives as long as the program, so a
// template may be used long after this returns. With a loop variable taken by value, the capture
// would dangle.
std::vector<std::shared_ptr<engine::Template>> TrafficTemplates() {
    std::vector<std::shared_ptr<engine::Template>> out;
    for (const TrafficType& type : kTypes)
        out.push_back(std::make_shared<engine::Template>(
            type.name, [&type](GameObject& root) { BuildTraffic(root, type); }));
    return out;
}

// BuildPolice needs no row of data, so it is passed as it is, without a lambda.
std::shared_ptr<engine::Template> PoliceCarTemplate() {
    return std::make_shared<engine::Template>("PoliceCar", BuildPolice);
}

}  // namespace content
