// The stand-alone race cameras driven headless frame by frame: the chase camera's speed response,
// the road-follow camera and the gliding camera.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicle/CamFollow.h"
#include "game/vehicle/CamFollowRyx.h"
#include "game/vehicle/CameraContiner.h"
#include "tests/game/GameFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Builds the few objects a camera needs, sets the car's pose and velocity by hand, steps frames
// and reads back where the camera ended up. The builders leave the newest rigid body and camera in
// fixture members, which the tests then change or inspect. Order matters for the chase camera: the
// tagged car has to exist before that camera's first frames, since one that arrives later is not
// picked up. Chase tests step many frames so that smoothing can settle, while the glide tests use
// a fixed 0.025 s step so that the end of a glide falls on a countable frame.
constexpr float kFrame = 1.0f / 60.0f;

// The two pointers don't own anything and are replaced when a builder runs again. Once the car is
// destroyed and a frame has passed, rigidbody must not be used.
class CameraTest : public GameFixture {
protected:
    // A car as the chase camera expects it: tagged "Player", a rigid body, and "Body/FollowPos".
    GameObject* MakePlayer(const Vector3& at) {
        GameObject* car = GameObject::Create("Car");
        car->tag = "Player";
        car->transform().localPosition = at;
        rigidbody = car->AddComponent<engine::Rigidbody>();
        // Kinematic keeps gravity and forces off the car; the velocity a test assigns is there as
        // input for the camera's speed response.
        rigidbody->isKinematic = true;
        GameObject* body = GameObject::Create("Body", &car->transform());
        GameObject::Create("FollowPos", &body->transform())->transform().localPosition = {0, 1, 0};
        return car;
    }
    CamFollowRyx* MakeChaseCamera() {
        GameObject* eye = GameObject::Create("ChaseCamera");
        eye->transform().localPosition = {0, 6, -10};
        camera = eye->AddComponent<engine::Camera>();
        return eye->AddComponent<CamFollowRyx>();
    }
    float Yaw(const CamFollowRyx& chase) const {
        float y = chase.gameObject().transform().eulerAngles().y;
        // Maps the angle to the range above -180 up to 180, so a heading slightly left of zero
        // reads as -0.1 and not 359.9, and near-comparisons around zero work.
        return y > 180 ? y - 360 : y;
    }

    engine::Rigidbody* rigidbody = nullptr;
    engine::Camera* camera = nullptr;
};

// ---- CamFollowRyx ----------------------------------------------------------------------------

