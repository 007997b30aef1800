/*
 * Puts a whole small race together in code and drives it frame by frame. SetUp registers templates
 * and a scene builder, EnterRace writes the chosen mode and car into the shared managers and loads
 * the scene, and that load runs BuildRace. Time then moves only when a test calls Steps or
 * FinishCountdown. The player car is reached through GameMgr's instance, so the car helpers work
 * only after EnterRace. The builders share one running cell counter, which gives each widget a
 * place of its own.
 */
#pragma once
// A small race scene for the race controller and its screens: the start scene's managers, a player
// car template with every part the race touches, one traffic template, a police car resource, and a
// scene with GamePlay, the pool, the sound service, the driver input, the countdown and the four
// race screens on one canvas. Every widget has its own cell of a grid, so a click by name always
// reaches the widget named.
//
//     EnterRace(Map::Type::Timer);   // scene loaded, set-up run, no physics step yet
//     Steps(50);                      // one second of fixed steps
//     UiDriver::Click("btnPause");

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "game/core/CarManager.h"
#include "game/core/GameContext.h"
#include "game/core/GameMgr.h"
#include "game/core/GamePlay.h"
#include "game/core/UIGameStart.h"
#include "game/progress/MapManager.h"
#include "game/progress/PlayerManager.h"
#include "game/progress/SetManager.h"
#include "game/ui/GameInfoView.h"
#include "game/ui/GameView.h"
#include "game/ui/OverView.h"
#include "game/ui/PauseView.h"
#include "game/vehicle/InputSystem.h"
#include "game/vehicle/LineCarAudio.h"
#include "game/vehicle/LineCarControl.h"
#include "game/vehicle/SoundManager.h"
#include "game/world/CarAI.h"
#include "game/world/PoliceCar.h"
#include "game/world/PoolW.h"
#include "game/world/SpawnParent.h"
#include "tests/game/GameFixture.h"

class RaceFixture : public GameFixture {
protected:
    static constexpr const char* kRaceScene = "TestRace";
    // Not a lane centre: the lanes lie at x = -4.5, -1.5, 1.5 and 4.5, so the car starts half a
    // unit to the right of the third. Being off zero in x and z, it also shows up code that mixes
    // local and world positions.
    static constexpr engine::Vector3 kOrigin{2, 0, 10};  // where GamePlay, and so the car, starts

    void SetUp() override {
        // The order matters: the base set-up comes first, then scene 0 brings up the managers, and
        // only then is there a gameContext to write the templates into. A failed ASSERT in SetUp
        // keeps the test body from running.
        GameFixture::SetUp();
        ASSERT_TRUE(engine->LoadSceneNow(0));  // start-up: the managers
        // The index agrees with the carId of EnterRace: 0 is the car, 1 the motorbike. Each gets a
        // list of one model.
        GameContext::gameContext->carModels[0] = {CarTemplate(false)};
        GameContext::gameContext->carModels[1] = {CarTemplate(true)};
        GameContext::gameContext->ais = {TrafficTemplate()};
        // Registers a maker, not a finished template: each call of the lambda builds a new one.
        engine::Resources::Register("PoliceCar", [] { return PoliceTemplate(); });
        // The builder captures this fixture, so it may run only while the fixture lives. It reads
        // the variant flags at load time, not here.
        engine::SceneManager::Register(kRaceScene, [this] { BuildRace(); });
    }

    // Loads the race in `mode` with car `carId` (1 is a motorbike) and runs its set-up.
    void EnterRace(Map::Type mode = Map::Type::One, int carId = 0) {
        // Mode and car are written before the load, because the scene's set-up runs during the
        // load and the frame after it; written later, they would miss it.
        MapManager::Instance->currentMap->type = mode;
        // currentCar only points at an entry that the cars list keeps. carId is not checked: -1
        // would become a huge size_t, and only 0 and 1 are given models in SetUp.
        CarManager::Instance->currentCar = CarManager::Instance->cars[static_cast<size_t>(carId)].get();
        // A failed ASSERT leaves only EnterRace, not the test that called it; a test that must
        // stop there has to check for a fatal failure itself.
        ASSERT_TRUE(engine->LoadSceneNow(kRaceScene));
        engine->Frame(0);  // Start calls, no fixed step
        ASSERT_NE(PlayerCar(), nullptr);
    }

