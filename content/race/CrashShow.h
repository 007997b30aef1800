#pragma once
// The crash as the player sees it, on the player's car in a race scene. Presentation only: the
// run's rules go on as they are (the car's own crash slide, the traffic car back in the pool); this
// draws over them what a player expects to see in the two seconds before the scene freezes:
// - the car's body stays where it hit, with a small recoil, instead of sliding away;
// - the traffic car that was hit stays as a wreck copy (meshes only, no collider, no behaviour),
//   moved along the road so the two bodies touch rather than sink into each other, then pushed a
//   little way on by the blow;
// - a burst of sparks and debris from the point of impact and a short white flash;
// - the boost flame goes out, and the rear mirror stays with the body, looking back from where the
//   car hit (not from wherever the rules carry the car on to).
// Everything it makes hangs from one root object, the crash spot, so a shift of the world carries
// it along; the spot and all in it go when the run is continued or the scene ends.
// It draws no random numbers, so the race's determinism is untouched.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {
class GameObject;
class Material;
class Transform;
}  // namespace engine
class LineCarControl;

namespace content {

class CrashShow : public engine::Behaviour {
public:
    static constexpr float kRecoil = 0.35f;     // metres the body bounces back off the impact
    static constexpr float kSparkLife = 0.7f;   // seconds a spark flies
    static constexpr float kFlashTime = 0.25f;  // seconds the flash lasts

    LineCarControl* car = nullptr;  // the car on the same object
    std::shared_ptr<engine::Material> sparkMaterial, debrisMaterial;

    // The crash spot, made at the impact (or at the first frame of a run that is over without
    // one); null while the run goes on.
    engine::Transform* spot();
    // The crash spot, made here at the car's place when the run is over without one yet.
    engine::Transform& EnsureSpot();
    engine::GameObject* wreck() const { return wreckCopy.get(); }

    // Called through GameMgr::crashShown at the impact, with the traffic car hit (may be null).
    void Crashed(engine::GameObject* hit);

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Bit {
        engine::GameObject* object;
        engine::Vector3 velocity;
        float spin;
    };
    void MakeSpot();
    void MakeWreck(engine::GameObject& hit);
    void Burst(const engine::Vector3& at);
    void Clear();     // the crash spot and all in it go
    void GiveBack();  // the mirror to its place on the car, the flame to the boost's state

    engine::Weak<engine::GameObject> crashSpot;
    engine::Weak<engine::GameObject> wreckCopy;
    engine::Weak<engine::GameObject> flash;
    std::shared_ptr<engine::Material> flashMaterial;
    std::vector<Bit> bits;
    engine::Vector3 bodyAt;         // the body's place at the impact, in the spot's frame
    engine::Quaternion bodyTurn;    // and its turn
    engine::Vector3 mirrorAt;       // the mirror camera's place at the impact, in the body's frame
    engine::Quaternion mirrorTurn;  // and its turn
    engine::Vector3 mirrorLocal;    // its own place on the car, given back when the run goes on
    engine::Quaternion mirrorLocalTurn;
    bool mirrorHeld = false;
    engine::Vector3 wreckAt;  // the wreck's place after the separation, in the spot's frame
    float wreckPush = 0;      // metres per second the blow gives the wreck along the road
    float since = 0;          // seconds of game time since the impact
};

}  // namespace content
