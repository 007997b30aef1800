#include "engine/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Light.h"
#include "engine/core/Log.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/RenderSettings.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Matrix4.h"
#include "engine/render/MeshCache.h"
#include "engine/render/StreamBuffer.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/Window.h"

namespace engine {

RenderSystem* RenderSystem::Instance = nullptr;

namespace {

constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// Lighting works in the game's world frame: dot products do not care about handedness.
constexpr float kLightFocusMeters = 15;  // how far ahead of the eye lamps are judged near

// The fragment shader comes in variants: unlit, and lit with a fixed count of lamps, each with fog or
// without. A draw takes the one that matches what reaches it, so a tower no lamp touches and every
// day-map draw pay for no lamp loop at all, and a draw wholly nearer than where the fog starts (the
// car, the cockpit) pays for no fog; a fixed count also lets the compiler unroll the loop. The
// arithmetic is the same in every variant and what a variant leaves out adds exactly nothing there,
// so the picture does not change with the choice.
constexpr const char* kFragmentHead = R"(#version 300 es
precision highp float;
)";

constexpr const char* kFragmentBody = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFog;
#if LAMPS > 0
uniform vec4 uLightPos[LAMPS];    // world position, 1 / range
uniform vec4 uLightDir[LAMPS];    // world direction of the cone, cosine of its edge
uniform vec4 uLightColor[LAMPS];  // colour times intensity, cosine of the full-strength cone
#endif
out vec4 outColor;
void main() {
    vec4 base = uColor * vColor;
    vec3 c = base.rgb;
#if LIT
    vec3 n = normalize(vNormal);
    vec3 toSun = -uSunDirection;
    float diffuse = max(dot(n, toSun), 0.0);
    vec3 toEye = normalize(uCameraPosition - vWorld);
    float shine = diffuse > 0.0 ? pow(max(dot(n, normalize(toSun + toEye)), 0.0), 32.0) * 0.2 : 0.0;
    shine *= max(base.r, max(base.g, base.b));  // dark surfaces (tyres, shadows) stay matte
    vec3 lamps = vec3(0.0);
#if LAMPS > 0
    for (int i = 0; i < LAMPS; ++i) {
        vec3 toLight = uLightPos[i].xyz - vWorld;
        float d = length(toLight);
        vec3 l = toLight / max(d, 1e-3);
        float fall = clamp(1.0 - d * uLightPos[i].w, 0.0, 1.0);
        float cone = smoothstep(uLightDir[i].w, uLightColor[i].w, dot(-l, uLightDir[i].xyz));
        float facing = dot(n, l);
        // Lamps skim the road at a low angle: plain Lambert would leave their pools nearly black.
        float lambert = facing > 0.0 ? 0.35 + 0.65 * facing : 0.0;
        lamps += uLightColor[i].rgb * (fall * fall * cone * lambert);
    }
#endif
    c = base.rgb * (uAmbient + uSunColor * diffuse + lamps) + uSunColor * shine;
#endif
#if FOG
    float fog = clamp((distance(vWorld, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
    outColor = vec4(mix(c, uFogColor, fog), base.a);
#else
    outColor = vec4(c, base.a);
#endif
}
)";

std::string FragmentSource(bool lit, int lamps, bool fog) {
    return std::string(kFragmentHead) + "#define LIT " + (lit ? "1" : "0") + "\n#define LAMPS " +
           std::to_string(lamps) + "\n#define FOG " + (fog ? "1" : "0") + "\n" + kFragmentBody;
}

struct Plane {
    float a, b, c, d;
};

// The six planes of a view volume from its view-projection matrix, normals pointing inwards.
std::array<Plane, 6> FrustumPlanes(const Matrix4& vp) {
    std::array<Plane, 6> planes{};
    for (int i = 0; i < 3; ++i)
        for (int sign : {1, -1}) {
            Plane& p = planes[static_cast<size_t>(i * 2 + (sign < 0))];
            p.a = vp.at(3, 0) + static_cast<float>(sign) * vp.at(i, 0);
            p.b = vp.at(3, 1) + static_cast<float>(sign) * vp.at(i, 1);
            p.c = vp.at(3, 2) + static_cast<float>(sign) * vp.at(i, 2);
            p.d = vp.at(3, 3) + static_cast<float>(sign) * vp.at(i, 3);
            const float len = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
            if (len > 0) p = {p.a / len, p.b / len, p.c / len, p.d / len};
        }
    return planes;
}

bool SphereVisible(const std::array<Plane, 6>& planes, const Vector3& c, float r) {
    for (const Plane& p : planes)
        if (p.a * c.x + p.b * c.y + p.c * c.z + p.d < -r) return false;
    return true;
}

// One mesh renderer's draw for this frame, shared by every camera.
struct DrawItem {
    const MeshCache::Entry* mesh = nullptr;
    Matrix4 model;
    float normalMatrix[9] = {};
    Vector3 center;  // world bounding sphere
    float radius = 0;
    Color color;
    bool lit = true;
    bool translucent = false;
    bool cull = false;  // a closed solid not mirrored by its transform: its back faces can go
    int layer = 0;      // its object's
    // For the current camera:
    float viewDepth = 0;  // distance along its view, for sorting
    unsigned lamps = 0;   // which of its lamps reach the item, as bits
    int shader = 0;       // the world shader variant that draws it
};

// One lamp's state for this frame, shared by every camera.
struct LightItem {
    Vector3 position;
    Vector3 direction;  // unit
    float range = 1;
    float cosEdge = -2, cosFull = -1;  // a point light lights every way
    float sinEdge = 0;                 // of the cone's half angle; spots only
    Color color;                       // times intensity
    int priority = 0;
    float score = 0;  // for the current camera: nearer is better
};

struct CameraTarget {
    std::weak_ptr<RenderTexture> texture;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
    int width = 0, height = 0;
    bool drawn = false;  // holds a picture
    double drawnAt = 0;  // the frame clock (unscaled seconds) when it was last drawn
};

}  // namespace

// One variant of the world shader and where its uniforms live.
struct WorldShader {
    GlProgram program;
    GLint uViewProj = -1, uModel = -1, uNormalMatrix = -1, uColor = -1;
    GLint uSunDirection = -1, uSunColor = -1, uAmbient = -1, uCameraPosition = -1, uFogColor = -1, uFog = -1;
    GLint uLightPos = -1, uLightDir = -1, uLightColor = -1;
    unsigned uploadedLights = ~0u;  // which of the camera's lamps its arrays hold now, as bits
    bool identityModel = false;     // its model, normal matrix and colour are the batches' identity

    WorldShader(bool lit, int lamps, bool fog) : program(kVertex, FragmentSource(lit, lamps, fog).c_str()) {
        const GLuint p = program.id();
        uViewProj = glGetUniformLocation(p, "uViewProj");
        uModel = glGetUniformLocation(p, "uModel");
        uNormalMatrix = glGetUniformLocation(p, "uNormalMatrix");
        uColor = glGetUniformLocation(p, "uColor");
        uSunDirection = glGetUniformLocation(p, "uSunDirection");
        uSunColor = glGetUniformLocation(p, "uSunColor");
        uAmbient = glGetUniformLocation(p, "uAmbient");
        uCameraPosition = glGetUniformLocation(p, "uCameraPosition");
        uFogColor = glGetUniformLocation(p, "uFogColor");
        uFog = glGetUniformLocation(p, "uFog");
        uLightPos = glGetUniformLocation(p, "uLightPos");
        uLightDir = glGetUniformLocation(p, "uLightDir");
        uLightColor = glGetUniformLocation(p, "uLightColor");
    }
};

struct RenderSystem::Gpu {
    // [0] unlit; [1 + n] lit by the sun and n lamps; the same again from kFogFree on without fog.
    static constexpr size_t kFogFree = 2 + kMaxLights;
    std::array<std::unique_ptr<WorldShader>, 2 * kFogFree> shaders;
    const WorldShader* current = nullptr;  // the program in use now
    GLuint vertexArray = 0;
    MeshCache meshes;
    UiRenderer ui;
    std::unordered_map<const RenderTexture*, CameraTarget> targets;
    std::vector<DrawItem> items;
    std::vector<LightItem> lights;
    std::vector<const LightItem*> cameraLights;                // the current camera's, at most kMaxLights
    std::vector<const Camera*> textureCameras, windowCameras;  // this frame's, active and enabled
    // This frame's world matrices by transform: open addressing, the slots kept from frame to frame
    // and emptied by a new stamp, so a frame allocates nothing for its thousand transforms.
    struct WorldSlot {
        const Transform* transform = nullptr;
        std::uint32_t stamp = 0;
        Matrix4 world;
    };
    std::vector<WorldSlot> worldSlots = std::vector<WorldSlot>(1024);
    std::uint32_t worldStamp = 1;
    size_t worldCount = 0;
    UiDrawList list;
    Vector3 cameraEye;        // the current camera's position
    float fogFreeMeters = 0;  // nearer than this to the eye no fog shows; infinite with fog off

    // Batching: small meshes of consecutive draws that share a shader variant and lamps are moved
    // into world space here and drawn together, from buffers written in place each frame.
    bool batching = true;
    StreamBuffer vertexStream, indexStream;
    std::vector<float> batchVertices;
    std::vector<std::uint32_t> batchIndices;
    size_t batchFloats = 0, batchIndexCount = 0;  // what this pass has written of them
    struct Run {
        const DrawItem* direct = nullptr;  // a mesh too big to batch, drawn from its own buffers
        int shader = 0;
        unsigned lamps = 0;
        bool cull = false;
        std::uint32_t firstIndex = 0, indexCount = 0;
    };
    std::vector<Run> runs;
    bool cullOn = false;

    // Room for a busy frame's passes (the mirror's and the window's, opaque and see-through) from the
    // start, so the buffers seldom grow.
    explicit Gpu(const FrameClock& clock)
        : ui(clock), vertexStream(clock, size_t{1} << 20), indexStream(clock, size_t{256} << 10) {
        for (size_t fogFree : {size_t{0}, kFogFree}) {
            shaders[fogFree] = std::make_unique<WorldShader>(false, 0, fogFree == 0);
            for (int n = 0; n <= kMaxLights; ++n)
                shaders[fogFree + static_cast<size_t>(1 + n)] =
                    std::make_unique<WorldShader>(true, n, fogFree == 0);
        }
        glGenVertexArrays(1, &vertexArray);
    }
    // Every variant links, or the world is not drawn at all (a half-lit picture would mislead).
    bool usable() const {
        return std::all_of(shaders.begin(), shaders.end(),
                           [](const auto& s) { return s->program.id() != 0; });
    }
    ~Gpu() {
        for (auto& [key, t] : targets) FreeTarget(t);
        glDeleteVertexArrays(1, &vertexArray);
    }

    static void FreeTarget(CameraTarget& t) {
        if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
        if (t.colour) glDeleteTextures(1, &t.colour);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
        t = {};
    }

    // The world matrix of `t`, built once per frame per transform from its parent chain.
    const Matrix4& WorldMatrix(const Transform& t) {
        if (WorldSlot* slot = FindWorld(&t); slot->stamp == worldStamp) return slot->world;
        const Matrix4 local = Matrix4::TRS(t.localPosition, t.localRotation, t.localScale);
        const Matrix4 world = t.parent() ? WorldMatrix(*t.parent()) * local : local;
        if ((worldCount + 1) * 2 > worldSlots.size()) GrowWorld();
        WorldSlot* slot = FindWorld(&t);  // the parents' inserts may have moved it
        *slot = {&t, worldStamp, world};
        ++worldCount;
        return slot->world;
    }
    WorldSlot* FindWorld(const Transform* t) {
        const size_t mask = worldSlots.size() - 1;
        size_t i = (reinterpret_cast<std::uintptr_t>(t) >> 4) * 0x9E3779B97F4A7C15ull >> 20 & mask;
        while (worldSlots[i].stamp == worldStamp && worldSlots[i].transform != t) i = (i + 1) & mask;
        return &worldSlots[i];
    }
    void GrowWorld() {
        std::vector<WorldSlot> old(worldSlots.size() * 2);
        old.swap(worldSlots);
        for (const WorldSlot& slot : old)
            if (slot.stamp == worldStamp) *FindWorld(slot.transform) = slot;
    }

    CameraTarget* TargetFor(const std::shared_ptr<RenderTexture>& texture);
    void Collect(const Engine& engine, bool withItems);
    // A place in the bound framebuffer: its lower left corner, its size, and whether the picture is
    // mirrored left to right (a rear-view mirror drawn straight into the window).
    struct Viewport {
        int x = 0, y = 0, width = 0, height = 0;
        bool mirrored = false;
    };
    void DrawCamera(const Camera& camera, const Viewport& into, bool clearColour, FrameStats& stats);
    // Opaque passes cull the back faces of closed solids only; a translucent pass culls throughout.
    void DrawItems(std::vector<const DrawItem*>& batch, FrameStats& stats, bool opaquePass);
    void Bake(const DrawItem& item);
    unsigned LampsReaching(const DrawItem& item) const;
    void Use(WorldShader& shader);
    void SetModel(WorldShader& shader, const DrawItem* item);
    void UploadLights(WorldShader& shader, unsigned wanted);
    void UseLights(const std::array<Plane, 6>& planes, const Vector3& eye, const Vector3& ahead,
                   FrameStats& stats);
};

CameraTarget* RenderSystem::Gpu::TargetFor(const std::shared_ptr<RenderTexture>& texture) {
    const int w = std::clamp(texture->width, 1, 4096), h = std::clamp(texture->height, 1, 4096);
    CameraTarget& t = targets[texture.get()];
    if (t.framebuffer && !t.texture.expired() && t.width == w && t.height == h) return &t;
    FreeTarget(t);
    t.texture = texture;
    t.width = w;
    t.height = h;
    glGenTextures(1, &t.colour);
    glBindTexture(GL_TEXTURE_2D, t.colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("render", "camera target texture " + std::to_string(w) + "x" + std::to_string(h) +
                                 " is not drawable; that camera is skipped");
        FreeTarget(t);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return nullptr;
    }
    return &t;
}

// One walk over the scene a frame. The three classes it looks for are final, so their exact type
// says what a component is without a dynamic cast per component (thousands a frame).
void RenderSystem::Gpu::Collect(const Engine& engine, bool withItems) {
    items.clear();
    lights.clear();
    // A new stamp empties every slot; on its wrap-around the old stamps are wiped for real.
    if (++worldStamp == 0) {
        for (WorldSlot& slot : worldSlots) slot.stamp = 0;
        worldStamp = 1;
    }
    worldCount = 0;
    textureCameras.clear();
    windowCameras.clear();
    for (const auto& object : engine.objects()) {
        const GameObject& go = *object;
        if (!go.activeInHierarchy() || go.destroying()) continue;
        for (const auto& component : go.components()) {
            const std::type_info& type = typeid(*component);
            if (type == typeid(Camera)) {
                const auto* camera = static_cast<const Camera*>(component.get());
                if (camera->isActiveAndEnabled())
                    (camera->targetTexture ? textureCameras : windowCameras).push_back(camera);
                continue;
            }
            if (!withItems) continue;
            if (type == typeid(Light)) {
                const auto* lamp = static_cast<const Light*>(component.get());
                if (!lamp->enabled || lamp->destroying() || lamp->range <= 0 || lamp->intensity <= 0)
                    continue;
                const Matrix4& world = WorldMatrix(go.transform());
                LightItem item;
                item.position = world.TransformPoint({0, 0, 0});
                const Vector3 ahead = world.TransformPoint({0, 0, 1}) - item.position;
                item.direction = ahead.sqrMagnitude() > 1e-12f ? ahead.normalized() : Vector3(0, 0, 1);
                item.range = lamp->range;
                if (lamp->spotAngle < 360) {
                    const float half = std::clamp(lamp->spotAngle, 1.0f, 359.0f) * 0.5f * 3.14159265f / 180;
                    item.cosEdge = std::cos(half);
                    item.sinEdge = std::sin(half);
                    item.cosFull = std::cos(half * std::clamp(lamp->innerFraction, 0.0f, 0.99f));
                }
                item.color = Color(lamp->color.r * lamp->intensity, lamp->color.g * lamp->intensity,
                                   lamp->color.b * lamp->intensity);
                item.priority = lamp->priority;
                lights.push_back(item);
                continue;
            }
            if (type != typeid(MeshRenderer)) continue;
            const auto* renderer = static_cast<const MeshRenderer*>(component.get());
            if (!renderer->enabled || renderer->destroying()) continue;
            const MeshCache::Entry* mesh = meshes.Get(renderer->mesh);
            if (!mesh) continue;
            DrawItem item;
            item.mesh = mesh;
            item.model = WorldMatrix(go.transform());
            item.model.NormalMatrix(item.normalMatrix);
            item.center = item.model.TransformPoint(mesh->center);
            item.radius = mesh->radius * item.model.MaxScale();
            const Material* material = renderer->material();
            item.color = material ? material->BaseColor() : Color::white();
            item.lit = !material || material->lit();
            item.translucent = item.color.a < 0.999f || mesh->translucentColors;
            // A mirroring transform turns the winding inside out.
            const float* m = item.model.m;
            const float det = m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
                              m[8] * (m[1] * m[6] - m[5] * m[2]);
            item.cull = mesh->closed && det > 0;
            item.layer = go.layer & 31;
            items.push_back(item);
        }
    }
}

void RenderSystem::Gpu::DrawCamera(const Camera& camera, const Viewport& into, bool clearColour,
                                   FrameStats& stats) {
    const int width = into.width, height = into.height;
    const RenderSettings& look = RenderSettings::Current();
    const Transform& eye = camera.transform();
    const Vector3 eyePosition = eye.position();
    // The game's left-handed camera space (+z ahead) becomes GL's right-handed eye space (-z ahead).
    const Matrix4 view = Matrix4::Scale({1, 1, -1}) * Matrix4::InverseRigid(eyePosition, eye.rotation());
    const float nearZ = std::max(0.01f, camera.nearClipPlane);
    const float farZ = std::max(nearZ + 0.01f, camera.farClipPlane);
    const Matrix4 viewProj =
        Matrix4::Scale({into.mirrored ? -1.0f : 1.0f, 1, 1}) *
        Matrix4::Perspective(std::clamp(camera.fieldOfView, 1.0f, 179.0f),
                             static_cast<float>(width) / static_cast<float>(std::max(1, height)), nearZ,
                             farZ) *
        view;
    const auto planes = FrustumPlanes(viewProj);

    glViewport(into.x, into.y, width, height);
    // A picture in part of the framebuffer clears only its own part.
    const bool part = into.mirrored || into.x != 0 || into.y != 0;
    if (part) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(into.x, into.y, width, height);
    }
    glClearColor(look.skyColor.r, look.skyColor.g, look.skyColor.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT | (clearColour ? GL_COLOR_BUFFER_BIT : 0));
    ++stats.cameras;

    const Vector3 sun =
        look.sunDirection.sqrMagnitude() > 1e-8f ? look.sunDirection.normalized() : Vector3::down();
    const bool fogOn = look.fogEnd > look.fogStart;
    cameraEye = eyePosition;
    fogFreeMeters = fogOn ? look.fogStart : std::numeric_limits<float>::infinity();
    for (auto& shader : shaders) {
        const WorldShader& s = *shader;
        glUseProgram(s.program.id());
        glUniformMatrix4fv(s.uViewProj, 1, GL_FALSE, viewProj.m);
        glUniform3f(s.uSunDirection, sun.x, sun.y, sun.z);
        glUniform3f(s.uSunColor, look.sunColor.r * look.sunIntensity, look.sunColor.g * look.sunIntensity,
                    look.sunColor.b * look.sunIntensity);
        glUniform3f(s.uAmbient, look.ambient.r, look.ambient.g, look.ambient.b);
        glUniform3f(s.uCameraPosition, eyePosition.x, eyePosition.y, eyePosition.z);
        glUniform3f(s.uFogColor, look.fogColor.r, look.fogColor.g, look.fogColor.b);
        glUniform2f(s.uFog, fogOn ? look.fogStart : 0.0f,
                    fogOn ? 1.0f / (look.fogEnd - look.fogStart) : 0.0f);
    }
    current = nullptr;
    for (auto& shader : shaders) shader->identityModel = false;
    UseLights(planes, eyePosition, eye.forward(), stats);

    std::vector<const DrawItem*> opaque, translucent;
    const Vector3 ahead = eye.forward();
    for (DrawItem& item : items) {
        const float reach = camera.layerCullDistances[static_cast<size_t>(item.layer)];
        if (!SphereVisible(planes, item.center, item.radius) ||
            (reach > 0 &&
             (item.center - eyePosition).sqrMagnitude() > (reach + item.radius) * (reach + item.radius))) {
            ++stats.culled;
            continue;
        }
        item.viewDepth = Vector3::Dot(item.center - eyePosition, ahead);
        item.lamps = item.lit ? LampsReaching(item) : 0;
        // A margin keeps interpolation's rounding from reaching where the fog starts.
        const bool foggy =
            (item.center - eyePosition).magnitude() + item.radius * 1.01f + 0.05f >= fogFreeMeters;
        item.shader = static_cast<int>(foggy ? 0 : kFogFree) + (item.lit ? 1 + std::popcount(item.lamps) : 0);
        (item.translucent ? translucent : opaque).push_back(&item);
    }

    // Opaque surfaces: the fog-free ones first (they are the nearest: the car, the cockpit), then by
    // shader, cheapest first, and within one near to far, so the depth test throws away hidden pixels
    // before their lighting is worked out (towers behind towers at night) while draws that share a
    // shader and lamps stay together to be batched.
    std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem* a, const DrawItem* b) {
        const bool nearA = a->shader >= static_cast<int>(kFogFree),
                   nearB = b->shader >= static_cast<int>(kFogFree);
        if (nearA != nearB) return nearA;
        if (a->shader != b->shader) return a->shader < b->shader;
        if (a->lamps != b->lamps) return a->lamps < b->lamps;
        if (a->cull != b->cull) return a->cull;
        return a->viewDepth < b->viewDepth;
    });
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Outward faces wind counter-clockwise in the game's frame, so clockwise after the z flip, and
    // back again in a mirror.
    glFrontFace(into.mirrored ? GL_CCW : GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
    cullOn = false;
    glDisable(GL_BLEND);
    DrawItems(opaque, stats, true);

    // Translucent surfaces far to near over the finished opaque picture; nudged toward the eye so a
    // shadow lying on the road does not fight it for depth.
    std::stable_sort(translucent.begin(), translucent.end(),
                     [](const DrawItem* a, const DrawItem* b) { return a->viewDepth > b->viewDepth; });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -2);
    // Only the near side of a see-through solid: both sides would darken twice.
    glEnable(GL_CULL_FACE);
    cullOn = true;
    DrawItems(translucent, stats, false);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    if (part) glDisable(GL_SCISSOR_TEST);
}