    // Fixed steps of 0.02 s, one per frame.
    void Steps(int n) {
        // Many small frames instead of one long one, so per-frame code runs as often as the fixed
        // steps: Steps(50) is 50 frames of 0.02 s, one second. Zero or a negative n does nothing.
        for (int i = 0; i < n; ++i) engine->Frame(0.02f);
    }
    // Runs until the countdown has finished.
    void FinishCountdown() {
        while (!GameMgr::Instance->start) Steps(1);
    }

    // Looks the car up on each call, so a test that loads the race again gets the new car and not
    // a stale pointer.
    static LineCarControl* PlayerCar() { return GameMgr::Instance->lineCarControl.get(); }
    // The path starts below the car's root, as in "Body/Light". The car is not checked for null,
    // so EnterRace must have succeeded.
    static engine::Transform* Part(const char* path) { return PlayerCar()->transform().Find(path); }

    // Presses and releases a hold button at its centre, as a finger would.
    static bool Press(const char* name) { return Pointer(name, true); }
    // The centre is looked up again here, so a button that moved or vanished since the press is
    // not released where it was pressed.
    static bool Release(const char* name) { return Pointer(name, false); }

    // ---- Templates -------------------------------------------------------------------------

    static std::shared_ptr<engine::Template> CarTemplate(bool moto) {
        // moto is captured by value because the lambda outlives this call: it runs whenever a car
        // is made from the template.
        return std::make_shared<engine::Template>(
            moto ? "TestMoto" : "TestCar", [moto](engine::GameObject& root) {
                using engine::GameObject;
                root.tag = "Player";
                // The part pointers are filled in below, after the component is added, so code
                // that runs inside AddComponent cannot count on them.
                auto* car = root.AddComponent<LineCarControl>();
                car->isMoto = moto;
                engine::Transform& t = root.transform();
                // The body is a child of its own, so it can move apart from the root, which holds
                // the collider and the rigidbody.
                car->Body = &GameObject::Create("Body", &t)->transform();
                GameObject::Create("Light", car->Body);  // head lights, found as "Body/Light"
                // Same name as the head lights but directly under the root, so only the path tells
                // the two apart.
                GameObject::Create("Light", &t);
                // Offsets are in the car's frame, negative z behind it. With the car unturned at
                // kOrigin (2, 0, 10), this mount is at (2, 2, 4).
                car->cameraFollow1 = Mount("CameraFollow1", t, {0, 2, -6});
                car->cameraFollow2 = Mount("CameraFollow2", t, {0, 3, -9});
                car->cameraFollow3 = Mount("CameraFollow3", t, {0, 1, 0.5f});
                // Starts at a place that none of the three follow mounts has, so a test can see
                // whether the view was really set.
                car->cameraContnier = Mount("CameraContnier", t, {0, 5, -5});
                car->rearLight = GameObject::Create("RearLight", &t);
                // The rear light and the flame start switched off, so finding one active means the
                // race switched it on.
                car->rearLight->SetActive(false);
                // A bare object without a Camera component: its place and active state can be
                // tested, but not a picture.
                car->backCamera = GameObject::Create("BackCamera", &t);
                car->flame = GameObject::Create("Flame", &t);
                car->flame->SetActive(false);
                auto* audio = root.AddComponent<LineCarAudio>();
                audio->source = root.AddComponent<engine::AudioSource>();
                audio->source->loop = true;
                // Left as a crash leaves them, so a set-up that does not reset them shows.
                car->useFull = true;
                // Kinematic, so the car goes where its controller puts it and not where forces
                // would push it.
                root.AddComponent<engine::Rigidbody>()->isKinematic = true;
                auto* box = root.AddComponent<engine::BoxCollider>();
                // Full width, height and length: half of 4.2, so 2.1 units, lies ahead of the
                // box's centre and 2.1 behind.
                box->size = {1.8f, 1.2f, 4.2f};
                box->isTrigger = true;
            });
    }

    // Gives only the tag and the controller; the template adds no collider, body or visible parts.
    static std::shared_ptr<engine::Template> TrafficTemplate() {
        return std::make_shared<engine::Template>("TestTraffic", [](engine::GameObject& root) {
            root.tag = "AI";
            root.AddComponent<CarAI>();
        });
    }

    // Leaves road and roadWays unset, unlike the scene's own police car in BuildRace, which gets
    // both there.
    static std::shared_ptr<engine::Template> PoliceTemplate() {
        return std::make_shared<engine::Template>("PoliceCar", [](engine::GameObject& root) {
            root.tag = "Police";
            root.AddComponent<PoliceCar>();
        });
    }

    // ---- The scene -------------------------------------------------------------------------

