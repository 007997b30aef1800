#pragma once
// Hand-built race pieces for the vehicle and world behaviours: a fresh engine with physics, the
// process managers those behaviours read (GameMgr, MapManager, SetManager, ResManager,
// PlayerManager, CarManager), short stand-in clips under "Audio/", and builders for a player car,
// traffic, lanes, bare collider boxes and probes that run test code at the engine's moments.
// Everything is stepped by whole fixed steps.
//
//     LineCarControl* car = MakePlayer({0, 0, 0});
//     CarAI* ai = MakeTraffic({0, 0, 6});
//     Steps(50);  // one second

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullBackend.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/CarManager.h"
#include "game/core/GameMgr.h"
#include "game/core/ProcessScope.h"
#include "game/core/ResManager.h"
#include "game/progress/MapManager.h"
#include "game/progress/PlayerManager.h"
#include "game/progress/SetManager.h"
#include "game/vehicle/InputSystem.h"
#include "game/vehicle/LineCarAudio.h"
#include "game/vehicle/LineCarControl.h"
#include "game/vehicle/SoundManager.h"
#include "game/world/AIBackTrigger.h"
#include "game/world/AIFrontTrigger.h"
#include "game/world/AISpeedTtigger.h"
#include "game/world/CarAI.h"
#include "game/world/PoolW.h"
#include "game/world/RoadSetting.h"
#include "game/world/TriggerStarFont.h"
#include "tests/game/GameFixture.h"
#include "tests/support/Probe.h"

// How MakePlayer builds the player's car.
struct PlayerOptions {
    bool moto = false;
    bool frontVolume = true;  // a TriggerStarFont at Body/Volumes/Front, 2..6 units ahead
    float maxSpeedKmh = 140;
    float acc = 2.5f;
    float brake = 6;
    float fuel = 3;
    bool needles = false;  // "SpeedNeedle" resting at 10 degrees and "RevsNeedle"
};

// How TrafficTemplate builds a traffic car.
struct TrafficOptions {
    bool volumes = false;  // front, back and speed volumes, 3 units deep, ahead of and behind the body
    bool lights = true;    // "LightRed" and "LightYellow" children, hidden
};

class WorldFixture : public GameFixture {
protected:
    static constexpr std::uint32_t kSeed = 20240611;
    static constexpr int kBodyLayer = 10;  // in the traffic and police ray mask
    static constexpr int kQuietLayer = 0;  // in no ray mask: volumes and the player
    static inline const std::vector<float> kLanes{-6, -2, 2, 6};

    enum class BodyKind { None, Kinematic, Dynamic };
    using Probe = testsupport::Probe;

    void SetUp() override {
        GameFixture::SetUp();
        ProcessScope::Create<ResManager>();
        ProcessScope::Create<PlayerManager>();
        ProcessScope::Create<SetManager>();
        ProcessScope::Create<MapManager>();
        ProcessScope::Create<CarManager>(11);
        ProcessScope::Create<GameMgr>();
        for (const char* name : {"BGM0", "click", "Collsion", "medium_horn_0", "medium_horn_1", "ZQ",
                                 "Car_Horn2", "dq", "CC", "engine", "siren"})
            RegisterClip(std::string("Audio/") + name, 0.4f);
        engine::Random::InitState(kSeed);
    }

    static void RegisterClip(const std::string& path, float seconds) {
        engine::Resources::Register(path, [path, seconds] {
            auto clip = std::make_shared<engine::AudioClip>(path.substr(path.find('/') + 1));
            clip->sampleRate = 1000;
            clip->samples.assign(static_cast<size_t>(seconds * 1000), 0.0f);
            return clip;
        });
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(0.02f);
    }

    static GameMgr& Gm() { return *GameMgr::Instance; }
    static void SetMode(Map::Type type) { MapManager::Instance->currentMap->type = type; }

    // ---- Bodies ------------------------------------------------------------------------------

    // A box collider on a new object (under `parent` when given, at a local position then).
    static engine::GameObject* Box(const std::string& name, engine::Vector3 pos, engine::Vector3 size,
                                   const std::string& tag = "Untagged", BodyKind kind = BodyKind::None,
                                   bool trigger = false, int layer = kQuietLayer,
                                   engine::Transform* parent = nullptr) {
        engine::BuildScope scope;
        engine::GameObject* go = engine::GameObject::Create(name, parent);
        go->tag = tag;
        go->layer = layer;
        if (parent)
            go->transform().localPosition = pos;
        else
            go->transform().SetPosition(pos);
        if (kind != BodyKind::None)
            go->AddComponent<engine::Rigidbody>()->isKinematic = kind == BodyKind::Kinematic;
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return go;
    }

    // A behaviour that runs `fixed` every fixed step and `frame` every frame, in creation order with
    // the other behaviours (so after those made before it).
    static Probe* MakeProbe(std::function<void()> fixed, std::function<void()> frame = {}) {
        auto* probe = engine::GameObject::Create("Probe")->AddComponent<Probe>();
        probe->on["FixedUpdate"] = std::move(fixed);
        if (frame) probe->on["Update"] = std::move(frame);
        return probe;
    }

