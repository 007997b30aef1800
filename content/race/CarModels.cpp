#include "content/race/CarModels.h"

#include <string>
#include <vector>

#include "content/Shapes.h"
#include "content/race/Layers.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Camera.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/PlayShare.h"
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
const Color kFactoryPaint[11] = {
    Color::FromBytes(214, 40, 40),  Color::FromBytes(245, 245, 245), Color::FromBytes(30, 90, 200),
    Color::FromBytes(250, 190, 20), Color::FromBytes(20, 20, 24),    Color::FromBytes(40, 160, 80),
    Color::FromBytes(255, 120, 0),  Color::FromBytes(120, 40, 160),  Color::FromBytes(150, 155, 160),
    Color::FromBytes(0, 170, 190),  Color::FromBytes(180, 20, 60)};

// Proportions per car id: the cheaper cars are boxy hatchbacks, the dearer ones low and long.
struct Shape {
    float width, height, length, cabinLength, cabinHeight;
};
const Shape kShapes[11] = {{1.70f, 0.62f, 3.9f, 2.2f, 0.60f}, {1.75f, 0.60f, 4.1f, 2.2f, 0.56f},
                           {1.80f, 0.58f, 4.3f, 2.1f, 0.52f}, {1.82f, 0.55f, 4.4f, 2.0f, 0.50f},
                           {1.85f, 0.52f, 4.5f, 1.9f, 0.46f}, {1.86f, 0.50f, 4.5f, 1.8f, 0.45f},
                           {0.70f, 0.55f, 2.1f, 0.0f, 0.00f}, {1.90f, 0.48f, 4.6f, 1.7f, 0.42f},
                           {1.92f, 0.46f, 4.6f, 1.6f, 0.40f}, {1.95f, 0.45f, 4.7f, 1.6f, 0.38f},
                           {1.98f, 0.42f, 4.8f, 1.5f, 0.36f}};

GameObject* Trigger(GameObject& parent, const char* name, const Vector3& at, const Vector3& size) {
    GameObject* volume = AddNode(parent, name, at);
    volume->layer = kLayerTriggers;
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return volume;
}

std::shared_ptr<engine::Template> SparkTemplate() {
    static std::weak_ptr<engine::Template> cached;
    if (auto t = cached.lock()) return t;
    auto t = std::make_shared<engine::Template>("Spark", [](GameObject& root) {
        auto spark = GlowMaterial("Spark", Color::FromBytes(255, 220, 120));
        AddPart(root, "Flash", BoxMesh({0.25f, 0.5f, 1.2f}), spark, {0, 0, 0});
    });
    cached = t;
    return t;
}