    void BuildRace() {
        using engine::GameObject;
        // The scene can be loaded more than once in a test. One build uses 70 cells, so without
        // this reset a second would run to 140, past the 96 that fit the canvas.
        cell = 0;
        GameObject* origin = GameObject::Create("GamePlay");
        // Set before GamePlay is added, so the component finds its place from the start.
        origin->transform().localPosition = kOrigin;
        auto* play = origin->AddComponent<GamePlay>();
        play->spawnParent = GameObject::Create("SpawnParent")->AddComponent<SpawnParent>();
        play->CameraFollow3 = &GameObject::Create("SceneCameraFollow3")->transform();
        play->roads = &GameObject::Create("Roads")->transform();
        // Lanes from left to right, 3 units apart: i = 0 gives x = -4.5 and i = 3 gives 4.5.
        for (int i = 0; i < 4; ++i)
            play->roadWay.push_back(
                Mount(("Way" + std::to_string(i)).c_str(), *play->roads, {-4.5f + 3 * i, 0, 0}));
        if (scenePolice) {
            play->policeCar = GameObject::Create("ScenePolice")->AddComponent<PoliceCar>();
            play->policeCar->road = play->roads;  // a scene's own police car has its lanes wired in the scene
            // Must come after the loop above; assigned earlier, the list would still be empty.
            play->policeCar->roadWays = play->roadWay;
        }
        GameObject::Create("Pool")->AddComponent<PoolW>();
        GameObject::Create("Sound")->AddComponent<SoundManager>();

        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>()->Stretch();
        // The view components live on an object outside the canvas, and only their UIRoot pages
        // hang on it. Switching a page off therefore leaves its view running.
        GameObject* screens = GameObject::Create("Screens");
        // The order of these calls settles the cells: the game view takes 0 to 12, the info screen
        // starts at 13.
        BuildGameView(*screens->AddComponent<GameView>(), canvas->transform());
        BuildInfo(*screens->AddComponent<GameInfoView>(), canvas->transform());
        BuildPause(*screens->AddComponent<PauseView>(), canvas->transform());
        BuildOver(*screens->AddComponent<OverView>(), canvas->transform());

        auto* countdown = GameObject::Create("Countdown", &canvas->transform())->AddComponent<UIGameStart>();
        countdown->g1 = Widget("g1", countdown->transform());
        countdown->g2 = Widget("g2", countdown->transform());
        countdown->g3 = Widget("g3", countdown->transform());
    }

    void BuildGameView(GameView& v, engine::Transform& canvas) {
        engine::GameObject* root = Page("GameViewRoot", canvas);
        v.UIRoot = root;
        // Sits on an object of its own, so hiding the game view's root does not switch the input
        // off.
        auto* input = engine::GameObject::Create("Input")->AddComponent<InputSystem>();
        // All three control groups are left active; which one shows is for the code under test to
        // decide.
        input->wControll = Page("WControl", root->transform());
        input->aControll = Page("AControl", root->transform());
        input->gControll = Page("GControl", root->transform());
        engine::Transform& arrows = input->aControll->transform();
        v.btnSteerLeft = MakeButton("btnSteerLeft", arrows);
        v.btnSteerRight = MakeButton("btnSteerRight", arrows);
        v.btnThrottleA = MakeButton("btnThrottleA", arrows);
        v.btnBrakeA = MakeButton("btnBrakeA2", arrows);  // the arrow brake is named after the scene
        v.btnThrottleW = MakeButton("btnThrottleW", input->wControll->transform());
        v.btnBrakeW = MakeButton("btnBrakeW", input->wControll->transform());
        v.btnThrottleG = MakeButton("btnThrottleG", input->gControll->transform());
        v.btnBrakeG = MakeButton("btnBrakeG", input->gControll->transform());
        v.btnFull = MakeButton("btnFull", root->transform());
        v.btnHorn = MakeButton("btnHorn", root->transform());
        v.btnCamera = MakeButton("btnCamera", root->transform());
        v.btnPause = MakeButton("btnPause", root->transform());
        v.imgFull = Widget("imgFull", root->transform())->GetComponent<engine::Image>();
    }

