// The generated car and traffic models: every part the race drives is where the race looks for it,
// the triangle budgets hold, and the driver's-seat view sees its instruments and the road.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/race/CarModels.h"
#include "content/race/TrafficModels.h"
#include "engine/core/Camera.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Template.h"
#include "game/vehicle/LineCarControl.h"
#include "game/world/PoliceCar.h"
#include "tests/game/GameFixture.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// Builds the car, traffic and police templates as live object trees and checks them by path
// lookup, triangle count and ray casting. Make places a template at the origin; WorldTriangles
// flattens its visible meshes into one world-space list, and FirstHit runs Hit over that list to
// name the part a ray meets first. The view tests cast such rays from the car's own camera mounts
// and expect null or a permitted part. The lists point into the live tree, so they must be used
// before the car is destroyed at the end of each pass.
constexpr int kCarBudget = 800;
constexpr int kTrafficBudget = 600;

// Passing true takes in inactive parts as well, so hidden geometry also counts against the budget.
// A mesh shared by several renderers is counted once for each of them: four wheels using one mesh
// cost four times its triangles.
int Triangles(const GameObject& root) {
    int n = 0;
    for (auto* r : root.GetComponentsInChildren<engine::MeshRenderer>(true))
        if (r->mesh) n += r->mesh->triangleCount();
    return n;
}

// One face with the transform of the part it came from, so that a hit can be reported by name. The
// owner is a borrowed pointer and dangles once the object is destroyed.
struct Triangle {
    Vector3 a, b, c;
    const Transform* owner;
};

// World-space triangles of every visible part under `root`.
std::vector<Triangle> WorldTriangles(const GameObject& root) {
    std::vector<Triangle> out;
    for (auto* r : root.GetComponentsInChildren<engine::MeshRenderer>(false)) {
        // A renderer that is switched off or has no mesh draws nothing, so it must not block a ray
        // either.
        if (!r->mesh || !r->enabled) continue;
        const Transform& t = r->gameObject().transform();
        const auto& v = r->mesh->vertices;
        const auto& ix = r->mesh->indices;
        // Testing i + 2 against the size skips an incomplete last triple and copes with an empty
        // list, where size() - 2 would wrap round. With 7 indices the loop takes i = 0 and 3 and
        // stops at 6, since 8 is not below 7.
        for (size_t i = 0; i + 2 < ix.size(); i += 3)
            out.push_back({t.TransformPoint(v[ix[i]]), t.TransformPoint(v[ix[i + 1]]),
                           t.TransformPoint(v[ix[i + 2]]), &t});
    }
    return out;
}

// Distance along the ray to the triangle, or a negative value for a miss.
float Hit(const Vector3& origin, const Vector3& dir, const Triangle& tri) {
    // Solves origin + t * dir = a + u * e1 + v * e2 by cross products. For a ray from the origin
    // along +z and the triangle (-1,-1,5), (3,-1,5), (-1,3,5): det is -16, u = -4 / -16 = 0.25, v
    // = 0.25 and t = -80 / -16 = 5.
    const Vector3 e1 = tri.b - tri.a, e2 = tri.c - tri.a, p = Vector3::Cross(dir, e2);
    const float det = Vector3::Dot(e1, p);
    // A determinant near zero means the ray runs parallel to the triangle or the triangle has no
    // area, and the divisions below would blow up. Taking the absolute value lets faces seen from
    // behind count as hits too.
    if (std::fabs(det) < 1e-9f) return -1;
    const Vector3 s = origin - tri.a;
    const float u = Vector3::Dot(s, p) / det;
    if (u < 0 || u > 1) return -1;
    const Vector3 q = Vector3::Cross(s, e1);
    const float v = Vector3::Dot(dir, q) / det;
    // There is no separate test for v > 1: u is already known to be at least 0, so u + v <= 1
    // covers it.
    if (v < 0 || u + v > 1) return -1;
    // The result is in multiples of dir's length, so it is a distance only when dir is normalized.
    // A triangle behind the origin gives a negative value, which callers treat like a miss.
    return Vector3::Dot(e2, q) / det;
}

// The nearest part a ray from the eye meets between the near plane and `maxDistance`, or null.
const Transform* FirstHit(const std::vector<Triangle>& tris, const Vector3& eye, const Vector3& dir,
                          float near, float maxDistance, const Transform* ignore = nullptr) {
    const Transform* best = nullptr;
    // The search limit doubles as the first best distance, so a hit at exactly maxDistance does
    // not count.
    float bestT = maxDistance;
    for (const Triangle& tri : tris) {
        // Leaves out the ignored part and everything below it, so that a ray aimed at a part is
        // not stopped by that part's own mesh.
        if (ignore && (tri.owner == ignore || tri.owner->IsChildOf(*ignore))) continue;
        const float t = Hit(eye, dir, tri);
        // The lower bound drops what the camera would clip and also filters out Hit's negative
        // miss values.
        if (t > near && t < bestT) {
            bestT = t;
            best = tri.owner;
        }
    }
    return best;
}