// The lamps this camera draws: only those whose reach it can see, the highest priority first and
// then the nearest to the view, at most kMaxLights. Each lamp costs every lit pixel a little on a software
// renderer, so the count is small and fixed.
void RenderSystem::Gpu::UseLights(const std::array<Plane, 6>& planes, const Vector3& eye,
                                  const Vector3& ahead, FrameStats& stats) {
    // Nearness is measured from a point a little ahead of the eye, so a lamp whose pool lies in the
    // view beats one beside or behind the eye that lights mostly what the view cannot see.
    const Vector3 focus = eye + ahead * kLightFocusMeters;
    std::vector<LightItem*> chosen;
    for (LightItem& lamp : lights) {
        if (!SphereVisible(planes, lamp.position, lamp.range)) continue;
        lamp.score = (lamp.position - focus).sqrMagnitude();
        chosen.push_back(&lamp);
    }
    std::stable_sort(chosen.begin(), chosen.end(), [](const LightItem* a, const LightItem* b) {
        return a->priority != b->priority ? a->priority > b->priority : a->score < b->score;
    });
    if (chosen.size() > static_cast<size_t>(kMaxLights)) chosen.resize(static_cast<size_t>(kMaxLights));
    cameraLights.assign(chosen.begin(), chosen.end());
    for (auto& shader : shaders) shader->uploadedLights = ~0u;
    stats.lights += static_cast<int>(chosen.size());
}

