#include "content/race/CrashShow.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "content/Shapes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Material.h"
#include "engine/core/Mathf.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/GameMgr.h"
#include "game/vehicle/LineCarControl.h"
#include "game/world/CarAI.h"

namespace content {

using engine::GameObject;
using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kGravity = 9.8f;
constexpr float kBurstSpeed = 2.0f;  // scales the tables below: fast enough to clear the car's roof

// The burst's directions and speeds, fixed so every crash looks alike and no random number is
// drawn: (sideways, up, back along the road) in the car's frame, metres per second.
constexpr float kSparks[][3] = {
    {-3.5f, 3.0f, 2.0f}, {3.2f, 3.6f, 1.5f},  {-1.8f, 5.0f, 3.0f}, {2.0f, 4.4f, 3.4f},  {-4.6f, 1.8f, 0.8f},
    {4.4f, 2.2f, 1.0f},  {-0.8f, 6.0f, 1.8f}, {0.9f, 5.4f, 2.4f},  {-2.8f, 2.4f, 4.2f}, {2.6f, 2.8f, 4.6f},
    {-5.2f, 3.2f, 2.2f}, {5.0f, 3.8f, 2.6f},  {-1.2f, 3.4f, 5.0f}, {1.4f, 4.0f, 5.4f}};
constexpr float kDebris[][3] = {{-2.2f, 3.2f, 1.2f}, {2.4f, 2.8f, 1.6f},  {-1.0f, 4.2f, 2.6f},
                                {1.2f, 3.6f, 2.2f},  {-3.0f, 2.0f, 0.6f}, {3.2f, 2.4f, 0.4f}};

// Half the length of `object`'s collider along its own forward axis, or `fallback`.
float HalfLength(const GameObject& object, float fallback) {
    const auto* box = object.GetComponent<engine::BoxCollider>();
    return box ? box->worldHalfExtents().z : fallback;
}
float HalfWidth(const GameObject& object, float fallback) {
    const auto* box = object.GetComponent<engine::BoxCollider>();
    return box ? box->worldHalfExtents().x : fallback;
}

}  // namespace

void CrashShow::Start() {
    if (!car) car = gameObject().GetComponent<LineCarControl>();
    // Only the race's own car listens; a second car in a scene (a test's) leaves the first's alone.
    GameMgr* gm = GameMgr::Instance;
    if (!gm || gm->lineCarControl.get() != car) return;
    engine::Weak<CrashShow> self(this);
    gm->crashShown = [self](GameObject* hit) {
        if (CrashShow* show = self.get()) show->Crashed(hit);
    };
}

void CrashShow::OnDestroy() {
    Clear();
    if (GameMgr* gm = GameMgr::Instance; gm && gm->lineCarControl.get() == car) gm->crashShown = nullptr;
}

engine::Transform* CrashShow::spot() {
    GameObject* s = crashSpot.get();
    return s ? &s->transform() : nullptr;
}

engine::Transform& CrashShow::EnsureSpot() {
    if (!crashSpot.get()) MakeSpot();
    return *spot();
}

void CrashShow::MakeSpot() {
    Clear();
    GameObject* s = GameObject::Create("CrashSpot");
    s->transform().SetPosition(transform().position());
    s->transform().SetRotation(transform().rotation());
    crashSpot = s;
    since = 0;
    if (car && car->Body) {
        bodyAt = s->transform().InverseTransformPoint(car->Body->position());
        bodyTurn = s->transform().rotation().inverse() * car->Body->rotation();
    } else {
        bodyAt = Vector3::zero();
        bodyTurn = Quaternion::identity();
    }
    if (car && car->Body && car->backCamera) {
        engine::Transform& mirror = car->backCamera->transform();
        if (!mirrorHeld) {  // a second impact in the same crash keeps the place it first had
            mirrorLocal = mirror.localPosition;
            mirrorLocalTurn = mirror.localRotation;
        }
        mirrorAt = car->Body->InverseTransformPoint(mirror.position());
        mirrorTurn = car->Body->rotation().inverse() * mirror.rotation();
        mirrorHeld = true;
    }
    if (car && car->flame) car->flame->SetActive(false);
}

