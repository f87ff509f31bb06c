/*
 * Cuts a mesh into pieces and builds a physics object from each one. Initialize collects the
 * materials and settings, and CutOf finds a stored cut or makes one with CutRandom, CutSlices or
 * CutRadial, which all rest on MeshCutting::Split. Cutting happens in the source mesh's own space;
 * each piece's mesh is then moved to sit around its box centre, which becomes the child object's
 * local position. The stored cuts are shared by all Shatter components without a lock, so breaks
 * must not run on several threads at once.
 */
#include "platform/effects/Shatter.h"

#include "platform/content/FieldCodecs.h"
#include "platform/effects/MeshCutter.h"
#include "platform/log/EngineLog.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <string>

namespace Platform {

void Shatter::DescribeContent(TypeBuilder<Shatter>& t) {
    t.Field("pieces", &Shatter::pieces);
    t.Field("cut", &Shatter::cut);
    t.Field("axis", &Shatter::axis);
    t.Field("mass", &Shatter::mass);
    t.Field("insideMaterial", &Shatter::insideMaterial);
    t.Field("seed", &Shatter::seed);
}

void ShatterPiece::DescribeContent(TypeBuilder<ShatterPiece>&) {}

namespace {

using MeshCutting::Piece;
using MeshCutting::Plane;

// The settings that stay the same through all cuts of one mesh.
struct Cutter {
    int capSubmesh;
    float epsilon;