namespace {

// Whether a lamp can reach any point of a bounding sphere: within its range and, for a spot,
// not wholly outside its cone (the sphere-against-cone test of tiled lighting).
bool LampReaches(const LightItem& lamp, const Vector3& centre, float radius) {
    const Vector3 v = centre - lamp.position;
    const float distanceSq = v.sqrMagnitude(), reach = radius + lamp.range;
    if (distanceSq > reach * reach) return false;
    if (lamp.cosEdge < -1) return true;
    const float along = Vector3::Dot(v, lamp.direction);
    const float across = std::sqrt(std::max(distanceSq - along * along, 0.0f));
    return lamp.cosEdge * across - along * lamp.sinEdge <= radius;
}

}  // namespace

// Each lit draw gets only the camera's lamps that can reach it, and the variant with exactly that many:
// a tower far from every pool pays for none.
unsigned RenderSystem::Gpu::LampsReaching(const DrawItem& item) const {
    unsigned wanted = 0;
    for (size_t i = 0; i < cameraLights.size(); ++i)
        if (LampReaches(*cameraLights[i], item.center, item.radius)) wanted |= 1u << i;
    return wanted;
}

void RenderSystem::Gpu::Use(WorldShader& shader) {
    if (current == &shader) return;
    current = &shader;
    glUseProgram(shader.program.id());
}