void CrashShow::Crashed(GameObject* hit) {
    MakeSpot();
    const float nose = HalfLength(gameObject(), 2.2f);
    Vector3 contact = transform().TransformPoint(Vector3(0, 0.7f, nose));
    if (hit) {
        MakeWreck(*hit);
        // The burst starts at the bumpers, on the side of the car the wreck is on.
        if (GameObject* w = wreckCopy.get()) {
            const Vector3 d = w->transform().position() - transform().position();
            const float end = Vector3::Dot(d, transform().forward()) >= 0 ? nose + 0.1f : -nose - 0.1f;
            const float across = Mathf::Clamp(Vector3::Dot(d, transform().right()) * 0.5f, -0.8f, 0.8f);
            contact = transform().TransformPoint(Vector3(across, 0.9f, end));
        }
    } else {
        // A wall: the sparks fly from the side that touched it.
        const float side = transform().position().x >= 0 ? 1.0f : -1.0f;
        contact =
            transform().TransformPoint(Vector3(side * HalfWidth(gameObject(), 0.9f), 0.6f, nose * 0.5f));
    }
    Burst(contact);
}

void CrashShow::MakeWreck(GameObject& hit) {
    engine::Transform& at = *spot();
    GameObject* wreck = GameObject::Create("Wreck", &at);
    wreck->transform().SetPosition(hit.transform().position());
    wreck->transform().SetRotation(hit.transform().rotation());
    for (engine::MeshRenderer* r : hit.GetComponentsInChildren<engine::MeshRenderer>()) {
        if (!r->enabled || !r->gameObject().activeInHierarchy() || !r->mesh) continue;
        GameObject* part = GameObject::Create(r->gameObject().name, &wreck->transform());
        part->transform().SetPosition(r->transform().position());
        part->transform().SetRotation(r->transform().rotation());
        part->transform().localScale = r->transform().lossyScale();
        auto* copy = part->AddComponent<engine::MeshRenderer>();
        copy->mesh = r->mesh;
        copy->materials = r->materials;
        copy->castShadow = r->castShadow;
    }
    wreckCopy = wreck;

    // Along the car's road axis: stop the two bodies where they touch. A wreck overlapping the car
    // moves out ahead (or behind, when it was behind); one the front volume caught a little ahead
    // is brought back to the bumper. Side by side, with no overlap across, they already only touch.
    const Vector3 fwd = transform().forward(), right = transform().right();
    const Vector3 d = hit.transform().position() - transform().position();
    const float across = std::fabs(Vector3::Dot(d, right));
    const float along = Vector3::Dot(d, fwd);
    const float reachAcross = HalfWidth(gameObject(), 0.9f) + HalfWidth(hit, 0.9f);
    const float reachAlong = HalfLength(gameObject(), 2.2f) + HalfLength(hit, 2.2f);
    float move = 0;
    if (across < reachAcross) move = (along >= 0 ? 1.0f : -1.0f) * reachAlong - along;
    wreck->transform().SetPosition(wreck->transform().position() +
                                   fwd * (move + (along >= 0 ? 0.03f : -0.03f)));
    wreckAt = at.InverseTransformPoint(wreck->transform().position());

    // The blow pushes a car hit from behind on a little; an oncoming one is stopped dead.
    const bool sameWay = Vector3::Dot(hit.transform().forward(), fwd) > 0;
    const CarAI* ai = hit.GetComponent<CarAI>();
    const float closing = car && ai ? std::max(0.0f, car->speed - ai->speed) : 8.0f;
    wreckPush = sameWay && along >= 0 ? std::min(closing * 0.5f, 9.0f) : 0.0f;
}

void CrashShow::Burst(const Vector3& at) {
    engine::Transform& s = *spot();
    if (!sparkMaterial) sparkMaterial = GlowMaterial("Spark", engine::Color::FromBytes(255, 210, 110));
    const Quaternion turn = transform().rotation();
    auto add = [&](const char* name, const std::shared_ptr<engine::Mesh>& mesh,
                   const std::shared_ptr<engine::Material>& material, const float(&v)[3], float spin) {
        GameObject* b = AddPart(s.gameObject(), name, mesh, material, Vector3::zero());
        b->GetComponent<engine::MeshRenderer>()->castShadow = false;
        b->transform().SetPosition(at);
        const Vector3 velocity = turn * Vector3(v[0] * kBurstSpeed, v[1] * kBurstSpeed, -v[2] * kBurstSpeed);
        b->transform().SetRotation(Quaternion::LookRotation(velocity.normalized(), Vector3::up()));
        bits.push_back({b, velocity, spin});
    };
    auto sparkMesh = BoxMesh({0.08f, 0.08f, 0.45f});
    for (const auto& v : kSparks) add("Spark", sparkMesh, sparkMaterial, v, 0);
    auto chip = BoxMesh({0.16f, 0.05f, 0.12f});
    const auto& chipMaterial = debrisMaterial ? debrisMaterial : sparkMaterial;
    float spin = 360;
    for (const auto& v : kDebris) add("Debris", chip, chipMaterial, v, spin += 90);

    // The flash: a pale glow at the point of impact that swells and fades in a quarter second. Its
    // own material, so fading it touches no other part.
    flashMaterial = GlowMaterial("CrashFlash", engine::Color(1, 0.97f, 0.85f, 0.85f));
    // A disc facing along the road, so the chase views see a round burst of light.
    GameObject* f =
        AddPart(s.gameObject(), "CrashFlash", WheelMesh(0.5f, 0.05f, 14), flashMaterial, Vector3::zero());
    f->GetComponent<engine::MeshRenderer>()->castShadow = false;
    f->transform().SetPosition(at);
    f->transform().SetRotation(turn * Quaternion::Euler(0, 90, 0));
    f->transform().localScale = Vector3(0.6f, 0.6f, 0.6f);
    flash = f;
}