    // Appends the front part before the back and leaves out an empty one, so a caller recognises a
    // plane that missed by getting fewer than two parts.
    void SplitInto(const Piece& piece, const Plane& plane, std::vector<Piece>& out) const {
        Piece front, back;
        MeshCutting::Split(piece, plane, capSubmesh, epsilon, front, back);
        if (!front.empty()) out.push_back(std::move(front));
        if (!back.empty()) out.push_back(std::move(back));
    }
};

// The centre of the bounding box, which can differ from the middle of the volume that Centroid
// finds.
Vector3 Centre(const Piece& p) {
    Vector3 lo, hi;
    return MeshCutting::Bounds(p, lo, hi) ? (lo + hi) * 0.5f : Vector3(0.0f);
}

Vector3 Size(const Piece& p) {
    Vector3 lo, hi;
    return MeshCutting::Bounds(p, lo, hi) ? hi - lo : Vector3(0.0f);
}

// The middle of the piece's volume; `fallback` for a piece that encloses none.
Vector3 Centroid(const Piece& p, const Vector3& fallback) {
    // Each triangle forms a tetrahedron with the origin, whose signed volume weights its centre (a
    // + b + c) / 4. Corners (1,0,0), (0,1,0), (0,0,1) give volume 1/6 and centre (0.25, 0.25,
    // 0.25). Parts outside the piece cancel by sign, and doubles limit the rounding this leaves.
    // Reversed winding flips both sums, so their quotient stays the same.
    double volume = 0.0;
    glm::dvec3 sum(0.0);
    for (const auto& t : p) {
        const glm::dvec3 a(t.v[0].position), b(t.v[1].position), c(t.v[2].position);
        const double v = glm::dot(a, glm::cross(b, c)) / 6.0;
        volume += v;
        sum += v * (a + b + c) / 4.0;
    }
    return std::fabs(volume) > 1e-12 ? Vector3(sum / volume) : fallback;
}

// How much of the piece's bounding box, shrunk about `middle`, fits inside the piece: exact
// for convex pieces, where every face plane has the whole piece behind it. Never below a
// quarter, so that a concave piece still gets a body of some size.
float InsideScale(const Piece& p, const Vector3& middle, const Vector3& half) {
    // A unit normal and its plane offset: a point q is behind the face while dot(n, q) <= d.
    struct Face {
        Vector3 n;
        float d;
    };
    std::vector<Face> faces;
    faces.reserve(p.size());
    for (const auto& t : p) {
        const Vector3 n = glm::cross(t.v[1].position - t.v[0].position, t.v[2].position - t.v[0].position);
        const float len = glm::length(n);
        // Slivers with almost no area are skipped, since dividing by their length would give a
        // meaningless normal.
        if (len > 1e-9f) faces.push_back({n / len, glm::dot(n / len, t.v[0].position)});
    }
    const auto fits = [&](float s) {
        // Testing the corners is enough, because a box lies behind a plane when its eight corners
        // do. The bits of the index choose the signs: 5 gives +, -, +.
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 sign(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                               corner & 4 ? 1.0f : -1.0f);
            const Vector3 q = middle + sign * half * s;
            for (const Face& f : faces)
                if (glm::dot(f.n, q) > f.d + 1e-6f) return false;
        }
        return true;
    };
    // Bisection: lo rises to scales that fit and hi falls to those that do not. The first try is
    // 0.625, and if it fits the next is 0.8125. Twelve halvings narrow the range of 0.75 to about
    // 0.0002. Returning lo gives the last scale that fitted, or the untested floor of 0.25.
    float lo = 0.25f, hi = 1.0f;
    if (fits(hi)) return hi;
    for (int i = 0; i < 12; ++i) {
        const float mid = 0.5f * (lo + hi);
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

// Two directions across `axis`.
void Across(const Vector3& axis, Vector3& u, Vector3& w) {
    // Crossing with a nearly parallel vector would give almost zero, so an axis close to x is
    // crossed with up instead. The axis must be unit length for w to be so too. An axis of (0,0,1)
    // gives u = (0,1,0) and w = (-1,0,0).
    u = Normalized(std::fabs(axis.x) < 0.9f ? glm::cross(axis, Vectors::right)
                                            : glm::cross(axis, Vectors::up));
    w = glm::cross(axis, u);
}

// A successful cut adds exactly one piece. The 32 failures are counted over the whole run, so a
// mesh that will not split ends the loop with fewer pieces than asked for. A count of 1 returns
// the mesh whole.
std::vector<Piece> CutRandom(const Piece& whole, int count, RandomGenerator& rng, const Cutter& cutter) {
    std::vector<Piece> pieces{whole};
    int failures = 0;
    while (static_cast<int>(pieces.size()) < count && failures < 32) {
        // The biggest piece, cut across its longest side with some tilt, so pieces stay chunky.
        size_t biggest = 0;
        float best = -1.0f;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const Vector3 s = Size(pieces[i]);
            // The small second term still ranks flat pieces, whose box volume is 0: a 2 x 1 x 0
            // sheet scores 3e-6 and beats a 1 x 1 x 0 one at 2e-6.
            const float v = s.x * s.y * s.z + 1e-6f * (s.x + s.y + s.z);
            if (v > best) best = v, biggest = i;
        }
        const Vector3 size = Size(pieces[biggest]);
        Vector3 longest(0.0f);
        // Ties go to x, then y: a size of (1, 3, 3) picks y.
        longest[size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2)] = 1.0f;
        // The random part is shorter than the unit axis, so the sum cannot vanish and the tilt
        // stays below about 37 degrees. The order of the random draws here and below is part of
        // what a seed means; changing it changes the cuts.
        const Vector3 normal = Normalized(longest + 0.6f * rng.onUnitSphere());
        // Moves the cut off the centre by up to a tenth of the longest side, so 0.2 either way for
        // a side of 2.
        const Vector3 centre = Centre(pieces[biggest]) + (rng.value() - 0.5f) * 0.2f * size * longest;
        std::vector<Piece> parts;
        cutter.SplitInto(pieces[biggest], {normal, glm::dot(normal, centre)}, parts);
        if (parts.size() < 2) {
            // The next try draws new random values, so the same piece meets a different plane.
            ++failures;
            continue;
        }
        // The parts were collected in their own list because the split reads from this element,
        // which can be overwritten only now.
        pieces[biggest] = std::move(parts[0]);
        pieces.push_back(std::move(parts[1]));
    }
    return pieces;
}

// Places count - 1 planes evenly between the lowest and highest vertex along the axis. A range of
// 0 to 3 with count 3 is cut at 1 and 2. Slices are equal in thickness, not in volume.
std::vector<Piece> CutSlices(const Piece& whole, int count, const Vector3& axis, const Cutter& cutter) {
    float lo = 0.0f, hi = 0.0f;
    bool first = true;
    for (const auto& t : whole)
        for (const auto& v : t.v) {
            const float d = glm::dot(axis, v.position);
            lo = first ? d : std::min(lo, d);
            hi = first ? d : std::max(hi, d);
            first = false;
        }
    std::vector<Piece> pieces;
    Piece rest = whole;
    for (int i = 1; i < count && !rest.empty(); ++i) {
        Piece front, back;
        MeshCutting::Split(rest, {axis, lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(count)},
                           cutter.capSubmesh, cutter.epsilon, front, back);
        // What lies behind the plane is a finished slice; the front goes on to the next cut. An
        // empty slice is left out, so the result can be shorter than count.
        if (!back.empty()) pieces.push_back(std::move(back));
        rest = std::move(front);
    }
    if (!rest.empty()) pieces.push_back(std::move(rest));
    return pieces;
}

std::vector<Piece> CutRadial(const Piece& whole, int count, const Vector3& axis, RandomGenerator& rng,
                             const Cutter& cutter) {
    // With a single wedge both planes would coincide and nothing would lie between them.
    if (count < 2) return {whole};
    const Vector3 centre = Centre(whole);
    Vector3 u, w;
    Across(axis, u, w);
    const float start = rng.Range(0.0f, 360.0f);
    // The plane through the axis at angle a; its normal points towards increasing angles.
    const auto plane = [&](float degrees) {
        // The edge of a wedge at this angle points along cos(r) * u + sin(r) * w; n is that
        // direction turned a further 90 degrees.
        const float r = degrees * Mathf::Deg2Rad;
        const Vector3 n = -std::sin(r) * u + std::cos(r) * w;
        return Plane{n, glm::dot(n, centre)};
    };
    // Two wedges share one plane, so a single split yields both halves.
    if (count == 2) {
        std::vector<Piece> out;
        cutter.SplitInto(whole, plane(start), out);
        return out;
    }
    std::vector<Piece> pieces;
    const float step = 360.0f / static_cast<float>(count);
    // Being ahead of one plane and behind the next bounds a wedge only while the step is under 180
    // degrees, which three or more pieces ensure: 120 degrees for three. Wedges are cut from the
    // whole mesh each time, so an empty one does not affect the others.
    for (int i = 0; i < count; ++i) {
        // A wedge: ahead of its first plane and behind the next.
        Piece ahead, behind, wedge, rest;
        MeshCutting::Split(whole, plane(start + step * static_cast<float>(i)), cutter.capSubmesh,
                           cutter.epsilon, ahead, behind);
        MeshCutting::Split(ahead, plane(start + step * static_cast<float>(i + 1)), cutter.capSubmesh,
                           cutter.epsilon, rest, wedge);
        if (!wedge.empty()) pieces.push_back(std::move(wedge));
    }
    return pieces;
}

} // namespace