TEST_F(CameraTest, ChaseCameraAtRestKeepsItsHeadingWhileTheCarTurns) {
    GameObject* car = MakePlayer({0, 0, 0});
    CamFollowRyx* chase = MakeChaseCamera();
    Frames(2);
    ASSERT_EQ(chase->carRigidBody, rigidbody);
    ASSERT_NE(chase->target, nullptr);
    const float heading = Yaw(*chase);
    // The car turns on the spot with its velocity still zero. Rotation damping is then 0, so the
    // camera has no pull towards the new heading.
    car->transform().SetLocalEulerAngles({0, 90, 0});
    Frames(60);
    EXPECT_FLOAT_EQ(chase->rotationDamping, 0);
    EXPECT_NEAR(Yaw(*chase), heading, 1e-3f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
    // It still trails the aim point at `distance` along its own heading, `height` above it.
    const Vector3 aim = chase->target->position();
    const Vector3 eye = chase->gameObject().transform().position();
    // Measured on the ground plane only, so the check holds whatever heading the camera kept;
    // height is compared separately with a looser tolerance.
    EXPECT_NEAR(std::hypot(eye.x - aim.x, eye.z - aim.z), chase->distance, 1e-3f);
    EXPECT_NEAR(eye.y, aim.y + chase->height, 0.05f);
}

TEST_F(CameraTest, ChaseCameraAtTenUnitsASecondWidensAndFollowsTheHeading) {
    GameObject* car = MakePlayer({0, 0, 0});
    CamFollowRyx* chase = MakeChaseCamera();
    rigidbody->velocity = {0, 0, 10};
    // The car faces 30 degrees while its velocity points straight along z, so a final yaw of 30
    // shows that the camera follows the car's heading and not its direction of travel.
    car->transform().SetLocalEulerAngles({0, 30, 0});
    Frames(120);
    EXPECT_NEAR(chase->speed, 22.369363f, 1e-4f);
    // Fits a base of 60 plus a fifth of the speed above: 22.37 / 5 = 4.47, giving 64.47.
    EXPECT_NEAR(camera->fieldOfView, 64.47f, 0.01f);
    EXPECT_FLOAT_EQ(chase->rotationDamping, 435);
    EXPECT_NEAR(Yaw(*chase), 30, 1e-2f);
}

TEST_F(CameraTest, ChaseCameraFieldOfViewStaysWithinItsBounds) {
    struct Case {
        float unitsPerSecond;
        float fov;
    };
    // By the same sum, 40 units a second would give about 77.9, so it is already held at the upper
    // bound of 74, as is 200. Standing still gives the lower bound of 60.
    for (const Case& c : {Case{0, 60}, Case{40, 74}, Case{200, 74}}) {
        SCOPED_TRACE(c.unitsPerSecond);
        GameObject* car = MakePlayer({0, 0, 0});
        CamFollowRyx* chase = MakeChaseCamera();
        rigidbody->velocity = {0, 0, c.unitsPerSecond};
        Frames(120);
        EXPECT_NEAR(camera->fieldOfView, c.fov, 1e-3f);
        // Both objects must be gone before the next case, or its camera could find this car by the
        // "Player" tag. The frame that follows completes the destruction.
        engine::Destroy(car);
        engine::Destroy(&chase->gameObject());
        Frames(1);
    }
}

TEST_F(CameraTest, ChaseCameraStaysIdleWhenNothingIsTaggedPlayer) {
    CamFollowRyx* chase = MakeChaseCamera();
    Frames(2);
    // Correctly tagged and moving fast, but made after the camera's first two frames. The camera
    // stays at its starting height and depth, so its search is not repeated.
    GameObject* late = MakePlayer({3, 0, 20});
    rigidbody->velocity = {0, 0, 30};
    Frames(60);
    EXPECT_EQ(chase->target, nullptr);
    EXPECT_EQ(chase->carRigidBody, nullptr);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
    const Vector3 eye = chase->gameObject().transform().position();
    EXPECT_FLOAT_EQ(eye.z, -10);
    EXPECT_FLOAT_EQ(eye.y, 6);
    EXPECT_TRUE(late->activeSelf());
}

// ---- CameraContiner --------------------------------------------------------------------------

TEST_F(CameraTest, RoadCameraWithoutACarDriftsForwardTenUnitsASecond) {
    GameObject* eye = GameObject::Create("RoadCamera");
    eye->transform().localPosition = {1, 3, 5};
    eye->transform().SetLocalEulerAngles({0, 90, 0});
    auto* road = eye->AddComponent<CameraContiner>();
    EXPECT_EQ(CameraContiner::Instance, road);
    // 50 frames of 0.02 s make one second, or ten units. With the eye turned 90 degrees, its
    // forward is +x, so x goes from 1 to 11 while z stays at 5.
    Frames(50, 0.02f);
    const Vector3 at = eye->transform().position();
    EXPECT_NEAR(at.x, 11, 1e-3f);
    EXPECT_NEAR(at.y, 3, 1e-4f);
    EXPECT_NEAR(at.z, 5, 1e-3f);
}

TEST_F(CameraTest, RoadCameraKeepsItsHeightAndStaysDistanceBehindTheCar) {
    GameObject* car = GameObject::Create("Car");
    GameObject* eye = GameObject::Create("RoadCamera");
    eye->transform().localPosition = {0, 4, 0};
    auto* road = eye->AddComponent<CameraContiner>();
    road->car = &car->transform();
    road->distance = 7;
    // One frame per position is enough because this camera does not smooth. For the second, the
    // eye lands at x -2.5, y 4, z 60 - 7 = 53: the distance is taken along world z and the car's
    // height is ignored.
    for (const Vector3& carAt : {Vector3{0, 0, 10}, Vector3{-2.5f, 1.5f, 60}, Vector3{3, -1, 200}}) {
        car->transform().localPosition = carAt;
        Frames(1);
        const Vector3 at = eye->transform().position();
        EXPECT_FLOAT_EQ(at.x, carAt.x);
        EXPECT_FLOAT_EQ(at.y, 4);
        EXPECT_FLOAT_EQ(at.z, carAt.z - 7);
    }
}

TEST_F(CameraTest, EveryStandAloneCameraOutlivesTheCarItFollows) {
    GameObject* car = MakePlayer({0, 0, 20});
    // The glide camera's target is a child of the car, so destroying the car takes this object
    // with it.
    GameObject* mount = GameObject::Create("Mount", &car->transform());
    mount->transform().localPosition = {0, 3, -6};
    CamFollowRyx* chase = MakeChaseCamera();
    auto* road = GameObject::Create("RoadCamera")->AddComponent<CameraContiner>();
    road->car = &car->transform();
    road->distance = 7;
    auto* glide = GameObject::Create("GlideCamera")->AddComponent<CamFollow>();
    glide->target = &mount->transform();
    rigidbody->velocity = {0, 0, 10};
    Frames(3);
    // Makes sure the target was found at all; otherwise the empty check after the destruction
    // would prove nothing.
    ASSERT_TRUE(chase->target);

    engine::Destroy(car);
    Frames(1);  // freed at the end of this frame
    EXPECT_FALSE(chase->target);
    EXPECT_FALSE(chase->carRigidBody);
    EXPECT_FALSE(road->car);
    EXPECT_FALSE(glide->target);
    const Vector3 chaseAt = chase->gameObject().transform().position();
    const Vector3 roadAt = road->gameObject().transform().position();
    const Vector3 glideAt = glide->gameObject().transform().position();
    glide->Move();
    // Six frames of 0.025 s make 0.15 s. That is past the 0.12 s glide, so it ends even with no
    // target to move towards, and at ten units a second the road camera drifts 1.5.
    Frames(6, 0.025f);
    EXPECT_EQ(chase->gameObject().transform().position(), chaseAt);  // idle
    EXPECT_NEAR(road->gameObject().transform().position().z, roadAt.z + 1.5f,
                1e-4f);  // drifts as with no car
    EXPECT_EQ(glide->gameObject().transform().position(), glideAt);
    EXPECT_TRUE(glide->f) << "the glide ends on its clock";
}

// ---- CamFollow -------------------------------------------------------------------------------

class GlideTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GameObject* mount = GameObject::Create("Mount");
        mount->transform().localPosition = {0, 2, 0};
        eye = GameObject::Create("Eye")->AddComponent<CamFollow>();
        eye->target = &mount->transform();
        // Lets the eye settle on the mount at its first place. The mount moves only afterwards,
        // which leaves a gap for Move to glide across.
        Frames(1, kStep);
        mount->transform().localPosition = {4, 2, 8};
        mount->transform().SetLocalEulerAngles({0, 60, 0});
    }
    // Frames until the glide is over, counting them; stops at a limit if it never ends.
    int FramesUntilSticking(int secondCallAtFrame) {
        eye->Move();
        for (int frame = 1; frame <= 20; ++frame) {
            // The frame count starts at 1, so passing 0 means no second call. Otherwise the call
            // comes just before that frame is stepped.
            if (frame == secondCallAtFrame) eye->Move();
            Frames(1, kStep);
            if (!eye->move) return frame;
        }
        // Twenty frames are 0.5 s, about four times the length of a glide, so -1 means it did not
        // end and not that the limit was tight.
        return -1;
    }
    static constexpr float kStep = 0.025f;
    CamFollow* eye = nullptr;
};