void BuildCar(GameObject& root, int id) {
    const Shape& s = kShapes[id];
    const bool moto = id == kMotorbikeId;
    auto paint = PaintMaterial(("CarOK" + std::to_string(id) + "Paint").c_str(), kFactoryPaint[id]);
    auto glass = PaintMaterial("Glass", Color::FromBytes(28, 36, 48));
    auto tyre = PaintMaterial("Tyre", Color::FromBytes(24, 24, 24));
    auto trim = PaintMaterial("Trim", Color::FromBytes(60, 60, 66));
    root.tag = "Player";
    root.layer = kLayerPlayer;
    root.AddComponent<PlayShare>()->bodyMaterial = paint;

    // The body and everything that tilts with it.
    GameObject* body = AddNode(root, "Body", {0, 0, 0});
    const float wheelRadius = moto ? 0.33f : 0.34f;
    const float chassisY = wheelRadius + s.height * 0.5f;
    if (moto) {
        AddPart(*body, "Tank", WedgeMesh({0.45f, 0.35f, 1.1f}, 0.2f, 0.1f), paint, {0, 0.85f, 0.1f});
        AddPart(*body, "Frame", BoxMesh({0.3f, 0.3f, 1.7f}), trim, {0, 0.6f, 0});
        AddPart(*body, "Seat", BoxMesh({0.35f, 0.12f, 0.7f}), trim, {0, 0.98f, -0.45f});
        AddPart(*body, "Rider", BoxMesh({0.45f, 0.7f, 0.35f}), glass, {0, 1.35f, -0.35f});
    } else {
        AddPart(*body, "Chassis", WedgeMesh({s.width, s.height, s.length}, 0.35f, 0.15f), paint, {0, chassisY, 0});
        AddPart(*body, "Cabin", WedgeMesh({s.width * 0.86f, s.cabinHeight, s.cabinLength}, 0.45f, 0.3f), glass,
                {0, chassisY + (s.height + s.cabinHeight) * 0.5f, -0.15f});
    }
    GameObject* headLights = AddNode(*body, "Light", {0, chassisY, s.length * 0.5f});
    auto lamp = GlowMaterial("HeadLight", Color::FromBytes(255, 250, 220));
    const std::vector<float> lampX = moto ? std::vector<float>{0.0f} : std::vector<float>{-0.55f, 0.55f};
    for (float x : lampX)
        AddPart(*headLights, "Lamp", BoxMesh({0.32f, 0.14f, 0.05f}), lamp, {x * s.width / 1.8f, 0.05f, 0});
    GameObject* rearLights = AddNode(*body, "RearLight", {0, chassisY + 0.05f, -s.length * 0.5f});
    auto red = GlowMaterial("BrakeLight", Color::FromBytes(255, 30, 30));
    for (float x : lampX)
        AddPart(*rearLights, "Lamp", BoxMesh({0.3f, 0.12f, 0.05f}), red, {x * s.width / 1.8f, 0, 0});
    rearLights->SetActive(false);
    GameObject* flame = AddPart(*body, "Flame", WedgeMesh({0.18f, 0.18f, 0.7f}, 0, 0.08f),
                                GlowMaterial("Flame", Color::FromBytes(255, 140, 30)),
                                {moto ? 0.15f : 0.45f, wheelRadius, -s.length * 0.5f - 0.35f});
    flame->SetActive(false);

    // The wheels and the cockpit the driver's-seat view sees.
    std::vector<engine::Transform*> wheels;
    auto wheelMesh = WheelMesh(wheelRadius, moto ? 0.12f : 0.24f);
    std::vector<Vector3> wheelSpots = moto ? std::vector<Vector3>{{0, wheelRadius, 0.72f}, {0, wheelRadius, -0.72f}}
                                           : std::vector<Vector3>{{-s.width * 0.47f, wheelRadius, s.length * 0.32f},
                                                                  {s.width * 0.47f, wheelRadius, s.length * 0.32f},
                                                                  {-s.width * 0.47f, wheelRadius, -s.length * 0.32f},
                                                                  {s.width * 0.47f, wheelRadius, -s.length * 0.32f}};
    for (size_t i = 0; i < wheelSpots.size(); ++i)
        wheels.push_back(&AddPart(*body, ("Wheel" + std::to_string(i)).c_str(), wheelMesh, tyre, wheelSpots[i])
                              ->transform());
    const float seatX = moto ? 0.0f : -0.36f;
    const float dashY = moto ? 1.05f : chassisY + s.height * 0.5f + 0.12f;
    GameObject* steering = AddPart(*body, "SteeringWheel",
                                   moto ? BoxMesh({0.75f, 0.05f, 0.05f}) : WheelMesh(0.18f, 0.04f, 10), trim,
                                   {seatX, dashY, moto ? 0.55f : 0.45f});
    auto needle = GlowMaterial("Needle", Color::FromBytes(255, 80, 40));
    GameObject* speedNeedle = AddPart(*body, "SpeedPointer", BoxMesh({0.01f, 0.08f, 0.01f}), needle,
                                      {seatX - 0.1f, dashY + 0.08f, moto ? 0.5f : 0.62f});
    GameObject* revsNeedle = AddPart(*body, "GearPointer", BoxMesh({0.01f, 0.08f, 0.01f}), needle,
                                     {seatX + 0.1f, dashY + 0.08f, moto ? 0.5f : 0.62f});

    // The showroom light the race switches off, and the blob shadow.
    AddPart(root, "Light", BoxMesh({0.1f, 0.1f, 0.1f}), lamp, {0, 2.6f, 0});
    GameObject* shadow = AddPart(root, "Shadow", BoxMesh({s.width + 0.3f, 0.01f, s.length + 0.3f}),
                                 PaintMaterial("Shadow", Color(0, 0, 0, 0.45f)), {0, 0.01f, 0});

    // Camera mounts: views 0 and 1 behind, view 3 in the driver's seat; the carrier holds the camera.
    GameObject* lean = moto ? AddNode(root, "CameraTransform", {0, 0, 0}) : nullptr;
    GameObject& mountParent = lean ? *lean : root;
    GameObject* follow1 = AddNode(mountParent, "CameraFollow1", {0, 2.2f, -6.0f});
    follow1->transform().SetLocalEulerAngles({9, 0, 0});
    GameObject* follow2 = AddNode(root, "CameraFollow2", {0, 3.6f, -9.0f});
    follow2->transform().SetLocalEulerAngles({13, 0, 0});
    GameObject* follow3 = AddNode(*body, "CameraFollow3", {seatX, dashY + 0.38f, moto ? 0.1f : -0.05f});
    GameObject* carrier = AddNode(root, "CameraContiner", follow1->transform().localPosition);
    carrier->transform().localRotation = follow1->transform().localRotation;
    GameObject* eye = AddNode(*carrier, "MainCamera", {0, 0, 0});
    eye->AddComponent<engine::Camera>()->fieldOfView = 62;
    eye->AddComponent<engine::AudioListener>();
    GameObject* mirror = AddNode(root, "BackCamera", {0, 1.45f, 0.3f});
    mirror->transform().SetLocalEulerAngles({4, 180, 0});
    auto* mirrorCamera = mirror->AddComponent<engine::Camera>();
    mirrorCamera->targetTexture = std::make_shared<engine::RenderTexture>();
    mirrorCamera->depth = -1;
    mirrorCamera->fieldOfView = 45;
    mirror->SetActive(false);

    // The body collider and rigid body; the race makes the body solid and non-kinematic.
    auto* box = root.AddComponent<engine::BoxCollider>();
    box->center = {0, 0.75f, 0};
    box->size = {moto ? 0.8f : s.width, 1.4f, s.length};
    root.AddComponent<engine::Rigidbody>()->isKinematic = true;

    // Sensors: the front crash volume three levels below the root, the near-miss volume, the sides.
    GameObject* sensors = AddNode(root, "Sensors", {0, 0, 0});
    GameObject* front = AddNode(*sensors, "Front", {0, 0, 0});
    Trigger(*front, "FrontVolume", {0, 0.75f, s.length * 0.5f + 0.9f}, {moto ? 0.8f : s.width - 0.1f, 1.2f, 1.6f})
        ->AddComponent<TriggerStarFont>();
    // The race moves the near-miss volume to the car's own position every step, so it sits there.
    GameObject* nearMiss = Trigger(root, "NearMiss", {0, 0, 0}, {7.2f, 1.6f, s.length + 3.0f});
    nearMiss->GetComponent<engine::BoxCollider>()->center = {0, 0.75f, 0};
    nearMiss->AddComponent<engine::AudioSource>();
    nearMiss->AddComponent<TriggerScore>();
    for (float side : {-1.0f, 1.0f}) {
        GameObject* strip = Trigger(root, side < 0 ? "SideL" : "SideR",
                                    {side * (box->size.x * 0.5f + 0.2f), 0.75f, 0}, {0.35f, 1.0f, s.length - 0.4f});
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
    car->steery = moto ? 0.0f : 0.0f;
    car->motoX = moto ? 20.0f : 0.0f;
    car->bodyRotationSpeed = moto ? 6.0f : 4.0f;
    car->pitch = 0.08f + 0.01f * static_cast<float>(id);
    car->camerZ = 0.6f;
}

}  // namespace

std::shared_ptr<engine::Template> CarModelTemplate(int id) {
    return std::make_shared<engine::Template>("CarModel" + std::to_string(id),
                                              [id](GameObject& root) { BuildCar(root, id); });
}

}  // namespace content