// The uniforms change only when the set does, which nearby draws mostly share.
void RenderSystem::Gpu::UploadLights(WorldShader& shader, unsigned wanted) {
    if (wanted == shader.uploadedLights) return;
    shader.uploadedLights = wanted;
    float pos[4 * kMaxLights] = {}, dir[4 * kMaxLights] = {}, colour[4 * kMaxLights] = {};
    GLsizei count = 0;
    for (size_t i = 0; i < cameraLights.size(); ++i) {
        if (!(wanted & (1u << i))) continue;
        const LightItem& l = *cameraLights[i];
        float* p = pos + count * 4;
        float* d = dir + count * 4;
        float* c = colour + count * 4;
        p[0] = l.position.x, p[1] = l.position.y, p[2] = l.position.z, p[3] = 1.0f / l.range;
        d[0] = l.direction.x, d[1] = l.direction.y, d[2] = l.direction.z, d[3] = l.cosEdge;
        c[0] = l.color.r, c[1] = l.color.g, c[2] = l.color.b, c[3] = l.cosFull;
        ++count;
    }
    if (count > 0) {
        glUniform4fv(shader.uLightPos, count, pos);
        glUniform4fv(shader.uLightDir, count, dir);
        glUniform4fv(shader.uLightColor, count, colour);
    }
}