class CarModelTest : public GameFixture {
protected:
    // The zero-length frame lets the new object's set-up run without any time passing. With the
    // root at the origin and unrotated, the car's own axes match the world's. The caller destroys
    // the result.
    GameObject* Make(const engine::Template& t) {
        GameObject* go = engine::Instantiate(t, {0, 0, 0}, engine::Quaternion::identity());
        engine->Frame(0);
        return go;
    }
};

// Each wired pair joins a path in the tree to the control's own reference, and both must lead to
// the same transform, so a field wired to some other part fails even when the named part exists. A
// failed ASSERT leaves the whole test, so later ids are not checked.
TEST_F(CarModelTest, EveryCarKeepsThePartsTheRaceDrivesAndItsBudget) {
    for (int id = 0; id < 11; ++id) {
        SCOPED_TRACE(id);
        // The motorbike differs in two ways here: its first follow point hangs under
        // CameraTransform, and it has two wheels instead of four.
        const bool moto = id == content::kMotorbikeId;
        GameObject* car = Make(*content::CarModelTemplate(id));
        const Transform& root = car->transform();
        auto* control = car->GetComponent<LineCarControl>();
        ASSERT_NE(control, nullptr);
        const std::pair<const char*, Transform*> wired[] = {
            {"Body", control->Body},
            {"Body/SteeringWheel", control->steeringWheel},
            {"Body/SpeedPointer", control->speedPointer},
            {"Body/GearPointer", control->gearPointer},
            {moto ? "CameraTransform/CameraHolder1/CameraFollow1" : "CameraHolder1/CameraFollow1",
             control->cameraFollow1},
            {"CameraFollow2", control->cameraFollow2},
            {"Body/CameraFollow3", control->cameraFollow3},
            {"CameraContiner", control->cameraContnier},
            {"Body/RearLight", control->rearLight ? &control->rearLight->transform() : nullptr},
            {"BackCamera", control->backCamera ? &control->backCamera->transform() : nullptr},
        };
        for (const auto& [path, field] : wired) {
            SCOPED_TRACE(path);
            // Has to come before the comparison: a missing part and an unset field would both be
            // null and compare equal.
            ASSERT_NE(root.Find(path), nullptr);
            EXPECT_EQ(root.Find(path), field);
        }
        for (const char* path :
             {"Body/Light", "Light", "Sensors/Front/FrontVolume", "NearMiss", "SideL", "SideR"})
            EXPECT_NE(root.Find(path), nullptr) << path;
        ASSERT_NE(root.Find("CameraContiner/MainCamera"), nullptr);
        EXPECT_NE(root.Find("CameraContiner/MainCamera")->gameObject().GetComponent<engine::Camera>(),
                  nullptr);
        // Find can be dereferenced directly because the loop above has already asserted that
        // BackCamera exists.
        EXPECT_NE(root.Find("BackCamera")->gameObject().GetComponent<engine::Camera>(), nullptr);
        ASSERT_EQ(control->wheelMesh.size(), moto ? 2u : 4u);
        for (Transform* wheel : control->wheelMesh) {
            ASSERT_NE(wheel, nullptr);
            EXPECT_TRUE(wheel->IsChildOf(*control->Body));
        }
        EXPECT_LT(Triangles(*car), kCarBudget);
        engine::Destroy(car);
        engine->Frame(0);
    }
}

