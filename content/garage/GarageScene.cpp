#include "content/garage/GarageScene.h"

#include "content/Shapes.h"
#include "content/garage/GarageLayout.h"
#include "content/garage/GarageScreens.h"
#include "content/garage/GarageStore.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/RenderSettings.h"
#include "game/ui/GarageDecor.h"
#include "game/vehicle/SoundManager.h"

namespace content {

using engine::Color;
using engine::GameObject;
using namespace content::garage;

namespace {

void Light() {
    engine::RenderSettings& look = engine::RenderSettings::Current();
    look.skyColor = kSky;
    look.fogColor = kSky;
    look.fogStart = 18;
    look.fogEnd = 60;
    look.sunDirection = {0.35f, -1.0f, 0.55f};
    look.sunColor = Color::FromBytes(255, 244, 230);
    look.sunIntensity = 0.95f;
    look.ambient = Color(0.36f, 0.36f, 0.46f);
}

// The eye draws after any camera a car model carries (depth 0): a model on the stand brings its
// own race camera, and the showroom's walls cover every pixel that camera drew.
void Eye() {
    GameObject* eye = GameObject::Create("GarageCamera");
    eye->transform().localPosition = kCameraPosition;
    eye->transform().SetLocalEulerAngles({kCameraPitch, 0, 0});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->fieldOfView = kCameraFov;
    camera->depth = 1;
    camera->farClipPlane = 120;
}

void Room() {
    GameObject* room = GameObject::Create("Showroom");
    AddPart(*room, "Floor", BoxMesh({80, 0.2f, 80}), PaintMaterial("Floor", kFloor), {0, -0.1f, 10});
    AddPart(*room, "BackWall", BoxMesh({80, 40, 0.4f}), PaintMaterial("Wall", kWall), {0, 20, kBackWallZ});
    // Neon strips along the back wall and a lit pool on the floor under the stand.
    auto neon = GlowMaterial("Neon", kNeon);
    AddPart(*room, "NeonLow", BoxMesh({80, 0.08f, 0.1f}), neon, {0, 1.2f, kBackWallZ - 0.25f});
    AddPart(*room, "NeonHigh", BoxMesh({80, 0.05f, 0.1f}),
            GlowMaterial("NeonWarm", Color::FromBytes(255, 150, 60)), {0, 1.5f, kBackWallZ - 0.25f});
    GameObject* pool = AddPart(*room, "FloorSpot", WheelMesh(kStandRadius + 1.6f, 0.02f, 40),
                               PaintMaterial("FloorSpot", kFloorSpot), {0, 0.005f, 0});
    pool->transform().SetLocalEulerAngles({0, 0, 90});
}

// The display: CarContainer turns; its child the stand; the stand's child CarPos, where the garage
// screen puts the car. The design's roulette hides the object two levels above CarPos (the
// container) and map select hides the container too.
GarageDisplay Display() {
    GameObject* container = GameObject::Create("CarContainer");
    container->AddComponent<CarContainerRotate>()->speed = kTurnDegreesPerSecond;
    GameObject* stand = AddNode(*container, "Stand", {0, 0, 0});
    // The wheel mesh's axis is x: the disc is turned upright on a child, so CarPos stays level.
    GameObject* plinth = AddPart(*stand, "Plinth", WheelMesh(kStandRadius, kStandHeight, 48),
                                 PaintMaterial("Plinth", kStand), {0, kStandHeight * 0.5f, 0});
    plinth->transform().SetLocalEulerAngles({0, 0, 90});
    GameObject* rim = AddPart(*stand, "Rim", WheelMesh(kStandRadius + 0.06f, 0.06f, 48),
                              GlowMaterial("Rim", kNeon), {0, kStandHeight - 0.04f, 0});
    rim->transform().SetLocalEulerAngles({0, 0, 90});
    GameObject* carPos = AddNode(*stand, "CarPos", {0, kStandHeight, 0});
    // The garage screen shows the stand when it opens; the title menu shows the empty showroom.
    stand->SetActive(false);
    return {container, carPos};
}

}  // namespace

void BuildGarage() {
    Light();
    Eye();
    Room();
    const GarageDisplay display = Display();
    GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    BuildGarageScreens(display);
    GarageStore::Build();
}

}  // namespace content