    void BuildInfo(GameInfoView& v, engine::Transform& canvas) {
        engine::GameObject* root = Page("InfoRoot", canvas);
        v.UIRoot = root;
        engine::Transform& r = root->transform();
        v.txtCurrentSpeed = MakeText("txtCurrentSpeed", r);
        v.imgIndic = MakeImage("imgIndic", r);
        v.txtHighSpeed = MakeText("txtHighSpeed", r);
        v.imgHighSpeed = MakeImage("imgHighSpeed", r);
        v.txtScore = MakeText("txtScore", r);
        v.txtPassScore = MakeText("txtPassScore", r);
        v.txtCurrentGear = MakeText("txtCurrentGear", r);
        v.txtTime = MakeText("txtTime", r);
        v.imgTime = MakeImage("imgTime", r);
        v.imgTimeBg = MakeImage("imgTimeBg", r);
        v.txtDis = MakeText("txtDis", r);
        v.imgSpeed = MakeImage("imgSpeed", r);
    }

    void BuildPause(PauseView& v, engine::Transform& canvas) {
        engine::GameObject* root = Page("PauseRoot", canvas);
        v.UIRoot = root;
        v.imgPause = Page("imgPause", root->transform())->GetComponent<engine::Image>();
        engine::Transform& p = v.imgPause->transform();
        v.btnResume = MakeButton("btnResume", p);
        // The prefixes "pause" and "over" keep apart the buttons and texts that both screens have,
        // since a click by name needs a name that occurs once.
        v.btnRestart = MakeButton("pauseRestart", p);
        v.btnQuit = MakeButton("btnQuit", p);
        v.btnShowSet = MakeButton("btnShowSet", p);
        v.btnGame1 = MakeButton("pauseGame1", p);
        v.btnGame2 = MakeButton("pauseGame2", p);
        // Without these two, the fields keep the values PauseView gives them and each later widget
        // moves up two cells, so a test should go by names and not by fixed positions.
        if (pauseRankAndLevel) {
            v.btnRank = MakeButton("pauseRank", p);
            v.btnLevel = MakeButton("pauseLevel", p);
        }
        v.txtScore = MakeText("pauseScore", p);
        v.txtDistance = MakeText("pauseDistance", p);
        v.txtMiss = MakeText("pauseMiss", p);
        v.txtHightSpeed = MakeText("pauseHightSpeed", p);
        v.imgSet = Page("imgSet", root->transform())->GetComponent<engine::Image>();
        v.imgSet->gameObject().SetActive(false);
        engine::Transform& s = v.imgSet->transform();
        v.btnSound = MakeButton("btnSound", s);
        v.btnMirrors = MakeButton("btnMirrors", s);
        v.btnCloseSet = MakeButton("btnCloseSet", s);
        // The order counts, because a choice is an index: 0 tilt, 1 buttons, 2 wheel, the same
        // numbers the race hint uses for its layouts.
        v.dropControl = MakeDropdown("dropControl", s, {"Tilt", "Buttons", "Wheel"});
        v.dropCamera = MakeDropdown("dropCamera", s, {"View 1", "View 2", "View 3", "View 4"});
        v.txtSound = MakeText("txtSound", s);
        v.txtMirrors = MakeText("txtMirrors", s);
        v.imgSound = MakeImage("imgSound", s);
        v.imgMirrors = MakeImage("imgMirrors", s);
        v.on = "UI/on";
        v.off = "UI/off";
        // Switched off last, with imgPause still active beneath it and imgSet not: switching the
        // root on again shows the menu without the settings.
        root->SetActive(false);
    }

    void BuildOver(OverView& v, engine::Transform& canvas) {
        engine::GameObject* root = Page("OverRoot", canvas);
        v.UIRoot = root;
        v.imgCrashed = Page("imgCrashed", root->transform())->GetComponent<engine::Image>();
        v.btnFree = MakeButton("btnFree", v.imgCrashed->transform());
        v.btnCancel = MakeButton("btnCancel", v.imgCrashed->transform());
        v.imgCarUp = Page("imgCarUp", root->transform())->GetComponent<engine::Image>();
        engine::Transform& u = v.imgCarUp->transform();
        v.btnGarageGift = MakeButton("btnGarageGift", u);
        v.btnGarageNextCar = MakeButton("btnGarageNextCar", u);
        v.btnGarageUpCar = MakeButton("btnGarageUpCar", u);
        v.btnClose = MakeButton("btnClose", u);
        v.imgOver = Page("imgOver", root->transform())->GetComponent<engine::Image>();
        engine::Transform& o = v.imgOver->transform();
        v.imgBroken = MakeImage("imgBroken", o);
        v.txtScore = MakeText("overScore", o);
        v.txtCoins = MakeText("overCoins", o);
        v.txtHightScore = MakeText("overHightScore", o);
        v.txtDistance = MakeText("overDistance", o);
        v.txtMiss = MakeText("overMiss", o);
        v.txtHighSpeed = MakeText("overHighSpeed", o);
        v.btnMenu = MakeButton("btnMenu", o);
        v.btnRestart = MakeButton("overRestart", o);
        v.btnRank = MakeButton("overRank", o);
        v.btnLevel = MakeButton("overLevel", o);
        v.btnRate = MakeButton("btnRate", o);
        v.btnShare = MakeButton("btnShare", o);
        v.btnGame1 = MakeButton("overGame1", o);
        v.btnGame2 = MakeButton("overGame2", o);
        // Unlike the pause screen, no page is left active here, so switching the root on shows
        // nothing until the view also picks a page.
        for (engine::Image* page : {v.imgCrashed, v.imgCarUp, v.imgOver}) page->gameObject().SetActive(false);
        root->SetActive(false);
    }

