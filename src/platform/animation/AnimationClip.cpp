/*
 * Turns keyed bone motion into values at a given time, and moves clips between JSON and memory.
 * Keys enter through Add, which works out ahead of time the arc from the previous key, so that
 * sampling has just to find the segment and blend its two ends. The JSON reader builds its keys
 * through the same Add, which keeps the precomputed arcs in step with the raw values. Enabling a
 * clip sorts its events and then logs what validation finds, without refusing the clip.
 */
#include "platform/animation/AnimationClip.h"

#include "platform/content/FieldCodecs.h"
#include "platform/log/EngineLog.h"

#include <algorithm>
#include <cmath>

namespace Platform {

// Declared before the field descriptions, because an explicit specialization must be seen before
// the first use that would instantiate the general template.
template <> struct FieldCodec<Keyframes> {
    static void Read(const Json& j, Keyframes& v, FieldReader& r);
    static Json Write(const Keyframes& v, FieldWriter& w);
};

void BoneCurve::DescribeContent(TypeBuilder<BoneCurve>& t) {
    t.Field("bone", &BoneCurve::bone);
    t.Field("rotation", &BoneCurve::rotation);
    t.Field("position", &BoneCurve::position);
}

void AnimationEvent::DescribeContent(TypeBuilder<AnimationEvent>& t) {
    t.Field("time", &AnimationEvent::time);
    t.Field("function", &AnimationEvent::function);
}

void AnimationClip::DescribeContent(TypeBuilder<AnimationClip>& t) {
    t.Field("length", &AnimationClip::length);
    t.Field("loop", &AnimationClip::loop);
    t.Field("curves", &AnimationClip::curves);
    t.Field("events", &AnimationClip::events);
}

// ---------------------------------------------------------------------------------------------

namespace {
// sin of each lane for angles in [0, pi/2], the only ones a slerp between neighbouring keys
// takes: the series to x^11 is within 6e-8 there, and one vector pass costs a handful of
// multiplies where two sinf calls cost far more. Sampling runs it for every bone.
glm::vec4 SinOfArcs(const glm::vec4& x) {
    const glm::vec4 x2 = x * x;
    return x * (1.0f +
                x2 * (-1.0f / 6.0f +
                      x2 * (1.0f / 120.0f +
                            x2 * (-1.0f / 5040.0f + x2 * (1.0f / 362880.0f + x2 * (-1.0f / 39916800.0f))))));
}
} // namespace

// Times, values and rotations grow together, and the arcs stay one shorter. Equal times are
// accepted and make a jump: with keys at 0, 1, 1 and 2 s, sampling at 1 s finds the later of the
// two.
bool Keyframes::Add(float time, const Vector3& value) {
    if (!_times.empty() && time < _times.back()) return false;
    _times.push_back(time);
    _values.push_back(value);
    _rotations.push_back(Euler(value));
    if (_rotations.size() > 1) {
        const Quaternion& from = _rotations[_rotations.size() - 2];
        Quaternion to = _rotations.back();
        float cosine = glm::dot(from, to);
        // A quaternion and its negative are the same rotation. Flipping the far key takes the
        // shorter way and keeps the angle within a quarter turn, the range SinOfArcs needs.
        if (cosine < 0.0f) {
            to = -to;
            cosine = -cosine;
        }
        Arc arc{to, 0.0f, 0.0f};
        // Close to a cosine of 1 the sine nears 0 and its reciprocal would blow up, so such arcs
        // keep angle 0. Keys of 25 and -25 degrees about one axis have cosine 0.906, giving an
        // angle of 0.436 and an inverse sine of 2.366.
        if (cosine <= 1.0f - glm::epsilon<float>()) {
            arc.angle = std::acos(cosine);
            arc.inverseSine = 1.0f / std::sin(arc.angle);
        }
        _arcs.push_back(arc);
    }
    return true;
}

void Keyframes::Clear() {
    _times.clear();
    _values.clear();
    _rotations.clear();
    _arcs.clear();
}

// Needs at least one key; the samplers check that first. At or beyond either end the fraction is
// 0, which tells them not to read a following key.
size_t Keyframes::Segment(float t, float& fraction, uint32_t* hint) const {
    fraction = 0.0f;
    if (t <= _times.front()) return 0;
    if (t >= _times.back()) return _times.size() - 1;
    // The size check also turns down a hint left over from a longer list of keys.
    const auto within = [&](size_t k) {
        return k + 1 < _times.size() && _times[k] <= t && t < _times[k + 1];
    };
    size_t i = hint ? *hint : 0;
    if (!hint || !within(i)) {
        // Playing forward mostly stays in a segment or moves on by one, so both are tried before
        // the binary search that a jump or a loop's wrap needs.
        if (hint && within(i + 1))
            ++i;
        else
            i = static_cast<size_t>(std::upper_bound(_times.begin(), _times.end(), t) - _times.begin()) - 1;
    }
    if (hint) *hint = static_cast<uint32_t>(i);
    const float span = _times[i + 1] - _times[i];
    fraction = span > 0.0f ? (t - _times[i]) / span : 0.0f;
    return i;
}

Vector3 Keyframes::SampleVector(float t, uint32_t* hint) const {
    if (_times.empty()) return Vectors::zero;
    float f;
    const size_t i = Segment(t, f, hint);
    return f > 0.0f ? LerpUnclamped(_values[i], _values[i + 1], f) : _values[i];
}

Quaternion Keyframes::SampleRotation(float t, uint32_t* hint) const {
    if (_times.empty()) return QuaternionIdentity;
    float f;
    const size_t i = Segment(t, f, hint);
    if (f <= 0.0f) return _rotations[i];
    const Quaternion& from = _rotations[i];
    const Arc& arc = _arcs[i];
    if (arc.angle == 0.0f) return from * (1.0f - f) + arc.to * f;
    // Halfway along the 0.436 arc both sines are 0.2164, and times 2.366 each key weighs 0.512.
    const glm::vec4 sines = SinOfArcs(glm::vec4((1.0f - f) * arc.angle, f * arc.angle, 0.0f, 0.0f));
    return (sines.x * from + sines.y * arc.to) * arc.inverseSine;
}

// A value that is no list leaves the old keys alone. A bad key is reported under its index and
// left out, while the good ones around it are kept.
void FieldCodec<Keyframes>::Read(const Json& j, Keyframes& v, FieldReader& r) {
    if (!j.is_array()) {
        r.Error("expected a list of keys [time, x, y, z], found " + ContentDetail::Found(j));
        return;
    }
    Keyframes out;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& key = j[i];
        bool ok = key.is_array() && key.size() == 4;
        for (size_t k = 0; ok && k < 4; ++k)
            ok = key[k].is_number();
        r.Enter(i);
        if (!ok) {
            r.Error("expected a key [time, x, y, z], found " + ContentDetail::Found(key));
        } else {
            const float time = key[0].get<float>();
            const Vector3 value(key[1].get<float>(), key[2].get<float>(), key[3].get<float>());
            if (time < 0.0f)
                r.Error("a key's time cannot be negative, found " + ContentDetail::Found(key[0]));
            else if (!out.Add(time, value))
                r.Error("keys must be in time order: " + ContentDetail::Found(key[0]) + " comes after " +
                        ContentDetail::Found(j[i - 1][0]));
        }
        r.Leave();
    }
    v = std::move(out);
}