    static RoadSetting* MakeLanes(std::vector<float> lanes = kLanes) {
        engine::BuildScope scope;
        auto* road = engine::GameObject::Create("RoadSetting")->AddComponent<RoadSetting>();
        road->roadWay = std::move(lanes);
        return road;
    }

    // ---- The player's car --------------------------------------------------------------------

    // The car at `pos` facing +z, its solid box 2 x 1.5 x 4 on a dynamic body, handed to GameMgr.
    static LineCarControl* MakePlayer(engine::Vector3 pos, PlayerOptions o = {}) {
        engine::BuildScope scope;
        using engine::GameObject;
        GameObject* root = GameObject::Create("PlayerCar");
        root->tag = "Player";
        root->transform().SetPosition(pos);
        auto* car = root->AddComponent<LineCarControl>();
        car->isMoto = o.moto;
        car->MaxSpeed = o.maxSpeedKmh;
        car->Acc = o.acc;
        car->Brake = o.brake;
        car->Fuel = o.fuel;
        car->speed = LineCarControl::kMinSpeed;
        car->Body = &GameObject::Create("Body", &root->transform())->transform();
        GameObject::Create("Light", car->Body);
        car->rearLight = GameObject::Create("RearLight", &root->transform());
        car->rearLight->SetActive(false);
        car->flame = GameObject::Create("Flame", &root->transform());
        car->flame->SetActive(false);
        auto* audio = root->AddComponent<LineCarAudio>();
        audio->source = root->AddComponent<engine::AudioSource>();
        audio->m_AudioClip = engine::Resources::Load<engine::AudioClip>("Audio/engine");
        root->AddComponent<engine::Rigidbody>();
        root->AddComponent<engine::BoxCollider>()->size = {2, 1.5f, 4};
        if (o.needles) {
            car->speedPointer = &GameObject::Create("SpeedNeedle", &root->transform())->transform();
            car->speedPointer->SetLocalEulerAngles({0, 0, 10});
            car->gearPointer = &GameObject::Create("RevsNeedle", &root->transform())->transform();
        }
        if (o.frontVolume) {
            GameObject* volumes = GameObject::Create("Volumes", car->Body);
            GameObject* front = Box("Front", {0, 0, 4}, {3, 2, 4}, "Untagged", BodyKind::None, true,
                                    kQuietLayer, &volumes->transform());
            front->AddComponent<TriggerStarFont>();
        }
        GameMgr::Instance->lineCarControl = car;
        return car;
    }

    // The driver input, driving `car` from the first step.
    static InputSystem* MakeInput(LineCarControl* car, bool started = true) {
        auto* input = engine::GameObject::Create("Input")->AddComponent<InputSystem>();
        input->lineCarControl = car;
        GameMgr::Instance->start = started;
        return input;
    }

    static TriggerStarFont* FrontOf(LineCarControl* car) {
        engine::Transform* t = car->transform().Find("Body/Volumes/Front");
        return t ? t->gameObject().GetComponent<TriggerStarFont>() : nullptr;
    }

    // ---- Traffic -----------------------------------------------------------------------------

    // A traffic car: tagged "AI", its solid 2 x 1.5 x 4 box on a kinematic body in the ray layers.
    static std::shared_ptr<engine::Template> TrafficTemplate(TrafficOptions o = {},
                                                             const std::string& name = "Traffic") {
        return std::make_shared<engine::Template>(name, [o](engine::GameObject& root) {
            using engine::GameObject;
            root.tag = "AI";
            root.layer = kBodyLayer;
            auto* ai = root.AddComponent<CarAI>();
            root.AddComponent<engine::Rigidbody>()->isKinematic = true;
            root.AddComponent<engine::BoxCollider>()->size = {2, 1.5f, 4};
            engine::Transform& t = root.transform();
            if (o.lights) {
                ai->lightRed = GameObject::Create("LightRed", &t);
                ai->lightRed->SetActive(false);
                ai->lightYellow = GameObject::Create("LightYellow", &t);
                ai->lightYellow->SetActive(false);
            }
            if (o.volumes) {
                Box("FrontVolume", {0, 0, 3.5f}, {2, 1.5f, 3}, "Untagged", BodyKind::None, true, kQuietLayer,
                    &t)
                    ->AddComponent<AIFrontTrigger>();
                Box("BackVolume", {0, 0, -3.5f}, {2, 1.5f, 3}, "Untagged", BodyKind::None, true, kQuietLayer,
                    &t)
                    ->AddComponent<AIBackTrigger>();
                Box("SpeedVolume", {0, 0, -3.5f}, {2, 1.5f, 3}, "Untagged", BodyKind::None, true, kQuietLayer,
                    &t)
                    ->AddComponent<AISpeedTtigger>();
            }
        });
    }

    // One traffic car in the world (not pooled), at `pos` facing +z, at `speed`.
    CarAI* MakeTraffic(engine::Vector3 pos, float speed = 10, TrafficOptions o = {}) {
        templates.push_back(TrafficTemplate(o));
        engine::GameObject* go = engine::Instantiate(*templates.back(), pos, engine::Quaternion::identity());
        CarAI* ai = go->GetComponent<CarAI>();
        ai->speed = speed;
        return ai;
    }

    std::vector<std::shared_ptr<engine::Template>> templates;  // kept alive for the test
};
