#include "content/race/TrafficModels.h"

#include <string>

#include "content/Shapes.h"
#include "content/race/Layers.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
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

struct TrafficType {
    const char* name;
    Vector3 size;  // width, height, length of the body
    Color paint;
    bool tall;     // a box body (van, bus, truck) rather than a car with a cabin
};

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

GameObject* Trigger(GameObject& parent, const char* name, const Vector3& at, const Vector3& size) {
    GameObject* volume = AddNode(parent, name, at);
    volume->layer = kLayerTriggers;
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return volume;
}

void AddLights(GameObject& body, const Vector3& size, float y, GameObject*& red, GameObject*& yellow) {
    red = AddNode(body, "LightRed", {0, y, -size.z * 0.5f - 0.02f});
    auto redGlow = GlowMaterial("TrafficBrake", Color::FromBytes(255, 20, 20));
    for (float x : {-0.38f, 0.38f}) AddPart(*red, "Lamp", BoxMesh({0.3f, 0.14f, 0.04f}), redGlow, {x * size.x, 0, 0});
    red->SetActive(false);
    yellow = AddNode(body, "LightYellow", {0, y, size.z * 0.5f + 0.02f});
    auto amber = GlowMaterial("TrafficIndicator", Color::FromBytes(255, 170, 20));
    for (float x : {-0.42f, 0.42f}) AddPart(*yellow, "Lamp", BoxMesh({0.18f, 0.12f, 0.04f}), amber, {x * size.x, 0, 0});
    yellow->SetActive(false);
}

void BuildTraffic(GameObject& root, const TrafficType& type) {
    const Vector3& s = type.size;
    root.tag = "AI";
    root.layer = kLayerTraffic;
    auto paint = PaintMaterial(type.name, type.paint);
    auto glass = PaintMaterial("Glass", Color::FromBytes(28, 36, 48));
    auto tyre = PaintMaterial("Tyre", Color::FromBytes(24, 24, 24));
    const float wheelRadius = type.tall ? 0.45f : 0.34f;
    GameObject* body = AddNode(root, "Body", {0, 0, 0});
    const float bodyY = wheelRadius + s.y * 0.5f;
    if (type.tall) {
        AddPart(*body, "Box", BoxMesh(s), paint, {0, bodyY, 0});
        AddPart(*body, "Windscreen", BoxMesh({s.x * 0.9f, s.y * 0.35f, 0.05f}), glass,
                {0, bodyY + s.y * 0.2f, s.z * 0.5f + 0.01f});
    } else {
        AddPart(*body, "Chassis", WedgeMesh(s, 0.3f, 0.15f), paint, {0, bodyY, 0});
        AddPart(*body, "Cabin", WedgeMesh({s.x * 0.86f, 0.55f, s.z * 0.48f}, 0.4f, 0.3f), glass,
                {0, bodyY + s.y * 0.5f + 0.27f, -0.1f});
    }
    auto wheel = WheelMesh(wheelRadius, 0.26f);
    for (float z : {s.z * 0.33f, -s.z * 0.33f})
        for (float x : {-s.x * 0.45f, s.x * 0.45f}) AddPart(*body, "Wheel", wheel, tyre, {x, wheelRadius, z});
    GameObject* red = nullptr;
    GameObject* yellow = nullptr;
    AddLights(*body, s, bodyY, red, yellow);

    auto* box = root.AddComponent<engine::BoxCollider>();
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
    Trigger(root, "FrontTrigger", {0, 0.8f, s.z * 0.5f + 2.6f}, {1.4f, 1.2f, 4.6f})->AddComponent<AIFrontTrigger>();
    Trigger(root, "BackTrigger", {0, 0.8f, -s.z * 0.5f - 2.1f}, {1.6f, 1.2f, 3.8f})->AddComponent<AIBackTrigger>();
    Trigger(root, "SpeedTrigger", {0, 0.8f, -s.z * 0.5f - 1.4f}, {1.2f, 1.0f, 2.4f})->AddComponent<AISpeedTtigger>();
}

void BuildPolice(GameObject& root) {
    root.tag = "Police";
    root.layer = kLayerPolice;
    const Vector3 s{1.85f, 0.6f, 4.7f};
    auto white = PaintMaterial("PoliceWhite", Color::FromBytes(240, 240, 245));
    auto black = PaintMaterial("PoliceBlack", Color::FromBytes(20, 22, 30));
    auto tyre = PaintMaterial("Tyre", Color::FromBytes(24, 24, 24));
    GameObject* body = AddNode(root, "Body", {0, 0, 0});
    const float bodyY = 0.34f + s.y * 0.5f;
    AddPart(*body, "Chassis", WedgeMesh(s, 0.3f, 0.15f), white, {0, bodyY, 0});
    AddPart(*body, "Doors", BoxMesh({s.x + 0.02f, s.y * 0.5f, s.z * 0.4f}), black, {0, bodyY, 0});
    AddPart(*body, "Cabin", WedgeMesh({s.x * 0.86f, 0.55f, 2.2f}, 0.4f, 0.3f), black, {0, bodyY + 0.57f, -0.1f});
    GameObject* bar = AddNode(*body, "LightBar", {0, bodyY + 0.9f, -0.1f});
    GameObject* blue = AddNode(*bar, "BlueLight", {-0.35f, 0, 0});
    AddPart(*blue, "Beacon", BoxMesh({0.5f, 0.15f, 0.18f}), GlowMaterial("Blue", Color::FromBytes(40, 90, 255)),
            {0, 0, 0});
    GameObject* redBeacon = AddNode(*bar, "RedLight", {0.35f, 0, 0});
    AddPart(*redBeacon, "Beacon", BoxMesh({0.5f, 0.15f, 0.18f}), GlowMaterial("Red", Color::FromBytes(255, 30, 30)),
            {0, 0, 0});
    auto wheelMesh = WheelMesh(0.34f, 0.26f);
    GameObject* front = AddNode(*body, "Wheel1", {0, 0.34f, s.z * 0.32f});
    GameObject* back = AddNode(*body, "Wheel2", {0, 0.34f, -s.z * 0.32f});
    for (GameObject* axle : {front, back})
        for (float x : {-s.x * 0.45f, s.x * 0.45f}) AddPart(*axle, "Tyre", wheelMesh, tyre, {x, 0, 0});

    auto* box = root.AddComponent<engine::BoxCollider>();
    box->center = {0, 0.75f, 0};
    box->size = {s.x, 1.5f, s.z};
    root.AddComponent<engine::Rigidbody>()->isKinematic = true;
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

std::vector<std::shared_ptr<engine::Template>> TrafficTemplates() {
    std::vector<std::shared_ptr<engine::Template>> out;
    for (const TrafficType& type : kTypes)
        out.push_back(std::make_shared<engine::Template>(type.name, [&type](GameObject& root) { BuildTraffic(root, type); }));
    return out;
}

std::shared_ptr<engine::Template> PoliceCarTemplate() {
    return std::make_shared<engine::Template>("PoliceCar", BuildPolice);
}

}  // namespace content