TEST_F(GlideTest, StickingCameraSitsOnItsTargetEveryFrame) {
    EXPECT_EQ(CamFollow::instance, eye);
    // SetUp left the mount moved and Move has not been called, so a single frame takes the eye the
    // whole way.
    Frames(1, kStep);
    const Vector3 at = eye->gameObject().transform().position();
    EXPECT_FLOAT_EQ(at.x, 4);
    EXPECT_FLOAT_EQ(at.z, 8);
}

TEST_F(GlideTest, AGlideClosesInOnTheTargetAndEndsAfterPoint12Seconds) {
    // 0.025 s frames: 0.125 s is the first total above 0.12, the fifth frame.
    EXPECT_EQ(FramesUntilSticking(0), 5);
    EXPECT_TRUE(eye->f);
    EXPECT_FLOAT_EQ(eye->time, 0);
    const Vector3 at = eye->gameObject().transform().position();
    // The glide ends on time and not on arrival: the eye is still short of x = 4 here, and the
    // next frame, sticking again, closes the rest.
    EXPECT_GT(at.x, 0.5f);
    EXPECT_LT(at.x, 4);
    // The mount was turned by 60 degrees, so this shows that rotation is carried along by the
    // glide as well as position.
    EXPECT_GT(engine::Quaternion::Angle(eye->gameObject().transform().rotation(), engine::Quaternion()), 5);
    Frames(1, kStep);
    EXPECT_FLOAT_EQ(eye->gameObject().transform().position().x, 4);
}

TEST_F(GlideTest, ASecondMoveWithinTheGlideKeepsGlidingAndEndsOnTheFirstCallsClock) {
    // A second call that restarted the clock would show here: made before frame 4, it would put
    // the end at frame 8 instead of 5.
    for (int second : {1, 2, 4}) {
        SCOPED_TRACE(second);
        EXPECT_EQ(FramesUntilSticking(second), 5);
    }
}

}  // namespace
