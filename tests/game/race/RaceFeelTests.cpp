// The race camera and the crash picture in the content's own race scenes, headless, step by step:
// the field of view follows the speed, boost shows its flame and streaks, and at a crash the camera
// and the car's body stay where the car hit while the race's own rules go on underneath.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/race/CameraFeel.h"
#include "content/race/CrashShow.h"
#include "content/race/PageDim.h"
#include "engine/core/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "game/ui/OverView.h"
#include "game/world/CarAI.h"
#include "game/world/PoolW.h"
#include "tests/game/race/ContentRaceFixture.h"

namespace {

using content::CameraFeel;
using content::CrashShow;
using engine::Vector3;

TEST(CameraFeelTest, FieldOfViewFollowsSpeedRisesNeverFallsAndIsCapped) {
    const struct {
        float kmh;
        bool boost;
        float fov;
    } cases[] = {
        {0, false, 62},   {28, false, 62}, {40, false, 62}, {120, false, 69}, {200, false, 76},
        {300, false, 76}, {0, true, 68},   {120, true, 75}, {300, true, 82},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CameraFeel::FieldOfView(c.kmh, c.boost), c.fov, 1e-4)
            << c.kmh << (c.boost ? " boost" : "");

    float last = 0;
    for (float kmh = 0; kmh <= 320; kmh += 5) {
        const float fov = CameraFeel::FieldOfView(kmh, false);
        EXPECT_GE(fov, last) << kmh;
        EXPECT_LE(fov, CameraFeel::kTopFov) << kmh;
        EXPECT_GT(CameraFeel::FieldOfView(kmh, true), fov) << kmh;
        last = fov;
    }
    // The chase views close in with speed, and shake only above 100 km/h unless boosting.
    EXPECT_EQ(CameraFeel::CloseIn(40), 0);
    EXPECT_GT(CameraFeel::CloseIn(150), CameraFeel::CloseIn(80));
    EXPECT_EQ(CameraFeel::CloseIn(400), CameraFeel::kMaxCloseIn);
    EXPECT_EQ(CameraFeel::ShakeAmplitude(100, false), 0);
    EXPECT_GT(CameraFeel::ShakeAmplitude(160, false), 0);
    EXPECT_GT(CameraFeel::ShakeAmplitude(60, true), 0);
}

class RaceFeelTest : public ContentRaceTest {
protected:
    void Race(Map::Type mode) {
        EnterMap(0, mode);
        Seconds(3.1f);
        ASSERT_TRUE(GameMgr::Instance->start);
    }
    static engine::Transform& Eye() { return *Car().cameraContnier->Find("MainCamera"); }
    static engine::Camera& EyeCamera() { return *Eye().gameObject().GetComponent<engine::Camera>(); }
    // Holds the car at `kmh` for `n` steps, straight ahead.
    void Cruise(float kmh, int n) {
        Car().MaxSpeed = std::max(Car().MaxSpeed, kmh + 10);
        for (int i = 0; i < n; ++i) {
            Car().speed = kmh / 3.6f;
            Steps(1);
        }
    }
    // A traffic car from the pool, `ahead` units in front of the player in its lane, at `speed`.
    static CarAI* TrafficAhead(float ahead, float speed) {
        CarAI* ai = PoolW::Instance->GetAICar();
        if (!ai) return nullptr;
        const Vector3 p = Car().transform().position();
        ai->transform().SetPosition({p.x, 0, p.z + ahead});
        ai->transform().SetRotation(engine::Quaternion::identity());
        ai->BeforeGetObject();
        ai->transform().SetRotation(engine::Quaternion::identity());
        ai->speed = speed;
        return ai;
    }
    // Drives into a slow car ahead until the run is over; returns the car that was hit.
    engine::GameObject* CrashIntoTraffic() {
        CarAI* ai = TrafficAhead(25, 6);
        if (!ai) return nullptr;
        for (int i = 0; i < 200 && !GameMgr::Instance->over; ++i) Cruise(120, 1);
        return GameMgr::Instance->over ? &ai->gameObject() : nullptr;
    }
};

TEST_F(RaceFeelTest, TheChaseViewWidensWithSpeedAndMoreWhileBoosting) {
    Race(Map::Type::No);
    std::vector<float> seen;
    for (float kmh : {60.0f, 150.0f}) {
        Cruise(kmh, 100);
        seen.push_back(EyeCamera().fieldOfView);
        EXPECT_NEAR(EyeCamera().fieldOfView, CameraFeel::FieldOfView(kmh, false), 0.3f) << kmh;
        // Closer to the car, in the carrier's frame.
        EXPECT_NEAR(Eye().localPosition.z, CameraFeel::CloseIn(kmh), 0.05f) << kmh;
    }
    EXPECT_GT(seen[1], seen[0] + 5);

    auto streaksShown = [] {
        int n = 0;
        for (auto* s : Eye().gameObject().GetComponent<CameraFeel>()->streaks) n += s->activeSelf();
        return n;
    };
    EXPECT_EQ(streaksShown(), 0);
    Car().Fuel = 3;
    GameMgr::Instance->useFull = true;
    GameMgr::Instance->CarFull(true);
    Steps(40);
    EXPECT_GT(EyeCamera().fieldOfView, seen[1] + 3);
    EXPECT_GT(streaksShown(), 0);
    EXPECT_TRUE(Car().flame->activeSelf());
    GameMgr::Instance->useFull = false;
    GameMgr::Instance->CarFull(false);
    Steps(100);
    EXPECT_EQ(streaksShown(), 0);
    EXPECT_FALSE(Car().flame->activeSelf());
}

TEST_F(RaceFeelTest, AtACrashTheCameraAndTheBodyStayWhereTheCarHit) {
    Race(Map::Type::One);
    Cruise(120, 10);
    // The wreck, as the picture makes it at the impact: where that car was hit, touching the
    // player's car, not sunk into it.
    auto* show = Car().gameObject().GetComponent<CrashShow>();
    float gap = -1;
    auto told = GameMgr::Instance->crashShown;
    ASSERT_TRUE(told);
    GameMgr::Instance->crashShown = [&](engine::GameObject* car) {
        told(car);
        ASSERT_NE(show->wreck(), nullptr);
        const float playerHalf = Car().gameObject().GetComponent<engine::BoxCollider>()->worldHalfExtents().z;
        const float hitHalf = car->GetComponent<engine::BoxCollider>()->worldHalfExtents().z;
        gap = show->wreck()->transform().position().z - show->spot()->position().z - playerHalf - hitHalf;
    };
    engine::GameObject* hit = CrashIntoTraffic();
    ASSERT_NE(hit, nullptr);
    ASSERT_FALSE(hit->activeSelf());  // the rules put the car that was hit back in the pool
    ASSERT_NE(show->spot(), nullptr);
    ASSERT_NE(show->wreck(), nullptr);
    EXPECT_GE(gap, 0.0f);
    EXPECT_LT(gap, 0.1f);

    Steps(1);
    const Vector3 eyeAtCrash = Eye().position();
    const Vector3 bodyAtCrash = Car().Body->position();
    const float carAtCrash = Car().transform().position().z;
    // The mirror looks back from the body, not from where the rules carry the car on to.
    engine::Transform& mirror = Car().backCamera->transform();
    const Vector3 mirrorOnBody = Car().Body->InverseTransformPoint(mirror.position());
    for (int i = 0; i < 50; ++i) {  // a second, the scene still running behind the crash page
        Steps(1);
        EXPECT_LT((Eye().position() - eyeAtCrash).magnitude(),
                  CameraFeel::kCrashPull + CameraFeel::kCrashRise + CameraFeel::kCrashShake + 0.05f)
            << "step " << i;
        EXPECT_LT(Eye().position().z - eyeAtCrash.z, CameraFeel::kCrashShake)
            << "never on along the road, step " << i;
        EXPECT_LT(std::fabs(Car().Body->position().z - bodyAtCrash.z), CrashShow::kRecoil + 0.05f)
            << "step " << i;
        EXPECT_LT((Car().Body->InverseTransformPoint(mirror.position()) - mirrorOnBody).magnitude(), 1e-3f)
            << "step " << i;
    }
    // Underneath, the car itself drives on and its body's own slide goes on as the rules have it.
    EXPECT_GT(Car().transform().position().z - carAtCrash, 3.0f);
    EXPECT_GT(Car().overZ, 15.0f);
    // The shake has died away: the camera rests.
    const Vector3 rest = Eye().position();
    Steps(5);
    EXPECT_LT((Eye().position() - rest).magnitude(), 1e-3f);
}

TEST_F(RaceFeelTest, AContinuedRunRidesTheCarAgainAndTheCrashPictureGoes) {
    Race(Map::Type::One);
    Cruise(120, 10);
    const Vector3 mirrorLocal = Car().backCamera->transform().localPosition;
    // Boosting into the crash: the flame goes out at the impact and comes back with the run.
    Car().Fuel = 30;
    GameMgr::Instance->CarFull(true);
    ASSERT_TRUE(Car().flame->activeSelf());
    ASSERT_NE(CrashIntoTraffic(), nullptr);
    Steps(20);
    ASSERT_NE(engine->FindObject("CrashSpot"), nullptr);
    EXPECT_FALSE(Car().flame->activeSelf());
    EXPECT_GT((Car().backCamera->transform().localPosition - mirrorLocal).magnitude(), 1.0f)
        << "held at the crash while the car's own place runs on";

    GameMgr::Instance->CotinueGame();
    Steps(2);
    EXPECT_EQ(engine->FindObject("CrashSpot"), nullptr);
    EXPECT_EQ(Car().gameObject().GetComponent<CrashShow>()->spot(), nullptr);
    EXPECT_EQ(Car().Body->localPosition, Vector3::zero());
    EXPECT_EQ(Car().backCamera->transform().localPosition, mirrorLocal);
    EXPECT_EQ(Car().flame->activeSelf(), Car().useFull);
    // Back on the carrier: a few metres behind the car again, not left at the crash.
    const Vector3 local = Car().transform().InverseTransformPoint(Eye().position());
    EXPECT_LT(local.z, 0);
    EXPECT_GT(local.z, -8);
}

TEST_F(RaceFeelTest, ARunEndedWithoutAnImpactStillHoldsTheCamera) {
    Race(Map::Type::One);
    Cruise(100, 10);
    GameMgr::Instance->over = true;  // as a wall crash of the motorbike leaves it, before the picture hears
    Steps(1);
    const Vector3 eye = Eye().position();
    const float carZ = Car().transform().position().z;
    Steps(50);
    EXPECT_LT((Eye().position() - eye).magnitude(),
              CameraFeel::kCrashPull + CameraFeel::kCrashRise + CameraFeel::kCrashShake + 0.05f);
    EXPECT_LT(Eye().position().z - eye.z, CameraFeel::kCrashShake);
    EXPECT_GT(Car().transform().position().z - carZ, 3.0f);
    EXPECT_EQ(Car().gameObject().GetComponent<CrashShow>()->wreck(), nullptr);
}

TEST_F(RaceFeelTest, TheCrashPageShadesTheImpactLightlyAndAfterAMoment) {
    Race(Map::Type::One);
    Cruise(120, 10);
    engine::Transform* dimObject = OverView::Instance->UIRoot->transform().Find("Dim");
    ASSERT_NE(dimObject, nullptr);
    const auto* dim = dimObject->gameObject().GetComponent<engine::Image>();
    ASSERT_NE(CrashIntoTraffic(), nullptr);
    ASSERT_TRUE(OverView::Instance->imgCrashed->gameObject().activeSelf());
    EXPECT_LT(dim->color.a, content::PageDim::kCrashShade * 0.5f) << "the impact first, unshaded";
    Steps(25);
    EXPECT_NEAR(dim->color.a, content::PageDim::kCrashShade, 1e-4f);
    EXPECT_LT(content::PageDim::kCrashShade, content::PageDim::kShade);
    // The pages after it (the offers, the results) have the full shade.
    OverView::Instance->OnBtnCancelClick();
    Steps(1);
    EXPECT_NEAR(dim->color.a, content::PageDim::kShade, 1e-4f);
}

}  // namespace