namespace {

// One piece of a cut, ready to be copied into a piece object.
struct CutPiece {
    // Positions in the mesh are relative to centre, while centre and middle are in the source
    // mesh's space. The collider's box is size times fit, placed at middle.
    Mesh mesh;
    Vector3 centre, middle, size;
    float fit = 1.0f;
    float volume = 0.0f;
};

// A way of cutting a mesh, and its pieces. Every copy of a breakable breaks the same way (the
// seed fixes the cut), so the cutting, most of a break's work and its allocations, is done
// once per kind and its pieces copied after.
struct Cut {
    Ref<const Mesh> source; // reads empty once the mesh is unloaded: the entry is stale then
    const Mesh* sourceAddress;
    ShatterCut kind;
    // The number of pieces asked for, which is what a lookup compares; parts may hold fewer.
    int pieces, seed, materials, capSubmesh;
    Vector3 axis;
    std::vector<CutPiece> parts;
};

// Each cut on its own, so that a break set off by another break's hooks leaves the first one's
// pieces where they are.
std::vector<std::unique_ptr<Cut>>& Cuts() {
    static std::vector<std::unique_ptr<Cut>> cuts;
    return cuts;
}

// Returns the stored cut for these settings, making it on first use. The reference lasts until a
// later call finds the source mesh unloaded. A new setting that affects the cut must join the
// comparison below, or different settings would share pieces.
const Cut& CutOf(const Mesh& source, ShatterCut kind, int count, const Vector3& cutAxis, int seed,
                 int materials, int capSubmesh) {
    std::vector<std::unique_ptr<Cut>>& cuts = Cuts();
    // Stale entries go first, because a new mesh may have been given the address of an unloaded
    // one and would match its cut.
    std::erase_if(cuts, [](const std::unique_ptr<Cut>& c) { return !c->source; });
    for (const std::unique_ptr<Cut>& c : cuts)
        if (c->sourceAddress == &source && c->kind == kind && c->pieces == count && c->seed == seed &&
            c->materials == materials && c->capSubmesh == capSubmesh && c->axis == cutAxis)
            return *c;

    const Piece whole = MeshCutting::FromMesh(source);
    const float diagonal = glm::length(source.bounds().size());
    // The tolerance grows with the mesh: a diagonal of 2 gives 2e-5, and the floor takes over for
    // diagonals under 0.1.
    const Cutter cutter{capSubmesh, std::max(1e-6f, diagonal * 1e-5f)};
    RandomGenerator rng(seed);
    std::vector<Piece> parts;
    switch (kind) {
    case ShatterCut::Random:
        parts = CutRandom(whole, count, rng, cutter);
        break;
    case ShatterCut::Slices:
        parts = CutSlices(whole, count, cutAxis, cutter);
        break;
    case ShatterCut::Radial:
        parts = CutRadial(whole, count, cutAxis, rng, cutter);
        break;
    }
    Cut& cut = *cuts.emplace_back(std::make_unique<Cut>(
        Cut{Ref<const Mesh>(&source), &source, kind, count, seed, materials, capSubmesh, cutAxis, {}}));
    cut.parts.reserve(parts.size());
    for (const Piece& part : parts) {
        const Vector3 centre = Centre(part);
        CutPiece& p = cut.parts.emplace_back(
            CutPiece{MeshCutting::ToMesh(part, materials, centre), centre, {}, {}, 1.0f, 0.0f});
        p.size = p.mesh.bounds().size();
        // Inside the piece, so that neighbours do not start out pressed together and shove
        // one another apart before anything hits them.
        p.middle = Centroid(part, p.centre);
        p.fit = InsideScale(part, p.middle, p.size * 0.5f);
        // A negative volume would take mass away from the other pieces' shares, so it counts as 0.
        p.volume = std::max(0.0f, MeshCutting::Volume(part));
    }
    return cut;
}

} // namespace