// Eye position and direction come from the cameraFollow3 mount, while field of view and near plane
// come from MainCamera. The test therefore describes the view with the camera sitting exactly on
// that mount.
TEST_F(CarModelTest, TheDriversSeatSeesTheWheelTheNeedlesAndTheRoadAhead) {
    for (int id = 0; id < 11; ++id) {
        SCOPED_TRACE(id);
        GameObject* car = Make(*content::CarModelTemplate(id));
        auto* control = car->GetComponent<LineCarControl>();
        const auto* camera =
            car->transform().Find("CameraContiner/MainCamera")->gameObject().GetComponent<engine::Camera>();
        const Transform& mount = *control->cameraFollow3;
        const Vector3 eye = mount.position();
        const auto tris = WorldTriangles(*car);
        const float halfV = camera->fieldOfView * 0.5f * engine::Mathf::Deg2Rad;
        // The screen ratio scales the tangent, not the angle. A 60 degree vertical view has a half
        // angle of 30 degrees, so the horizontal half is atan(0.577 * 16 / 9), about 45.7 degrees,
        // not 53.3.
        const float halfH = std::atan(std::tan(halfV) * 16.0f / 9.0f);

        for (const Transform* part : {control->steeringWheel, control->speedPointer, control->gearPointer}) {
            SCOPED_TRACE(part->gameObject().name);
            const Vector3 local = mount.InverseTransformPoint(part->position());
            // A part must lie beyond the near plane to be drawn at all. This also keeps the angles
            // below within 90 degrees of straight ahead. Only the part's pivot is tested, not its
            // full extent.
            ASSERT_GT(local.z, camera->nearClipPlane);
            EXPECT_LT(std::fabs(std::atan2(local.y, local.z)), halfV);
            EXPECT_LT(std::fabs(std::atan2(local.x, local.z)), halfH);
        }
        // Nothing stands between the eye and a needle's pivot.
        for (const Transform* needle : {control->speedPointer, control->gearPointer}) {
            const Vector3 to = needle->position() - eye;
            // The ray stops 2 mm short of the pivot, so a surface the needle sits on does not
            // count as being in the way.
            const Transform* blocker =
                FirstHit(tris, eye, to.normalized(), camera->nearClipPlane, to.magnitude() - 0.002f, needle);
            EXPECT_EQ(blocker, nullptr)
                << needle->gameObject().name << " behind " << (blocker ? blocker->gameObject().name : "");
        }
        // Ahead to the horizon, a little aside and a little up: the road, never the car's own body (the
        // dashboard and bonnet below the horizon are meant to be seen).
        for (float yaw : {-20.0f, 0.0f, 20.0f})
            for (float pitch : {0.0f, 5.0f, 10.0f}) {
                // Euler takes a positive x angle as nose down, hence the minus: a pitch of 10 in
                // the loop looks 10 degrees above the horizon. The mount's rotation is applied on
                // top, so the angles are relative to the seat.
                const Vector3 dir =
                    mount.rotation() * engine::Quaternion::Euler(-pitch, yaw, 0) * Vector3::forward();
                const Transform* blocker = FirstHit(tris, eye, dir, camera->nearClipPlane, 50);
                EXPECT_EQ(blocker, nullptr) << "yaw " << yaw << " pitch " << pitch << " meets "
                                            << (blocker ? blocker->gameObject().name : "");
            }
        engine::Destroy(car);
        engine->Frame(0);
    }
}

TEST_F(CarModelTest, TheDriversSeatSeesTheLaneAheadOverItsDials) {
    for (int id = 0; id < 11; ++id) {
        SCOPED_TRACE(id);
        GameObject* car = Make(*content::CarModelTemplate(id));
        auto* control = car->GetComponent<LineCarControl>();
        const auto* camera =
            car->transform().Find("CameraContiner/MainCamera")->gameObject().GetComponent<engine::Camera>();
        const Transform& mount = *control->cameraFollow3;
        const auto tris = WorldTriangles(*car);
        // The lane ahead from the horizon down to 8 degrees below it (the road from about 9 m on):
        // just under the horizon nothing of the car is in the way; lower, only the bonnet and the
        // dashboard's edge may be, never the dials, the wheel or a pillar.
        const std::vector<std::string> cockpit = {"Dial", "Binnacle", "Rim",          "Spoke",
                                                  "Bar",  "PillarA",  "SpeedPointer", "GearPointer"};
        for (float yaw : {-8.0f, 0.0f, 8.0f})
            for (float pitch : {-2.0f, -5.0f, -8.0f}) {
                SCOPED_TRACE("yaw " + std::to_string(yaw) + " pitch " + std::to_string(pitch));
                const Vector3 dir =
                    mount.rotation() * engine::Quaternion::Euler(-pitch, yaw, 0) * Vector3::forward();
                const Transform* blocker = FirstHit(tris, mount.position(), dir, camera->nearClipPlane, 50);
                // A clear ray gives an empty name, which is not in the cockpit list, so it passes
                // the lower checks as well.
                const std::string name = blocker ? blocker->gameObject().name : "";
                // Splits the rays at -3 degrees: those at -2 must be clear, while those at -5 and
                // -8 may meet any part not named in the list.
                if (pitch > -3)
                    EXPECT_EQ(blocker, nullptr) << name;
                else
                    EXPECT_EQ(std::count(cockpit.begin(), cockpit.end(), name), 0) << name;
            }
        // The dials sit lower than that line, and are backlit so they read in the night map's cabin.
        for (const Transform* needle : {control->speedPointer, control->gearPointer}) {
            // In the mount's space the angle is measured down from straight ahead. A pivot 0.2
            // below and 0.8 in front lies at about -14 degrees and passes; one only 0.1 below lies
            // at about -7 and fails.
            const Vector3 local = mount.InverseTransformPoint(needle->position());
            EXPECT_LT(std::atan2(local.y, local.z) * engine::Mathf::Rad2Deg, -10.0f)
                << needle->gameObject().name;
        }
        int dials = 0;
        for (auto* r : car->GetComponentsInChildren<engine::MeshRenderer>())
            if (r->gameObject().name == "Dial") {
                ++dials;
                ASSERT_NE(r->material(), nullptr);
                EXPECT_EQ(r->material()->shader, "Emissive");
            }
        // Without this count the loop would pass on a car that has no part named Dial.
        EXPECT_EQ(dials, 2);
        engine::Destroy(car);
        engine->Frame(0);
    }
}

