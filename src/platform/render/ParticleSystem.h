#pragma once
// Emits, moves and draws small camera-facing sprites (blood, sparks, smoke, dust). Content:
//   {"type": "ParticleSystem", "startLifetime": [0.4, 0.8], "startSpeed": [2, 4], "startSize": 0.1,
//    "startColor": "#B01010", "gravityModifier": 1, "rateOverTime": 0, "looping": false,
//    "bursts": [{"time": 0, "count": 30}], "shape": "Sphere", "shapeRadius": 0.1}
// A value with a range is a number or [min, max], drawn anew for each particle.
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/math/Random.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

#include <vector>

namespace Platform {

struct MinMax {
    float min = 0.0f;
    float max = 0.0f;
    MinMax() = default;
    MinMax(float v) : min(v), max(v) {}
    MinMax(float a, float b) : min(a), max(b) {}
    float Draw(RandomGenerator& random) const { return min == max ? min : random.Range(min, max); }
    friend bool operator==(const MinMax&, const MinMax&) = default;
};

struct ParticleBurst {
    BOWMAN_CONTENT(ParticleBurst);
    // Seconds into each cycle of the system.
    float time = 0.0f;
    int count = 10;
};

enum class ParticleShape { Point, Sphere, Hemisphere, Cone, Box };
BOWMAN_ENUM(ParticleShape, {{"Point", ParticleShape::Point},
                            {"Sphere", ParticleShape::Sphere},
                            {"Hemisphere", ParticleShape::Hemisphere},
                            {"Cone", ParticleShape::Cone},
                            {"Box", ParticleShape::Box}});
enum class ParticleSpace { Local, World };
BOWMAN_ENUM(ParticleSpace, {{"Local", ParticleSpace::Local}, {"World", ParticleSpace::World}});

class ParticleSystem : public Renderer {
    BOWMAN_CONTENT(ParticleSystem);

public:
    struct Particle {
        Vector3 position; // in the simulation space
        Vector3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
        Color color{1.0f};
    };

    ParticleSystem();
    // Copies the settings; the copy has no particles and is not playing.
    ParticleSystem(const ParticleSystem& other);

    // Seconds of one cycle.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    MinMax startDelay{0.0f};
    MinMax startLifetime{5.0f};
    MinMax startSpeed{5.0f};
    MinMax startSize{1.0f};
    Color startColor{1.0f};
    // Times the world's gravity.
    float gravityModifier = 0.0f;
    // Multiplies the clock the system runs on (slow motion eases it down).
    float simulationSpeed = 1.0f;
    // Runs on real time instead of game time.
    bool useUnscaledTime = false;
    ParticleSpace simulationSpace = ParticleSpace::World;
    int maxParticles = 1000;
    // Particles per second while emitting.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1.0f;
    // Degrees between the cone's axis (the object's forward) and its side.
    float shapeAngle = 25.0f;
    // Over each particle's life its colour is multiplied from the first to the second.
    bool colorOverLifetime = false;
    Color lifetimeStartColor{1.0f};
    Color lifetimeEndColor{1.0f, 1.0f, 1.0f, 0.0f};
    // The size at the end of a particle's life, as a share of its start size.
    float endSize = 1.0f;
    // Speed lost per second, as a share of the speed.
    float drag = 0.0f;
    // 0: drawn from the object's identity, so copies differ.
    int randomSeed = 0;

    // Starts emitting from the beginning of a cycle (after the start delay); `withChildren`
    // also plays the systems on child objects.
    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    // Removes every live particle.
    void Clear(bool withChildren = true);
    void Emit(int count);
    // Advances by `seconds` of the system's own clock, as a frame would.
    void Simulate(float seconds);

    // Emitting, or particles still alive after a stop.
    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _emitting; }
    bool isStopped() const { return !_playing; }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }
    // Seconds into the current cycle.
    float time() const { return _time; }
    // The most particles the settings keep alive at once, emission by rate and bursts alone.
    int peakParticles() const;

    void OnEnable() override;
    void Update() override;
    Bounds bounds() const override;
    void CollectDraws(const RenderView& view, std::vector<DrawItem>& out) override;

protected:
    const Material& FallbackMaterial() const override { return DefaultParticleMaterial(); }

private:
    void EmitOne();
    void Seed();
    template <class Fn> void ForEachChildSystem(Fn&& fn);
    // Room for the peak up front, so that a cycle does not allocate as it grows.
    void Reserve();

    std::vector<Particle> _particles;
    // The particles as the last camera saw them, kept so that drawing does not allocate.
    struct SpriteDraw {
        Vector3 centre;
        float depth;
        float half;
        Color color;
    };
    std::vector<SpriteDraw> _spriteDraws;
    Mesh _sprites;
    RandomGenerator _random;
    bool _seeded = false;
    bool _playing = false;
    bool _emitting = false;
    float _time = 0.0f;
    float _delay = 0.0f;
    float _emitCarry = 0.0f;
};

} // namespace Platform
