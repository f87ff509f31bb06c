/*
 * Settles which material and values each slot of a renderer draws with, and keeps the renderer in
 * RenderModule's list while it is enabled. A slot's own copy hides the shared material, which in
 * turn hides the fallback. Property blocks then change the resolved values in the draw item, not
 * the material itself.
 */
#include "platform/render/Renderer.h"

#include "platform/content/FieldCodecs.h"
#include "platform/render/RenderModule.h"

namespace Platform {

void Renderer::DescribeContent(TypeBuilder<Renderer>& t) {
    t.Field("materials", &Renderer::sharedMaterials);
    t.Field("castShadows", &Renderer::castShadows);
    t.Field("receiveShadows", &Renderer::receiveShadows);
}

Renderer::Renderer() = default;
// The registry index stays at -1 in the copy, so it is not taken for listed until its own
// OnEnable.
Renderer::Renderer(const Renderer& other)
    : Component(other), sharedMaterials(other.sharedMaterials), castShadows(other.castShadows),
      receiveShadows(other.receiveShadows) {}
Renderer::~Renderer() = default;

const Material& Renderer::DefaultMaterial() {
    static const Material m = [] {
        Material d("Default-Material");
        d.color = Color(0.8f, 0.8f, 0.8f, 1.0f);
        return d;
    }();
    return m;
}

Material* Renderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front().Get();
}

// Drops the own copy in the first slot, because MaterialAt would otherwise go on preferring it to
// the new shared material.
void Renderer::SetSharedMaterial(Material* m) {
    if (sharedMaterials.empty())
        sharedMaterials.emplace_back(m);
    else
        sharedMaterials.front() = m;
    if (!_instances.empty()) _instances.front().reset();
}

// Goes through materials(), so every slot gets its own copy, not only the first. That call also
// ensures at least one slot, so front() is valid.
Material* Renderer::material() {
    return materials().front();
}

// Replacing the copy frees the one before, so pointers got earlier from material() for this slot
// no longer hold.
void Renderer::SetMaterial(const Material& m) {
    if (sharedMaterials.empty()) sharedMaterials.emplace_back();
    if (_instances.size() < sharedMaterials.size()) _instances.resize(sharedMaterials.size());
    _instances.front() = std::make_unique<Material>(m);
    _instances.front()->SetName(m.name() + " (Instance)");
}

// Fills only the slots that have no copy yet, so repeated calls return the same pointers. With
// three shared materials and one copy, the list grows to three and two copies are made.
std::vector<Material*> Renderer::materials() {
    if (sharedMaterials.empty()) sharedMaterials.emplace_back();
    if (_instances.size() < sharedMaterials.size()) _instances.resize(sharedMaterials.size());
    std::vector<Material*> out;
    out.reserve(sharedMaterials.size());
    for (size_t i = 0; i < sharedMaterials.size(); ++i) {
        if (!_instances[i]) {
            const Material* source = sharedMaterials[i].Get();
            const Material& from = source ? *source : FallbackMaterial();
            _instances[i] = std::make_unique<Material>(from);
            _instances[i]->SetName(from.name() + " (Instance)");
        }
        out.push_back(_instances[i].get());
    }
    return out;
}

// A negative index counts as 0; an index past the end or an empty reference gives the fallback.
const Material& Renderer::MaterialAt(int index) const {
    if (index < 0) index = 0;
    const size_t i = static_cast<size_t>(index);
    if (i < _instances.size() && _instances[i]) return *_instances[i];
    if (i < sharedMaterials.size() && sharedMaterials[i]) return *sharedMaterials[i];
    return FallbackMaterial();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    _block = block;
    // A block for the whole renderer discards those of single slots, so set it before them.
    _slotBlocks.clear();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex) {
    for (auto& [index, b] : _slotBlocks)
        if (index == materialIndex) {
            b = block;
            return;
        }
    _slotBlocks.emplace_back(materialIndex, block);
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& block) const {
    block = _block;
}

// A slot without a block of its own yields an empty one, not the whole renderer's values.
void Renderer::GetPropertyBlock(MaterialPropertyBlock& block, int materialIndex) const {
    for (const auto& [index, b] : _slotBlocks)
        if (index == materialIndex) {
            block = b;
            return;
        }
    block.Clear();
}

bool Renderer::HasPropertyBlock() const {
    if (!_block.isEmpty()) return true;
    for (const auto& [index, b] : _slotBlocks)
        if (!b.isEmpty()) return true;
    return false;
}

Bounds Renderer::bounds() const {
    return Bounds(transform().position(), Vector3(0.0f));
}

// The item points at the mesh, the material and this renderer, so it must not outlive them.
DrawItem Renderer::MakeItem(const Mesh& mesh, int submesh, const Matrix4x4& model, int materialIndex) const {
    DrawItem item;
    item.mesh = &mesh;
    item.submesh = submesh;
    item.model = model;
    const int slots = static_cast<int>(sharedMaterials.size());
    // A mesh with more sub-meshes than materials draws the extra ones with the last material.
    const int slot = slots == 0 ? 0 : std::min(materialIndex, slots - 1);
    item.material = &MaterialAt(slot);
    // The slot's block is applied after the renderer's. It is matched by the clamped slot: with
    // two materials, index 3 becomes slot 1 and takes the block set for 1.
    item.values = item.material->Resolve(&_block);
    for (const auto& [index, b] : _slotBlocks)
        if (index == slot) ApplyPropertyBlock(item.values, b);
    item.castShadows = castShadows;
    item.receiveShadows = receiveShadows;
    item.renderer = this;
    return item;
}

void Renderer::OnEnable() {
    RenderModule& m = RenderModule::Get();
    _registryIndex = static_cast<int>(m._renderers.size());
    m._renderers.push_back(this);
}

// Removes in constant time by moving the last entry into the gap: disabling B in A, B, C, D leaves
// A, D, C, and D's index becomes 1. Each listed renderer's index must match its position for this
// to work.
void Renderer::OnDisable() {
    RenderModule* m = RenderModule::Find();
    if (!m || _registryIndex < 0) return;
    auto& list = m->_renderers;
    const size_t i = static_cast<size_t>(_registryIndex);
    if (i < list.size() && list[i] == this) {
        list[i] = list.back();
        list[i]->_registryIndex = static_cast<int>(i);
        list.pop_back();
    }
    // Must come after the move: when this renderer is itself the last entry, the move has just
    // written its old index back.
    _registryIndex = -1;
}

} // namespace Platform