// A dot product below -0.95 between the two forward vectors keeps the mirror within about 18
// degrees of straight back. The rays then sample its picture on a grid of five columns by three
// rows.
TEST_F(CarModelTest, TheRearMirrorSeesTheRoadBehindNotTheCar) {
    for (int id = 0; id < 11; ++id) {
        SCOPED_TRACE(id);
        GameObject* car = Make(*content::CarModelTemplate(id));
        auto* control = car->GetComponent<LineCarControl>();
        ASSERT_NE(control->backCamera, nullptr);
        const Transform& mirror = control->backCamera->transform();
        const auto* camera = control->backCamera->GetComponent<engine::Camera>();
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(camera->targetTexture, nullptr);
        const float halfV = camera->fieldOfView * 0.5f * engine::Mathf::Deg2Rad;
        // The picture's shape comes from the mirror's own render texture, not from the screen. The
        // casts avoid an integer division, which would turn 3:2 into 1.
        const float aspect = static_cast<float>(camera->targetTexture->width) /
                             static_cast<float>(camera->targetTexture->height);
        const float halfH = std::atan(std::tan(halfV) * aspect);
        // It looks back along the road...
        EXPECT_LT(Vector3::Dot(mirror.forward(), car->transform().forward()), -0.95f);
        // ...and across its whole picture, corners included, meets nothing of the car.
        const auto tris = WorldTriangles(*car);
        for (float u : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f})
            for (float v : {-1.0f, 0.0f, 1.0f}) {
                // Builds a point on the plane one unit in front of the mirror, where u and v of -1
                // and 1 are the picture's edges. Normalizing keeps FirstHit's limits in world
                // units.
                const Vector3 dir = mirror.TransformDirection(
                    Vector3(std::tan(halfH) * u, std::tan(halfV) * v, 1).normalized());
                const Transform* blocker = FirstHit(tris, mirror.position(), dir, camera->nearClipPlane, 60);
                EXPECT_EQ(blocker, nullptr)
                    << "u " << u << " v " << v << " meets " << (blocker ? blocker->gameObject().name : "");
            }
        engine::Destroy(car);
        engine->Frame(0);
    }
}

TEST_F(CarModelTest, TrafficAndPoliceKeepTheirPartsAndBudget) {
    auto traffic = content::TrafficTemplates();
    ASSERT_EQ(traffic.size(), static_cast<size_t>(content::kTrafficTypeCount));
    for (const auto& t : traffic) {
        SCOPED_TRACE(t->name);
        GameObject* ai = Make(*t);
        for (const char* path :
             {"Body", "Body/LightRed", "Body/LightYellow", "FrontTrigger", "BackTrigger", "SpeedTrigger"})
            EXPECT_NE(ai->transform().Find(path), nullptr) << path;
        EXPECT_LT(Triangles(*ai), kTrafficBudget);
        engine::Destroy(ai);
        engine->Frame(0);
    }
    GameObject* police = Make(*content::PoliceCarTemplate());
    auto* car = police->GetComponent<PoliceCar>();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(police->transform().Find("Body/LightBar/BlueLight"), &car->BlueLight->transform());
    EXPECT_EQ(police->transform().Find("Body/LightBar/RedLight"), &car->RedLight->transform());
    // The police car is held to the traffic limit of 600 triangles, not the 800 allowed for player
    // cars.
    EXPECT_LT(Triangles(*police), kTrafficBudget);
}

}  // namespace
