#pragma once
// The base of everything drawn: its materials (material i draws sub-mesh i), a property block
// and shadow flags. Content: "materials": ["@Crate", "@CrateTrim"], "castShadows": true.
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <memory>
#include <vector>

namespace Platform {

class Camera;
class Mesh;
class Renderer;

// One sub-mesh to draw with one material.
struct DrawItem {
    const Mesh* mesh = nullptr;
    int submesh = 0;
    Matrix4x4 model{1.0f};
    const Material* material = nullptr;
    MaterialValues values;
    bool castShadows = true;
    bool receiveShadows = true;
    // Both faces drawn whatever the material says (lines, particles).
    bool twoSided = false;
    const Renderer* renderer = nullptr;
};

// What a camera sees this frame.
struct RenderView {
    const Camera* camera = nullptr;
    Vector3 position{0.0f};
    Quaternion rotation = QuaternionIdentity;
    Matrix4x4 view{1.0f};
    Matrix4x4 projection{1.0f};
    int width = 1;
    int height = 1;
};

class Renderer : public Component {
    BOWMAN_CONTENT(Renderer);

public:
    Renderer();
    // Copies the settings; own material copies and property blocks stay with the original.
    Renderer(const Renderer& other);
    ~Renderer() override;

    std::vector<Ref<Material>> sharedMaterials;
    bool castShadows = true;
    bool receiveShadows = true;

    // The first shared material (null when there is none).
    Material* sharedMaterial() const;
    void SetSharedMaterial(Material* material);
    // This renderer's own copy of its first material, made on first use and freed with the
    // renderer; changing it changes no other renderer.
    Material* material();
    // Draws with a copy of `material` of this renderer's own, in the first slot.
    void SetMaterial(const Material& material);
    // Own copies of every material, as material() makes them.
    std::vector<Material*> materials();
    // What slot `index` draws with: the own copy, else the shared material, else the
    // renderer's fallback (the engine's default grey for meshes).
    const Material& MaterialAt(int index) const;
    int materialCount() const { return static_cast<int>(sharedMaterials.size()); }

    // Keeps a copy of the block's values for every material (or only material `index`).
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex);
    // Copies the values this renderer holds into `block` (cleared first).
    void GetPropertyBlock(MaterialPropertyBlock& block) const;
    void GetPropertyBlock(MaterialPropertyBlock& block, int materialIndex) const;
    bool HasPropertyBlock() const;

    // World-space box around what is drawn.
    virtual Bounds bounds() const;
    // Adds this frame's draws for `view`; called only while the renderer is enabled and active.
    virtual void CollectDraws(const RenderView& view, std::vector<DrawItem>& out) = 0;

    void OnEnable() override;
    void OnDisable() override;

    static const Material& DefaultMaterial();

protected:
    virtual const Material& FallbackMaterial() const { return DefaultMaterial(); }
    // Resolves slot `index` with its property block into a draw item.
    DrawItem MakeItem(const Mesh& mesh, int submesh, const Matrix4x4& model, int materialIndex) const;

private:
    friend class RenderModule;
    std::vector<std::unique_ptr<Material>> _instances; // by slot; null where shared
    MaterialPropertyBlock _block;
    std::vector<std::pair<int, MaterialPropertyBlock>> _slotBlocks;
    int _registryIndex = -1;
};

} // namespace Platform