// A batched draw's vertices are already in world space with the colour multiplied in; a direct
// one sends its own.
void RenderSystem::Gpu::SetModel(WorldShader& shader, const DrawItem* item) {
    if (!item) {
        if (shader.identityModel) return;
        shader.identityModel = true;
        static const Matrix4 identity;
        static constexpr float identity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        glUniformMatrix4fv(shader.uModel, 1, GL_FALSE, identity.m);
        glUniformMatrix3fv(shader.uNormalMatrix, 1, GL_FALSE, identity3);
        glUniform4f(shader.uColor, 1, 1, 1, 1);
        return;
    }
    shader.identityModel = false;
    glUniformMatrix4fv(shader.uModel, 1, GL_FALSE, item->model.m);
    glUniformMatrix3fv(shader.uNormalMatrix, 1, GL_FALSE, item->normalMatrix);
    glUniform4f(shader.uColor, item->color.r, item->color.g, item->color.b, item->color.a);
}

// The item's vertices in world space, appended to the batch, with its triangles.
void RenderSystem::Gpu::Bake(const DrawItem& item) {
    const std::vector<float>& from = item.mesh->vertices;
    const auto base = static_cast<std::uint32_t>(batchFloats / MeshCache::kFloatsPerVertex);
    const size_t at = batchFloats;
    batchFloats += from.size();
    // Grown, never shrunk or cleared: a frame writes every float it sends.
    if (batchVertices.size() < batchFloats)
        batchVertices.resize(std::max(batchFloats, batchVertices.size() * 2));
    float* out = batchVertices.data() + at;
    const float* m = item.model.m;
    const float* nm = item.normalMatrix;
    const Color& c = item.color;
    for (size_t i = 0; i < from.size();
         i += MeshCache::kFloatsPerVertex, out += MeshCache::kFloatsPerVertex) {
        const float* v = from.data() + i;
        out[0] = m[0] * v[0] + m[4] * v[1] + m[8] * v[2] + m[12];
        out[1] = m[1] * v[0] + m[5] * v[1] + m[9] * v[2] + m[13];
        out[2] = m[2] * v[0] + m[6] * v[1] + m[10] * v[2] + m[14];
        out[3] = nm[0] * v[3] + nm[3] * v[4] + nm[6] * v[5];
        out[4] = nm[1] * v[3] + nm[4] * v[4] + nm[7] * v[5];
        out[5] = nm[2] * v[3] + nm[5] * v[4] + nm[8] * v[5];
        out[6] = c.r * v[6];
        out[7] = c.g * v[7];
        out[8] = c.b * v[8];
        out[9] = c.a * v[9];
    }
    const std::vector<std::uint32_t>& triangles = item.mesh->indices;
    const size_t first = batchIndexCount;
    batchIndexCount += triangles.size();
    if (batchIndices.size() < batchIndexCount)
        batchIndices.resize(std::max(batchIndexCount, batchIndices.size() * 2));
    std::uint32_t* to = batchIndices.data() + first;
    for (std::uint32_t k : triangles) *to++ = base + k;
}

