#pragma once
// The brain on the main camera: shows the live virtual camera, blends when the live camera
// changes, and adds the running shakes. While no virtual camera has a priority above 0 the
// main camera keeps the pose its own components give it (the follow camera), and the brain
// blends away from and back to that pose as from any camera. Its pose and the field of view
// of the Camera on the same object are written in the frame's camera step, after LateUpdate.
// Content:
//   {"type": "LensBrain", "defaultBlend": {"style": "EaseInOut", "time": 1}, "customBlends": "@Blends"}
#include "platform/cameras/BlendSettings.h"
#include "platform/cameras/CameraPose.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>
#include <string_view>

namespace Platform {

class VirtualCamera;

class LensBrain : public Component {
    BOWMAN_CONTENT(LensBrain);

public:
    // The live virtual camera as priorities stand now (changes made this frame count); null
    // while the follow camera's pose is shown.
    VirtualCamera* ActiveVirtualCamera() const;

    // Used while no blend settings are installed.
    const CameraBlend& defaultBlend() const { return _defaultBlend; }
    void SetDefaultBlend(const CameraBlend& blend) { _defaultBlend = blend; }
    // Each level installs its own; null goes back to the default blend.
    BlendSettings* customBlends() const { return _customBlends.Get(); }
    void SetCustomBlends(BlendSettings* settings) { _customBlends = settings; }
    // The blend for a change between two cameras named as in BlendSettings.
    CameraBlend FindBlend(std::string_view from, std::string_view to) const;
    // Blends on real time instead of game time.
    bool ignoreTimeScale() const { return _ignoreTimeScale; }
    void SetIgnoreTimeScale(bool ignore) { _ignoreTimeScale = ignore; }

    bool IsBlending() const { return _blending; }
    // 0..1 of the running blend (1 when none runs).
    float blendWeight() const { return _blending ? _blend.Weight(_blendElapsed) : 1.0f; }
    // The pose shown in the last camera step, shake included.
    const CameraPose& output() const { return _output; }
    // The main camera's own pose as its components last set it.
    const CameraPose& followPose() const { return _base; }
    // The follow camera's name in blend settings: this object's name.
    const std::string& followName() const;

    // One camera step of `deltaTime` seconds of game time (`unscaledDelta` of real time).
    void UpdateBrain(float deltaTime, float unscaledDelta);

    void OnEnable() override;
    void OnDisable() override;

private:
    // Where a blend comes from: a camera that keeps moving, the follow pose, or a still pose
    // (an interrupted blend, or a camera that has gone).
    struct Source {
        enum class Kind { Camera, Follow, Still } kind = Kind::Follow;
        Ref<VirtualCamera> camera;
        CameraPose still;
        std::string name;
    };

    CameraPose ReadMainCamera() const;
    void WriteMainCamera(const CameraPose& pose);
    CameraPose PoseOf(Source& source) const;

    CameraBlend _defaultBlend;
    Ref<BlendSettings> _customBlends;
    bool _ignoreTimeScale = false;

    bool _started = false;
    Ref<VirtualCamera> _live;
    bool _liveIsFollow = true;
    Source _from;
    CameraBlend _blend;
    float _blendElapsed = 0.0f;
    bool _blending = false;
    CameraPose _base;
    float _ownFieldOfView = 60.0f; // the main camera's lens as the game set it
    CameraPose _output;
    CameraPose _unshaken;
    std::string _liveName;
    CameraPose _written; // as read back after the last write
    bool _wrote = false;
};

} // namespace Platform