    // Scene variants, set before EnterRace.
    bool pauseRankAndLevel = true;  // false: a pause screen without its optional rank and level buttons
    bool scenePolice = false;       // true: the scene places its own police car

private:
    // The position is local to the parent. The scene owns the object; the returned pointer is only
    // for wiring it up.
    static engine::Transform* Mount(const char* name, engine::Transform& parent, engine::Vector3 at) {
        engine::GameObject* go = engine::GameObject::Create(name, &parent);
        go->transform().localPosition = at;
        return &go->transform();
    }

    // A full-canvas container that takes no hits itself.
    static engine::GameObject* Page(const char* name, engine::Transform& parent) {
        engine::GameObject* go = engine::GameObject::Create(name, &parent);
        go->AddComponent<engine::RectTransform>()->Stretch();
        // Pages of several screens cover the same canvas, so one that took hits could catch a
        // click meant for a button on another. The image is still needed, since the views hold
        // some of their pages as Image pointers.
        go->AddComponent<engine::Image>()->raycastTarget = false;
        return go;
    }

    // A widget in the next free grid cell (12 columns of 8 rows over the 1280x720 canvas).
    engine::GameObject* Widget(const char* name, engine::Transform& parent, bool withImage = true) {
        engine::GameObject* go = engine::GameObject::Create(name, &parent);
        auto* rect = go->AddComponent<engine::RectTransform>();
        // Smaller than the 106 by 90 spacing of the cells, which leaves gaps of 10 and 14 units,
        // so neighbours never overlap.
        rect->sizeDelta = {96, 76};
        // Column is the remainder, row the whole-number quotient, counted from the canvas centre.
        // Cell 0 is at (-583, 315); cell 13 is column 1, row 1, at (-477, 225). The outer edges
        // reach 631 and 353, inside the half-canvas of 640 by 360.
        rect->anchoredPosition = {-583.0f + 106.0f * static_cast<float>(cell % 12),
                                  315.0f - 90.0f * static_cast<float>(cell / 12)};
        // Nothing stops the count at the grid's end: cell 96 would be at y = -405, below the
        // canvas edge at -360. Widgets added to the scene have to stay within the 96.
        ++cell;
        if (withImage) go->AddComponent<engine::Image>();
        return go;
    }
    engine::Button* MakeButton(const char* name, engine::Transform& parent) {
        // Keeps the image that Widget adds, with its raycastTarget left at the default, unlike a
        // page's.
        return Widget(name, parent)->AddComponent<engine::Button>();
    }
    engine::Image* MakeImage(const char* name, engine::Transform& parent) {
        // Fetches the image Widget has already added; adding one here would make a second.
        return Widget(name, parent)->GetComponent<engine::Image>();
    }
    engine::Text* MakeText(const char* name, engine::Transform& parent) {
        // Asks for no image, so the text is the only graphic on its object.
        return Widget(name, parent, false)->AddComponent<engine::Text>();
    }
    engine::Dropdown* MakeDropdown(const char* name, engine::Transform& parent,
                                   std::vector<std::string> options) {
        auto* drop = Widget(name, parent)->AddComponent<engine::Dropdown>();
        drop->options = std::move(options);
        return drop;
    }

    static bool Pointer(const char* name, bool down) {
        engine::Vector2 at;
        // Leaves before `at` is used when the name has no centre to give. A false result can thus
        // mean a widget not found as well as a press or release that failed.
        if (!engine::UiDriver::CentreOf(name, at)) return false;
        return down ? engine::UiDriver::PressAt(at.x, at.y) : engine::UiDriver::ReleaseAt(at.x, at.y);
    }

    // Next free grid cell, shared by all the screen builders: Widget counts it up and BuildRace
    // sets it back to 0.
    int cell = 0;
};