void RenderSystem::Gpu::DrawItems(std::vector<const DrawItem*>& batch, FrameStats& stats, bool opaquePass) {
    // Plan: runs of batchable items that share a shader and lamps become one draw each.
    runs.clear();
    batchFloats = 0;
    batchIndexCount = 0;
    for (const DrawItem* item : batch) {
        const bool cull = !opaquePass || item->cull;
        if (!batching || !item->mesh->batchable()) {
            runs.push_back({item, item->shader, item->lamps, cull, 0, 0});
            continue;
        }
        if (runs.empty() || runs.back().direct || runs.back().shader != item->shader ||
            runs.back().lamps != item->lamps || runs.back().cull != cull)
            runs.push_back(
                {nullptr, item->shader, item->lamps, cull, static_cast<std::uint32_t>(batchIndexCount), 0});
        const size_t before = batchIndexCount;
        Bake(*item);
        runs.back().indexCount += static_cast<std::uint32_t>(batchIndexCount - before);
    }
    stats.drawn += static_cast<int>(batch.size());

    const auto stride = static_cast<GLsizei>(MeshCache::kFloatsPerVertex * sizeof(float));
    auto pointAttributes = [stride](std::uintptr_t at) {
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(at));
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(at + 3 * sizeof(float)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(at + 6 * sizeof(float)));
    };
    StreamBuffer::Slice streamVertices, streamIndices;
    if (batchIndexCount > 0) {
        streamVertices = vertexStream.Write(batchVertices.data(), batchFloats * sizeof(float));
        streamIndices = indexStream.Write(batchIndices.data(), batchIndexCount * sizeof(std::uint32_t));
    }

    GLuint boundVertices = 0;
    for (const Run& run : runs) {
        const GLuint vertices = run.direct ? run.direct->mesh->vertexBuffer : streamVertices.buffer;
        if (vertices != boundVertices) {
            boundVertices = vertices;
            glBindBuffer(GL_ARRAY_BUFFER, vertices);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER,
                         run.direct ? run.direct->mesh->indexBuffer : streamIndices.buffer);
            pointAttributes(run.direct ? 0 : streamVertices.offset);
        }
        if (run.cull != cullOn) {
            cullOn = run.cull;
            if (cullOn)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
        }
        WorldShader& shader = *shaders[static_cast<size_t>(run.shader)];
        Use(shader);
        if (run.lamps) UploadLights(shader, run.lamps);
        SetModel(shader, run.direct);
        if (run.direct) {
            glDrawElements(GL_TRIANGLES, run.direct->mesh->indexCount, GL_UNSIGNED_INT, nullptr);
            stats.triangles += run.direct->mesh->indexCount / 3;
        } else {
            glDrawElements(
                GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                reinterpret_cast<void*>(streamIndices.offset +
                                        static_cast<std::uintptr_t>(run.firstIndex) * sizeof(std::uint32_t)));
            stats.triangles += static_cast<int>(run.indexCount / 3);
        }
        ++stats.drawCalls;
    }
}

