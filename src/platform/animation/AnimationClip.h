#pragma once
// Keyframed local poses of bones, found by name below the animator, and events that call a
// method registered by name on the animator's object. Content:
//   {"type": "AnimationClip", "name": "Walk", "length": 1, "loop": true,
//    "curves": [{"bone": "mixamorig:LeftUpLeg", "rotation": [[0, 25, 0, 0], [0.5, -25, 0, 0], [1, 25, 0,
//    0]]},
//               {"bone": "mixamorig:Hips", "position": [[0, 0, 1, 0], [0.25, 0, 1.03, 0]]}],
//    "events": [{"time": 0.4, "function": "Attack"}]}
// A key is [time in seconds, x, y, z]: local Euler angles in degrees for "rotation", a local
// position in metres for "position". Between keys values go linearly (rotations by the
// shortest way); before the first and after the last key they hold.
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Asset.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

// The keys of one property of one bone, ascending in time.
class Keyframes {
public:
    bool empty() const { return _times.empty(); }
    size_t size() const { return _times.size(); }
    float time(size_t i) const { return _times[i]; }
    const Vector3& value(size_t i) const { return _values[i]; }
    // Appends a key; false (and nothing added) when it is earlier than the last one.
    bool Add(float time, const Vector3& value);
    void Clear();

    // `hint` (optional) remembers the last key found, so playing forward needs no search.
    Vector3 SampleVector(float t, uint32_t* hint = nullptr) const;
    // The values read as Euler angles in degrees.
    Quaternion SampleRotation(float t, uint32_t* hint = nullptr) const;

    friend bool operator==(const Keyframes& a, const Keyframes& b) {
        return a._times == b._times && a._values == b._values;
    }

private:
    // The key at or before `t`, and how far `t` is towards the next one.
    size_t Segment(float t, float& fraction, uint32_t* hint) const;

    std::vector<float> _times;
    std::vector<Vector3> _values;
    std::vector<Quaternion> _rotations; // the values as rotations, computed once
    // Per pair of neighbouring keys, what a slerp between them works out before the fraction:
    // the far key on the shorter side, the angle and the reciprocal of its sine (angle 0: the
    // keys are too close for a slerp and blend linearly, as slerp does then).
    struct Arc {
        Quaternion to;
        float angle;
        float inverseSine;
    };
    std::vector<Arc> _arcs;
};

struct BoneCurve {
    BOWMAN_CONTENT(BoneCurve);
    // A bone's name, found anywhere below the animator, or a path such as "Hips/Spine".
    std::string bone;
    Keyframes rotation;
    Keyframes position;
};

struct AnimationEvent {
    BOWMAN_CONTENT(AnimationEvent);
    // Seconds into the clip.
    float time = 0.0f;
    // A method registered by name (TypeBuilder::Method) on a component of the animator's object.
    std::string function;
};

class AnimationClip : public Asset {
    BOWMAN_CONTENT(AnimationClip);

public:
    explicit AnimationClip(std::string name = {});

    // Seconds; a clip of no length holds its first keys.
    float length = 1.0f;
    bool loop = false;
    std::vector<BoneCurve> curves;
    // Any order; sorted by time when loaded.
    std::vector<AnimationEvent> events;

    // Where in the clip a state that has played for `stateTime` seconds is: wrapped when the
    // clip loops, else held at its ends.
    float ClipTime(float stateTime) const;
    // Sorts the events; call after changing them in code.
    void SortEvents();
    // Every fault ("events/1/time: 1.5 s is past the clip's end at 1 s"); keys out of order are
    // reported as the clip is read.
    std::vector<std::string> Validate() const;

    // Sorts the events and logs the faults Validate finds.
    void OnEnable() override;
};

} // namespace Platform
