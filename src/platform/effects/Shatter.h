#pragma once
// Breaks its object's mesh into pieces on Initialize(): each piece becomes a child object with
// its own mesh, a box collider around it and a rigid body with gravity off (the game turns it
// on), and the object's own mesh renderer and solid colliders are switched off. Content:
//   {"type": "Shatter", "pieces": 6, "cut": "Radial", "axis": [0, 0, 1], "mass": 2,
//    "insideMaterial": "@Splinters", "seed": 3}
// Random cuts split the biggest piece through its middle until there are enough; Slices are
// even parallel cuts across `axis`; Radial cuts are wedges around `axis` through the centre.
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

#include <memory>
#include <vector>

namespace Platform {

enum class ShatterCut { Random, Slices, Radial };
BOWMAN_ENUM(ShatterCut,
            {{"Random", ShatterCut::Random}, {"Slices", ShatterCut::Slices}, {"Radial", ShatterCut::Radial}});

class Shatter : public Component {
    BOWMAN_CONTENT(Shatter);

public:
    int pieces = 8;
    ShatterCut cut = ShatterCut::Random;
    // In the object's own space.
    Vector3 axis{0.0f, 0.0f, 1.0f};
    // Kilograms, shared among the pieces by their volume.
    float mass = 1.0f;
    // For the faces the cuts make; without one they take the first material.
    Ref<Material> insideMaterial;
    // The same seed always cuts the same way.
    int seed = 0;

    // Once; later calls do nothing.
    void Initialize();
    bool initialized() const { return _initialized; }
    // The piece objects made, in order (empty refs for pieces destroyed since).
    const std::vector<Ref<SceneObject>>& pieceObjects() const { return _pieces; }

private:
    bool _initialized = false;
    std::vector<Ref<SceneObject>> _pieces;
};

// On each piece: owns the piece's mesh, which its MeshFilter shows.
class ShatterPiece : public Component {
    BOWMAN_CONTENT(ShatterPiece);

public:
    ShatterPiece() = default;
    // A copied piece shows the original's mesh while that lives.
    ShatterPiece(const ShatterPiece& other) : Component(other) {}

    Mesh* mesh() const { return _mesh.get(); }
    void SetMesh(std::unique_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

private:
    std::unique_ptr<Mesh> _mesh;
};

} // namespace Platform