RenderSystem::RenderSystem(Window& window) : target(window), gpu(std::make_unique<Gpu>(window.frames())) {
    if (!gpu->usable()) Log::Error("render", "the world shader is unusable; only widgets will draw");
    Instance = this;
}

RenderSystem::~RenderSystem() {
    gpu.reset();
    if (Instance == this) Instance = nullptr;
}

void RenderSystem::OnRender() {
    stats = {};
    Engine& engine = Engine::Get();
    // Whoever pumps the window's events, the picture follows the drawable's real size.
    target.Resized();
    Gpu& g = *gpu;
    g.meshes.Sweep();
    g.vertexStream.Flip();
    g.indexStream.Flip();
    for (auto it = g.targets.begin(); it != g.targets.end();) {
        if (it->second.texture.expired()) {
            Gpu::FreeTarget(it->second);
            it = g.targets.erase(it);
        } else {
            ++it;
        }
    }

    // The cameras, textures first, each group in increasing depth (stable for equal depths).
    g.Collect(engine, g.usable());
    std::vector<const Camera*>& textureCameras = g.textureCameras;
    std::vector<const Camera*>& windowCameras = g.windowCameras;
    auto byDepth = [](const Camera* a, const Camera* b) { return a->depth < b->depth; };
    std::stable_sort(textureCameras.begin(), textureCameras.end(), byDepth);
    std::stable_sort(windowCameras.begin(), windowCameras.end(), byDepth);

    if (g.usable()) {
        glBindVertexArray(g.vertexArray);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
    }
    const int w = target.width(), h = target.height();
    // Each texture camera shows as a mirror at the top centre, at the texture's size in a 720-row
    // picture. One that redraws every frame is drawn straight into its place in the window: a
    // target of its own costs the software driver a second scene a frame, and the switch between
    // the two stalled its pipeline (a race fell from about 370 to 190 frames a second with a mirror
    // in a texture, to 300 with it drawn in place). One with a redraw interval keeps its picture in
    // its texture between redraws.
    struct Inset {
        const Camera* camera;
        CameraTarget* texture;    // null: drawn in place
        int x, y, width, height;  // in the window's pixels, y down
    };
    std::vector<Inset> insets;
    const float scale = static_cast<float>(h) / 720.0f;
    for (const Camera* camera : textureCameras) {
        const RenderTexture& wanted = *camera->targetTexture;
        // Whole pixels, so the frame meets the picture edge to edge at any window size.
        const float iw = static_cast<float>(std::clamp(wanted.width, 1, 4096)) * scale,
                    ih = static_cast<float>(std::clamp(wanted.height, 1, 4096)) * scale,
                    left = (static_cast<float>(w) - iw) * 0.5f, top = 10 * scale;
        const auto x = static_cast<int>(std::lround(left)), y = static_cast<int>(std::lround(top));
        Inset inset{camera,
                    nullptr,
                    x,
                    y,
                    std::max(1, static_cast<int>(std::lround(left + iw)) - x),
                    std::max(1, static_cast<int>(std::lround(top + ih)) - y)};
        if (camera->redrawInterval > 0) {
            CameraTarget* t = g.TargetFor(camera->targetTexture);
            if (!t) continue;
            // A hair of slack, so an interval of two frames is two frames whatever the rounding.
            const double now = engine.time.unscaledTime;
            if (!t->drawn || now - t->drawnAt >= static_cast<double>(camera->redrawInterval) - 1e-4) {
                glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer);
                if (g.usable()) g.DrawCamera(*camera, {0, 0, t->width, t->height, false}, true, stats);
                t->drawn = true;
                t->drawnAt = now;
            }
            inset.texture = t;
        }
        insets.push_back(inset);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (windowCameras.empty() || !g.usable()) {
        const Color sky = RenderSettings::Current().skyColor;
        glViewport(0, 0, w, h);
        glClearColor(sky.r, sky.g, sky.b, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (g.usable()) {
        for (size_t i = 0; i < windowCameras.size(); ++i)
            g.DrawCamera(*windowCameras[i], {0, 0, w, h, false}, i == 0, stats);
        // A mirror drawn in place comes after the window's view: handed to the driver first, that view
        // is rasterised while the mirror is built (windowed, mirror on: 200-211 fps against 162-187).
        // With only the widgets after it, splitting the frame costs more than it gives.
        if (std::any_of(insets.begin(), insets.end(), [](const Inset& inset) { return !inset.texture; }))
            glFlush();
        for (const Inset& inset : insets) {
            if (!inset.texture)
                g.DrawCamera(*inset.camera,
                             {inset.x, h - inset.y - inset.height, inset.width, inset.height, true}, true,
                             stats);
        }
        glViewport(0, 0, w, h);
    }

    // The insets' frames and pictures, the widgets, the tools' layers and the FPS label, all through
    // the UI pass.
    UiDrawList& list = g.list;
    list.Clear();
    g.ui.ClearExternalTextures();
    for (size_t i = 0; i < insets.size(); ++i) {
        const Inset& inset = insets[i];
        const auto x0 = static_cast<float>(inset.x), y0 = static_cast<float>(inset.y),
                   x1 = static_cast<float>(inset.x + inset.width),
                   y1 = static_cast<float>(inset.y + inset.height);
        const float border = std::max(2.0f, 3 * scale), rim = std::max(1.0f, 1.5f * scale);
        auto rect = [&list](float l, float t, float r, float b, const Color& c) {
            list.AddQuad({l, t, 0, 0, c}, {r, t, 0, 0, c}, {r, b, 0, 0, c}, {l, b, 0, 0, c});
        };
        // A ring round the picture, never over it: a mirror drawn in place is already there.
        auto ring = [&rect](float l, float t, float r, float b, float width, const Color& c) {
            rect(l - width, t - width, r + width, t, c);
            rect(l - width, b, r + width, b + width, c);
            rect(l - width, t, l, b, c);
            rect(r, t, r + width, b, c);
        };
        // A pale rim round a dark bezel: the frame reads on a bright sky and in the night alike.
        ring(x0 - border, y0 - border, x1 + border, y1 + border, rim, Color(0.72f, 0.74f, 0.78f, 1));
        ring(x0, y0, x1, y1, border, Color(0.08f, 0.08f, 0.09f, 1));
        if (inset.texture) {
            const std::string key = "render:camera" + std::to_string(i);
            g.ui.SetExternalTexture(key, inset.texture->colour);
            // Texture rows start at the bottom; u runs right to left for the mirror image.
            const Color white = Color::white();
            list.AddQuad({x0, y0, 1, 1, white}, {x1, y0, 0, 1, white}, {x1, y1, 0, 0, white},
                         {x0, y1, 1, 0, white}, key);
        }
        ++stats.insets;
    }
    if (g.usable()) {
        glDisableVertexAttribArray(0);
        glDisableVertexAttribArray(1);
        glDisableVertexAttribArray(2);
    }
    // Each layer fills a list of its own (a builder may replace what it is handed) and draws into a
    // slot of its own, so a layer that did not change is not uploaded again.
    enum : int { kInsetSlot, kWidgetSlot, kFpsSlot, kFirstLayerSlot };
    const long uiCallsBefore = g.ui.drawCallCount(), uiUploadsBefore = g.ui.uploadCount();
    g.ui.Draw(list, widgetImages, w, h, kInsetSlot);
    list.Clear();
    if (widgets) widgets(list);
    stats.uiIndices += static_cast<int>(list.indices.size());
    g.ui.Draw(list, widgetImages, w, h, kWidgetSlot);
    for (size_t i = 0; i < immediate.size(); ++i) {
        ImmediateLayer& layer = immediate[i];
        list.Clear();
        layer.draw(list);
        stats.uiIndices += static_cast<int>(list.indices.size());
        g.ui.Draw(list, layer.images ? layer.images : widgetImages, w, h,
                  kFirstLayerSlot + static_cast<int>(i));
    }
    list.Clear();
    fps.Draw(list, static_cast<float>(w), static_cast<float>(h));
    stats.uiIndices += static_cast<int>(list.indices.size());
    g.ui.Draw(list, widgetImages, w, h, kFpsSlot);
    stats.uiDrawCalls = static_cast<int>(g.ui.drawCallCount() - uiCallsBefore);
    stats.uiUploads = static_cast<int>(g.ui.uploadCount() - uiUploadsBefore);
}

void RenderSystem::Present() {
    target.SwapBuffers();
    fps.FrameSwapped(static_cast<double>(SDL_GetPerformanceCounter()) /
                     static_cast<double>(SDL_GetPerformanceFrequency()));
}

void RenderSystem::SetWidgets(DrawListFiller fill, UiImageSource* images) {
    widgets = std::move(fill);
    widgetImages = images;
}

int RenderSystem::AddImmediateLayer(DrawListFiller draw, UiImageSource* images) {
    immediate.push_back({nextLayerHandle, std::move(draw), images});
    return nextLayerHandle++;
}

void RenderSystem::RemoveImmediateLayer(int handle) {
    std::erase_if(immediate, [handle](const ImmediateLayer& layer) { return layer.handle == handle; });
}

void RenderSystem::SetBatching(bool on) {
    gpu->batching = on;
}

int RenderSystem::cachedMeshCount() const {
    return gpu->meshes.size();
}

int RenderSystem::liveBufferCount() {
    return LiveCountedBuffers();
}

}  // namespace engine