// Marked as done before anything can fail, so an object with no mesh warns once and is not tried
// again.
void Shatter::Initialize() {
    if (_initialized) return;
    _initialized = true;
    SceneObject& self = sceneObject();
    const MeshFilter* filter = GetComponent<MeshFilter>();
    const Mesh* source = filter ? filter->sharedMesh() : nullptr;
    if (!source || source->indices.empty()) {
        EngineLog::Warning("Shatter on \"" + self.name() + "\": no mesh to break");
        return;
    }
    MeshRenderer* renderer = GetComponent<MeshRenderer>();
    std::vector<Ref<Material>> materials =
        renderer ? renderer->sharedMaterials : std::vector<Ref<Material>>{};
    const int submeshes = std::max(1, source->submeshCount());
    // Exactly one slot per sub-mesh, padded with empty references or cut short, so that the inside
    // material lands at index capSubmesh. A mesh with two sub-meshes gets it at index 2, three
    // slots in all.
    materials.resize(static_cast<size_t>(submeshes));
    int capSubmesh = 0;
    if (insideMaterial) {
        capSubmesh = submeshes;
        materials.push_back(insideMaterial);
    }

    // A zero axis has no direction to cut along, so forward takes its place.
    const Vector3 cutAxis = Normalized(axis) == Vectors::zero ? Vectors::forward : Normalized(axis);
    const int count = std::max(1, pieces);
    const Cut& cut =
        CutOf(*source, this->cut, count, cutAxis, seed, static_cast<int>(materials.size()), capSubmesh);
    const std::vector<CutPiece>& parts = cut.parts;
    if (static_cast<int>(parts.size()) != count)
        EngineLog::Warning("Shatter on \"" + self.name() + "\": made " + std::to_string(parts.size()) +
                           " of " + std::to_string(count) + " pieces");

    float totalVolume = 0.0f;
    for (const CutPiece& p : parts)
        totalVolume += p.volume;

    // Triggers stay on; solid colliders go off before the pieces' own boxes appear in the same
    // place.
    if (renderer) renderer->SetEnabled(false);
    for (Collider* c : self.GetComponents<Collider>())
        if (!c->isTrigger()) c->SetEnabled(false);

    Scene& scene = self.scene();
    for (size_t i = 0; i < parts.size(); ++i) {
        const CutPiece& part = parts[i];
        // The stored cut serves later breaks too, so the piece gets its own copy to name and own.
        auto mesh = std::make_unique<Mesh>(part.mesh);
        mesh->SetName(self.name() + " piece " + std::to_string(i));

        // The object is held while its components are added and set up; further setup belongs
        // before Release.
        SceneObject& o = scene.CreateHeld(self.name() + " piece " + std::to_string(i), &self.transform());
        o.SetLayer(self.layer());
        o.transform().SetLocalPosition(part.centre);
        auto& owner = o.AddComponent<ShatterPiece>();
        auto& pieceFilter = o.AddComponent<MeshFilter>();
        pieceFilter.mesh = Ref<Mesh>(mesh.get());
        // Moving the pointer leaves the mesh where it is, so the filter's reference stays good
        // while the owner keeps the mesh alive.
        owner.SetMesh(std::move(mesh));
        auto& pieceRenderer = o.AddComponent<MeshRenderer>();
        pieceRenderer.sharedMaterials = materials;
        if (renderer) {
            pieceRenderer.castShadows = renderer->castShadows;
            pieceRenderer.receiveShadows = renderer->receiveShadows;
        }
        auto& box = o.AddComponent<BoxCollider>();
        // The object's origin is at the part's centre, so the box is shifted by the difference:
        // 0.1 for a middle at 1.1 and a centre at 1.
        box.SetCenter(part.middle - part.centre);
        box.SetSize(glm::max(part.size * part.fit, Vector3(0.01f)));
        auto& body = o.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        // A mass of 2 over volumes 1 and 3 gives 0.5 and 1.5. Without any volume the mass is split
        // evenly, and the floor keeps a tiny piece's mass above zero.
        body.SetMass(std::max(1e-3f, totalVolume > 0.0f ? mass * part.volume / totalVolume
                                                        : mass / static_cast<float>(parts.size())));
        scene.Release(o);
        _pieces.emplace_back(&o);
    }
}

} // namespace Platform