void CrashShow::GiveBack() {
    if (mirrorHeld && car && car->backCamera) {
        car->backCamera->transform().localPosition = mirrorLocal;
        car->backCamera->transform().localRotation = mirrorLocalTurn;
    }
    mirrorHeld = false;
    // The flame shows again if the boost is still on when the run goes on.
    if (car && car->flame) car->flame->SetActive(car->useFull);
}

void CrashShow::Clear() {
    if (GameObject* s = crashSpot.get()) engine::Destroy(s);
    crashSpot = nullptr;
    wreckCopy = nullptr;
    flash = nullptr;
    bits.clear();
}

void CrashShow::LateUpdate() {
    const GameMgr* gm = GameMgr::Instance;
    const bool over = gm && gm->over && gm->lineCarControl.get() == car;
    if (!over) {
        if (crashSpot.get()) {  // continued: the car drives on from its own place
            GiveBack();
            Clear();
        }
        return;
    }
    engine::Transform& s = EnsureSpot();  // a run ended without an impact to show: hold the body only
    const float dt = engine::Time::deltaTime();
    since += dt;

    // The body stays at the impact, bouncing back a little and settling.
    if (car && car->Body) {
        const float back = kRecoil * std::sin(std::min(since / 0.3f, 1.0f) * Mathf::PI * 0.5f);
        car->Body->SetPosition(s.TransformPoint(bodyAt + Vector3(0, 0, -back)));
        car->Body->SetRotation(s.rotation() * bodyTurn);
        if (mirrorHeld && car->backCamera) {
            car->backCamera->transform().SetPosition(car->Body->TransformPoint(mirrorAt));
            car->backCamera->transform().SetRotation(car->Body->rotation() * mirrorTurn);
        }
    }
    // The wreck rolls on with the blow and stops.
    if (GameObject* w = wreckCopy.get()) {
        const float t = std::min(since, 0.8f);
        const float run = wreckPush * (t - t * t / 1.6f);  // speed falling evenly to 0 over 0.8 s
        w->transform().SetPosition(s.TransformPoint(wreckAt + Vector3(0, 0, run)));
    }
    for (Bit& b : bits) {
        GameObject* o = b.object;
        if (!o || !o->activeSelf()) continue;
        if (since > kSparkLife * (b.spin > 0 ? 1.6f : 1.0f)) {
            o->SetActive(false);
            continue;
        }
        b.velocity.y -= kGravity * dt;
        Vector3 p = o->transform().position() + b.velocity * dt;
        const float ground = s.position().y + 0.03f;
        if (p.y < ground) {  // sparks and chips skip off the road
            p.y = ground;
            b.velocity = Vector3(b.velocity.x * 0.5f, -b.velocity.y * 0.3f, b.velocity.z * 0.5f);
        }
        o->transform().SetPosition(p);
        if (b.spin > 0)
            o->transform().Rotate(Vector3(b.spin * dt, b.spin * 0.7f * dt, 0));
        else if (b.velocity.sqrMagnitude() > 0.01f)
            o->transform().SetRotation(Quaternion::LookRotation(b.velocity.normalized(), Vector3::up()));
    }
    if (GameObject* f = flash.get()) {
        const float k = since / kFlashTime;
        if (k >= 1) {
            f->SetActive(false);
        } else {
            const float size = 1.0f + 2.2f * k;
            f->transform().localScale = Vector3(size, size, size);
            flashMaterial->SetColor("_DiffuseColor", engine::Color(1, 0.97f, 0.85f, 0.85f * (1 - k)));
        }
    }
}

}  // namespace content
