/*
 * Simulates particles on the CPU and draws them as camera-facing quads. Play resets the clock and
 * starts emission; Update then feeds scaled time to Simulate, which first ages and moves the
 * living particles, then emits new ones through Emit and EmitOne. CollectDraws turns the living
 * particles into one mesh, sorted for the given view and rebuilt on each call. Two flags carry the
 * state: _emitting says that the clock still produces particles, while _playing stays set until
 * the last living one has died. Positions are in world or object space depending on
 * simulationSpace, so each reader of a particle has to check it.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/content/FieldCodecs.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace Platform {

// An explicit specialization must be declared before its first use, so this stands ahead of
// DescribeContent, which registers the MinMax settings.
template <> struct FieldCodec<MinMax> {
    static void Read(const Json& j, MinMax& v, FieldReader& r);
    static Json Write(const MinMax& v, FieldWriter&);
};

void FieldCodec<MinMax>::Read(const Json& j, MinMax& v, FieldReader& r) {
    if (j.is_number()) {
        v = MinMax(j.get<float>());
    } else if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        v = MinMax(j[0].get<float>(), j[1].get<float>());
    } else {
        // The value keeps what it held before, so a malformed entry leaves the default in place.
        r.Error("expected a number or [min, max], found " + ContentDetail::Found(j));
    }
}

Json FieldCodec<MinMax>::Write(const MinMax& v, FieldWriter&) {
    // A range with equal ends collapses to a plain number: [2, 2] is written as 2, which Read
    // accepts as well.
    if (v.min == v.max) return v.min;
    return Json::array({v.min, v.max});
}

void ParticleBurst::DescribeContent(TypeBuilder<ParticleBurst>& t) {
    t.Field("time", &ParticleBurst::time);
    t.Field("count", &ParticleBurst::count);
}

void ParticleSystem::DescribeContent(TypeBuilder<ParticleSystem>& t) {
    t.Base<Renderer>();
    t.Field("duration", &ParticleSystem::duration);
    t.Field("looping", &ParticleSystem::looping);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("startDelay", &ParticleSystem::startDelay);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("gravityModifier", &ParticleSystem::gravityModifier);
    t.Field("simulationSpeed", &ParticleSystem::simulationSpeed);
    t.Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
    t.Field("simulationSpace", &ParticleSystem::simulationSpace);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("rateOverTime", &ParticleSystem::rateOverTime);
    t.Field("bursts", &ParticleSystem::bursts);
    t.Field("shape", &ParticleSystem::shape);
    t.Field("shapeRadius", &ParticleSystem::shapeRadius);
    t.Field("shapeAngle", &ParticleSystem::shapeAngle);
    t.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    t.Field("lifetimeStartColor", &ParticleSystem::lifetimeStartColor);
    t.Field("lifetimeEndColor", &ParticleSystem::lifetimeEndColor);
    t.Field("endSize", &ParticleSystem::endSize);
    t.Field("drag", &ParticleSystem::drag);
    t.Field("randomSeed", &ParticleSystem::randomSeed);
}

ParticleSystem::ParticleSystem() : _sprites("Particles") {
    castShadows = false;
    receiveShadows = false;
}

// Copies the settings but none of the running state: particles, clock, random state and sprite
// mesh start fresh in the copy. The list is written by hand, so a new setting has to be added here
// as well as in DescribeContent, or copies silently lose it.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Renderer(o), duration(o.duration), looping(o.looping), playOnAwake(o.playOnAwake),
      startDelay(o.startDelay), startLifetime(o.startLifetime), startSpeed(o.startSpeed),
      startSize(o.startSize), startColor(o.startColor), gravityModifier(o.gravityModifier),
      simulationSpeed(o.simulationSpeed), useUnscaledTime(o.useUnscaledTime),
      simulationSpace(o.simulationSpace), maxParticles(o.maxParticles), rateOverTime(o.rateOverTime),
      bursts(o.bursts), shape(o.shape), shapeRadius(o.shapeRadius), shapeAngle(o.shapeAngle),
      colorOverLifetime(o.colorOverLifetime), lifetimeStartColor(o.lifetimeStartColor),
      lifetimeEndColor(o.lifetimeEndColor), endSize(o.endSize), drag(o.drag), randomSeed(o.randomSeed),
      _sprites("Particles") {}

void ParticleSystem::Seed() {
    if (_seeded) return;
    _seeded = true;
    // A randomSeed of 0 derives the seed from the instance ID, so systems with the same settings
    // do not all run the same sequence. Seeding happens once; a second Play continues the sequence
    // instead of repeating it.
    _random.InitState(randomSeed != 0 ? randomSeed : static_cast<int>(GetInstanceID() * 2654435761u));
}

// The systems below this one, walked in place: starting or stopping an effect allocates nothing.
template <class Fn> void ParticleSystem::ForEachChildSystem(Fn&& fn) {
    sceneObject().VisitTree(true, [&](const SceneObject& o) {
        // An object may hold several systems; the others on it are visited too, and only this one
        // is skipped.
        for (const auto& c : o.components())
            if (auto* ps = dynamic_cast<ParticleSystem*>(c.get()); ps && ps != this) fn(*ps);
        return true;
    });
}

// Restarts the clock and draws a new delay, but leaves living particles alone. Children are called
// with false because the walk already covers the whole tree; passing true would restart deeper
// systems several times.
void ParticleSystem::Play(bool withChildren) {
    Seed();
    _playing = true;
    _emitting = true;
    _time = 0.0f;
    _emitCarry = 0.0f;
    _delay = startDelay.Draw(_random);
    Reserve();
    if (withChildren) ForEachChildSystem([&](ParticleSystem& child) { child.Play(false); });
}

// Estimates the most particles alive at once, for sizing storage. Looping with a duration of 5, a
// lifetime of 2, a rate of 10 and one burst of 30 gives 10 * 2 + 1 + 30 * ceil(2 / 5) = 51, capped
// by maxParticles.
int ParticleSystem::peakParticles() const {
    const float life = std::max(startLifetime.min, startLifetime.max);
    const float cycle = std::max(duration, 1e-3f);
    // A looping system's bursts of earlier cycles may still be alive.
    const float cyclesAlive = looping ? std::ceil(life / cycle) : 1.0f;
    float peak = rateOverTime * (looping ? life : std::min(life, cycle)) + 1.0f;
    for (const ParticleBurst& b : bursts)
        peak += static_cast<float>(b.count) * cyclesAlive;
    return static_cast<int>(std::min(std::ceil(peak), static_cast<float>(maxParticles)));
}

void ParticleSystem::Reserve() {
    const auto n = static_cast<size_t>(std::max(peakParticles(), 0));
    _particles.reserve(n);
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    _emitting = false;
    if (clear) _particles.clear();
    // Without clear, the particles already out live on, and Simulate drops _playing once the last
    // has died.
    _playing = !_particles.empty();
    if (withChildren) ForEachChildSystem([&](ParticleSystem& child) { child.Stop(false, clear); });
}

void ParticleSystem::Clear(bool withChildren) {
    _particles.clear();
    // A system that is still emitting keeps playing and simply fills up again.
    if (!_emitting) _playing = false;
    if (withChildren) ForEachChildSystem([&](ParticleSystem& child) { child.Clear(false); });
}

// Also works on a system that was never played: setting _playing lets Simulate age the new
// particles, while _emitting stays untouched, so no further ones follow. A count of zero or less
// adds nothing.
void ParticleSystem::Emit(int count) {
    Seed();
    // One step of growth for the whole emission, not one per doubling on the way.
    const auto most = static_cast<size_t>(std::max(maxParticles, 0));
    // Capacity at least doubles, but never grows past maxParticles. With 10 particles in a
    // capacity of 10, a count of 5, a peak of 12 and a maximum of 100, need is 15 and the
    // reservation is max(15, 20, 12) = 20.
    const size_t need = std::min(_particles.size() + static_cast<size_t>(std::max(count, 0)), most);
    if (need > _particles.capacity())
        _particles.reserve(std::min(
            std::max({need, 2 * _particles.capacity(), static_cast<size_t>(std::max(peakParticles(), 0))}),
            most));
    for (int i = 0; i < count; ++i)
        EmitOne();
    if (!_particles.empty()) _playing = true;
}

void ParticleSystem::EmitOne() {
    // At the limit new particles are dropped; no older one is replaced.
    if (static_cast<int>(_particles.size()) >= maxParticles) return;
    Vector3 local(0.0f), dir(0.0f, 0.0f, 1.0f);
    switch (shape) {
    case ParticleShape::Point:
        dir = _random.onUnitSphere();
        break;
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere: {
        dir = _random.onUnitSphere();
        // Mirroring the direction keeps it to a single draw, where rejecting the rear half would
        // need repeated ones.
        if (shape == ParticleShape::Hemisphere && dir.z < 0.0f) dir.z = -dir.z;
        local = dir * (shapeRadius * _random.value());
        break;
    }
    case ParticleShape::Cone: {
        // One disc point sets both the start position and the tilt, so particles near the axis fly
        // straight and those at the rim lean out by the full angle. At 45 degrees the tangent is
        // 1, so the rim point (1, 0) gives the direction (1, 0, 1) before normalizing. The clamp
        // to 89 keeps the tangent finite.
        const Vector2 disc = _random.insideUnitCircle();
        local = Vector3(disc * shapeRadius, 0.0f);
        const float spread = std::tan(glm::radians(std::clamp(shapeAngle, 0.0f, 89.0f)));
        dir = Normalized(Vector3(disc * spread, 1.0f));
        break;
    }
    case ParticleShape::Box:
        // shapeRadius is half the side here: a value of 2 spans -2 to 2 on each axis.
        local = Vector3(_random.Range(-0.5f, 0.5f), _random.Range(-0.5f, 0.5f), _random.Range(-0.5f, 0.5f)) *
                shapeRadius * 2.0f;
        dir = Vector3(0.0f, 0.0f, 1.0f);
        break;
    }
    Particle p;
    // The lower limit keeps age / lifetime in CollectDraws from dividing by zero.
    p.lifetime = std::max(startLifetime.Draw(_random), 1e-3f);
    const float speed = startSpeed.Draw(_random);
    p.size = startSize.Draw(_random);
    p.color = startColor;
    // World-space particles take the object's transform once, at birth, and stay behind when it
    // moves. Local ones are stored untransformed and follow it.
    if (simulationSpace == ParticleSpace::World) {
        p.position = transform().TransformPoint(local);
        p.velocity = transform().TransformDirection(dir) * speed;
    } else {
        p.position = local;
        p.velocity = dir * speed;
    }
    _particles.push_back(p);
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    // Child systems are not started from here; each goes by its own playOnAwake.
    if (playOnAwake) Play(false);
}

void ParticleSystem::Update() {
    const float dt = (useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * simulationSpeed;
    Simulate(dt);
}

void ParticleSystem::Simulate(float dt) {
    // A simulationSpeed of 0 makes dt zero, which freezes the particles and the clock in place.
    if (dt <= 0.0f || (!_playing && _particles.empty())) return;
    Seed();
    Vector3 gravity(0.0f, -9.81f, 0.0f);
    if (PhysicsWorld* world = PhysicsWorld::Find()) gravity = world->gravity();
    Vector3 accel = gravity * gravityModifier;
    // Gravity is turned into the object's axes, so local particles still fall towards the world's
    // down when the object is tilted.
    if (simulationSpace == ParticleSpace::Local) accel = transform().InverseTransformDirection(accel);
    // The limit at 0 keeps a long step from reversing the motion: drag 2 over 0.1 s keeps 0.8 of
    // the velocity, while drag 20 would give -1 and stops it instead.
    const float keep = drag > 0.0f ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
    size_t alive = 0;
    for (size_t i = 0; i < _particles.size(); ++i) {
        // Survivors are packed towards the front in the same pass. alive never exceeds i, so no
        // unread particle is overwritten, and the resize below only shrinks the list.
        Particle p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = p.velocity * keep + accel * dt;
        p.position += p.velocity * dt;
        _particles[alive++] = p;
    }
    _particles.resize(alive);

    // Emission follows the movement pass, so particles born in this step are not moved until the
    // next one.
    if (_emitting) {
        float step = dt;
        if (_delay > 0.0f) {
            // Only the part of the step left after the delay emits: with 0.05 s of delay left, a
            // step of 0.08 s emits for 0.03 s.
            const float wait = std::min(_delay, step);
            _delay -= wait;
            step -= wait;
        }
        const float cycle = std::max(duration, 1e-3f);
        while (step > 0.0f && _emitting) {
            // Steps are cut at the end of the cycle, so a long one still passes every burst. With
            // a cycle of 1 s and the clock at 0.9, a step of 0.3 s runs as 0.9 to 1.0 and then 0
            // to 0.2.
            const float slice = std::min(step, cycle - _time);
            // The interval includes its start but not its end, so a burst on the border of two
            // slices fires once. A burst at time 0 fires in the first slice.
            const float from = _time, to = _time + slice;
            for (const ParticleBurst& b : bursts)
                if (b.time >= from && b.time < to) Emit(b.count);
            // The fraction of a particle is carried over, or low rates would never emit at short
            // steps. A rate of 10 at 0.016 s adds 0.16 a step; the seventh reaches 1.12, emits one
            // and keeps 0.12.
            _emitCarry += rateOverTime * slice;
            const int n = static_cast<int>(_emitCarry);
            _emitCarry -= static_cast<float>(n);
            Emit(n);
            _time = to;
            step -= slice;
            if (_time >= cycle) {
                if (looping)
                    _time = 0.0f;
                else
                    _emitting = false;
            }
        }
    }
    _playing = _emitting || !_particles.empty();
}

Bounds ParticleSystem::bounds() const {
    if (_particles.empty()) return Bounds(transform().position(), Vector3(0.0f));
    const bool local = simulationSpace == ParticleSpace::Local;
    auto world = [&](const Vector3& p) { return local ? transform().TransformPoint(p) : p; };
    // Starts at a particle instead of the object, so a world-space cloud that has drifted away
    // gets a box that does not stretch back to its source.
    Bounds b(world(_particles[0].position), Vector3(0.0f));
    float size = 0.0f;
    for (const Particle& p : _particles) {
        b.Encapsulate(world(p.position));
        size = std::max(size, p.size);
    }
    b.extents += Vector3(size * 0.5f);
    return b;
}

void ParticleSystem::CollectDraws(const RenderView& view, std::vector<DrawItem>& out) {
    if (_particles.empty()) return;
    const bool local = simulationSpace == ParticleSpace::Local;
    const Matrix4x4& toWorld = transform().localToWorldMatrix();
    const Vector3 right = view.rotation * Vectors::right;
    const Vector3 up = view.rotation * Vectors::up;
    const Vector3 forward = view.rotation * Vectors::forward;

    // Drawing storage follows the particles' (only a drawn system needs it).
    if (const size_t n = _particles.capacity(); _spriteDraws.capacity() < n) {
        // Each particle needs four vertices and six indices.
        _spriteDraws.reserve(n);
        _sprites.vertices.reserve(4 * n);
        _sprites.normals.reserve(4 * n);
        _sprites.colors.reserve(4 * n);
        _sprites.uv.reserve(4 * n);
        _sprites.indices.reserve(6 * n);
    }
    std::vector<SpriteDraw>& sprites = _spriteDraws;
    sprites.clear();
    for (const Particle& p : _particles) {
        const float t = p.age / p.lifetime;
        const Vector3 c = local ? Vector3(toWorld * Vector4(p.position, 1.0f)) : p.position;
        Color color = p.color;
        if (colorOverLifetime) color *= glm::mix(lifetimeStartColor, lifetimeEndColor, t);
        // Size runs from its birth value to endSize times that value: size 2 with endSize 0.5 is
        // 1.5 at half the lifetime.
        const float size = p.size * Mathf::LerpUnclamped(1.0f, endSize, t);
        sprites.push_back({c, glm::dot(c - view.position, forward), size * 0.5f, color});
    }
    // Far ones first, so blending looks right.
    std::sort(sprites.begin(), sprites.end(),
              [](const SpriteDraw& a, const SpriteDraw& b) { return a.depth > b.depth; });

    _sprites.vertices.clear();
    _sprites.normals.clear();
    _sprites.colors.clear();
    _sprites.uv.clear();
    _sprites.indices.clear();
    // The old range must go as well, so that MarkChanged assigns the new index list afresh; the
    // draw item below uses sub-mesh 0.
    _sprites.submeshes.clear();
    const Vector3 normal = -forward;
    for (const SpriteDraw& s : sprites) {
        const uint32_t base = static_cast<uint32_t>(_sprites.vertices.size());
        const Vector3 r = right * s.half, u = up * s.half;
        // Bottom left, top left, top right, bottom right: clockwise as the camera sees them,
        // matching the front faces of Mesh.
        const Vector3 corners[4] = {s.centre - r - u, s.centre - r + u, s.centre + r + u, s.centre + r - u};
        const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int k = 0; k < 4; ++k) {
            _sprites.vertices.push_back(corners[k]);
            _sprites.normals.push_back(normal);
            _sprites.colors.push_back(s.color);
            _sprites.uv.push_back(uvs[k]);
        }
        _sprites.indices.insert(_sprites.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    _sprites.MarkChanged();
    // The corners are already in world space, hence the identity matrix even for local simulation.
    DrawItem item = MakeItem(_sprites, 0, Matrix4x4(1.0f), 0);
    item.twoSided = true;
    out.push_back(item);
}

} // namespace Platform