// Writes the angles as given instead of deriving them from the quaternions, so a key of 270
// degrees is not turned into -90.
Json FieldCodec<Keyframes>::Write(const Keyframes& v, FieldWriter&) {
    Json out = Json::array();
    for (size_t i = 0; i < v.size(); ++i)
        out.push_back(Json::array({v.time(i), v.value(i).x, v.value(i).y, v.value(i).z}));
    return out;
}

// ---------------------------------------------------------------------------------------------

AnimationClip::AnimationClip(std::string name) : Asset(std::move(name)) {}

// With a length of 1, a state time of 2.25 gives 0.25 when looping and 1 otherwise. The length
// check comes first so that nothing is wrapped by zero.
float AnimationClip::ClipTime(float stateTime) const {
    if (length <= 0.0f) return 0.0f;
    if (loop) return Mathf::Repeat(stateTime, length);
    return Mathf::Clamp(stateTime, 0.0f, length);
}

// The stable sort keeps events of equal time in their listed order, which is also the order they
// fire in.
void AnimationClip::SortEvents() {
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

std::vector<std::string> AnimationClip::Validate() const {
    std::vector<std::string> out;
    // Trims the six decimals of to_string: 1.500000 becomes 1.5, and 2.000000 loses its point as
    // well.
    auto seconds = [](float v) {
        std::string text = std::to_string(v);
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.') text.pop_back();
        return text + " s";
    };
    if (length <= 0.0f) out.push_back("length: a clip needs a length above 0");
    for (size_t i = 0; i < curves.size(); ++i)
        if (curves[i].bone.empty())
            out.push_back("curves/" + std::to_string(i) + "/bone: a curve needs a bone");
    for (size_t i = 0; i < events.size(); ++i) {
        const std::string at = "events/" + std::to_string(i);
        if (events[i].function.empty()) out.push_back(at + "/function: an event needs a method name");
        if (events[i].time < 0.0f || events[i].time > length)
            out.push_back(at + "/time: " + seconds(events[i].time) + " is outside the clip (0 to " +
                          seconds(length) + ")");
    }
    return out;
}

// Sorting comes first, so the event numbers in the messages count in time order, which may differ
// from the order in the content.
void AnimationClip::OnEnable() {
    SortEvents();
    for (const std::string& fault : Validate())
        EngineLog::Error("animation clip \"" + name() + "\": " + fault);
}

} // namespace Platform
