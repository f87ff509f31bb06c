/*
 * Cuts a piece, which is a plain list of triangles, along a plane and closes the openings.
 * FromMesh unpacks an indexed mesh so that each corner has its own vertex. Split sorts triangles
 * by signed distance, clips those that straddle the plane and hands the cut segments to a
 * CutOutline, whose groups AddCap covers with their convex hulls. ToMesh turns a piece back into a
 * mesh. Nothing is kept between calls, so a result can be split again.
 */
#include "platform/effects/MeshCutter.h"

#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace Platform::MeshCutting {
namespace {

Vertex Interpolate(const Vertex& a, const Vertex& b, float t) {
    Vertex v;
    v.position = LerpUnclamped(a.position, b.position, t);
    v.normal = Normalized(LerpUnclamped(a.normal, b.normal, t));
    v.uv = a.uv + (b.uv - a.uv) * t;
    v.color = a.color + (b.color - a.color) * t;
    return v;
}

// Outward faces wind so that cross(b - a, c - a) points out (as the mesh's normals are made).
void AddOriented(Piece& out, const Vertex& a, const Vertex& b, const Vertex& c, int submesh,
                 const Vector3& outward) {
    const Vector3 n = glm::cross(b.position - a.position, c.position - a.position);
    Triangle t;
    t.submesh = submesh;
    if (glm::dot(n, outward) >= 0.0f) {
        t.v[0] = a, t.v[1] = b, t.v[2] = c;
    } else {
        t.v[0] = a, t.v[1] = c, t.v[2] = b;
    }
    out.push_back(t);
}

// Needs a convex polygon and keeps its winding: corners 0 1 2 3 give 0 1 2 and 0 2 3. Fewer than
// three corners add nothing.
void AddFan(Piece& out, const std::vector<Vertex>& poly, int submesh) {
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        Triangle t;
        t.submesh = submesh;
        t.v[0] = poly[0], t.v[1] = poly[i], t.v[2] = poly[i + 1];
        out.push_back(t);
    }
}

// The convex outline of the cut points in the plane, closed over with a fan, facing `outward`.
void AddCap(Piece& out, const std::vector<Vector3>& points, const Vector3& unitNormal, const Vector3& outward,
            int submesh, float epsilon) {
    if (points.size() < 3) return;
    // Crossing with an axis nearly parallel to the normal would give almost zero, so the normal's
    // x picks the axis. u and w are perpendicular unit vectors, so plane coordinates keep the
    // mesh's distances.
    const Vector3 u = Normalized(std::fabs(unitNormal.x) < 0.9f ? glm::cross(unitNormal, Vectors::right)
                                                                : glm::cross(unitNormal, Vectors::up));
    const Vector3 w = glm::cross(unitNormal, u);
    struct P {
        Vector2 q;
        Vector3 p;
    };
    std::vector<P> ps;
    ps.reserve(points.size());
    for (const Vector3& p : points)
        ps.push_back({{glm::dot(p, u), glm::dot(p, w)}, p});
    std::sort(ps.begin(), ps.end(),
              [](const P& a, const P& b) { return a.q.x != b.q.x ? a.q.x < b.q.x : a.q.y < b.q.y; });
    const auto cross2 = [](const Vector2& o, const Vector2& a, const Vector2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // Monotone chain; points closer than epsilon, and collinear ones, drop out.
    const float area = epsilon * epsilon;
    std::vector<P> hull(ps.size() * 2);
    size_t k = 0;
    for (const P& p : ps) {
        while (k >= 2 && cross2(hull[k - 2].q, hull[k - 1].q, p.q) <= area)
            --k;
        hull[k++] = p;
    }
    // The way back builds the other half of the hull. lower keeps it from removing points of the
    // first half, and it starts one before the last point, which is already in.
    for (size_t i = ps.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross2(hull[k - 2].q, hull[k - 1].q, ps[i].q) <= area)
            --k;
        hull[k++] = ps[i];
    }
    // The way back ends on the starting point, so that second copy is dropped.
    hull.resize(k > 0 ? k - 1 : 0);
    if (hull.size() < 3) return;
    std::vector<Vertex> vs;
    for (const P& h : hull) {
        Vertex v;
        v.position = h.p;
        v.normal = outward;
        v.uv = h.q;
        vs.push_back(v);
    }
    // The hull winds the same way for both caps though they face opposite ways, so each triangle
    // is oriented by outward.
    for (size_t i = 1; i + 1 < vs.size(); ++i)
        AddOriented(out, vs[0], vs[i], vs[i + 1], submesh, outward);
}

// The cut's outline: segments joined where their ends meet, so that separate shells of a
// mesh (a barrel and its hoops) come out as separate groups of points.
class CutOutline {
public:
    // Ends that round to the same cell count as one point: with epsilon 0.001 a cell is 0.004
    // wide. The floor keeps an epsilon of zero from causing a division by zero in Index.
    explicit CutOutline(float epsilon) : _cell(std::max(epsilon * 4.0f, 1e-7f)) {}

    void Join(const Vector3& a, const Vector3& b) { Union(Index(a), Index(b)); }

    std::vector<std::vector<Vector3>> Loops() {
        std::unordered_map<size_t, size_t> group;
        std::vector<std::vector<Vector3>> out;
        for (size_t i = 0; i < _points.size(); ++i) {
            const size_t root = Find(i);
            auto [it, added] = group.emplace(root, out.size());
            if (added) out.emplace_back();
            out[it->second].push_back(_points[i]);
        }
        return out;
    }

private:
    struct Key {
        long long x, y, z;
        bool operator==(const Key&) const = default;
    };
    struct Hash {
        size_t operator()(const Key& k) const {
            return static_cast<size_t>(k.x * 73856093LL ^ k.y * 19349663LL ^ k.z * 83492791LL);
        }
    };
    // The first point in a cell stands for it. _points and _parent grow together, each new point
    // starting as its own root.
    size_t Index(const Vector3& p) {
        const Key k{std::llround(p.x / _cell), std::llround(p.y / _cell), std::llround(p.z / _cell)};
        auto [it, added] = _index.emplace(k, _points.size());
        if (added) {
            _points.push_back(p);
            _parent.push_back(_parent.size());
        }
        return it->second;
    }
    // Halves the path as it climbs: in a chain 3, 2, 1, 0, looking up 3 points it straight at 1,
    // so later lookups are shorter.
    size_t Find(size_t i) {
        while (_parent[i] != i)
            i = _parent[i] = _parent[_parent[i]];
        return i;
    }
    void Union(size_t a, size_t b) { _parent[Find(a)] = Find(b); }

    float _cell;
    std::unordered_map<Key, size_t, Hash> _index;
    std::vector<Vector3> _points;
    std::vector<size_t> _parent;
};

} // namespace

// Attributes the mesh lacks keep Vertex's defaults. Positions are read without a range check, so
// the indices must fit the vertex list.
Piece FromMesh(const Mesh& mesh) {
    Piece piece;
    const auto vertex = [&](uint32_t i) {
        Vertex v;
        v.position = mesh.vertices[i];
        if (i < mesh.normals.size()) v.normal = mesh.normals[i];
        if (i < mesh.uv.size()) v.uv = mesh.uv[i];
        if (i < mesh.colors.size()) v.color = mesh.colors[i];
        return v;
    };
    for (int s = 0; s < mesh.submeshCount(); ++s) {
        const Mesh::SubMesh& sm = mesh.submeshes[static_cast<size_t>(s)];
        for (uint32_t i = sm.start; i + 2 < sm.start + sm.count && i + 2 < mesh.indices.size(); i += 3) {
            Triangle t;
            t.submesh = s;
            for (int k = 0; k < 3; ++k)
                t.v[k] = vertex(mesh.indices[i + static_cast<uint32_t>(k)]);
            piece.push_back(t);
        }
    }
    return piece;
}

// Writes three fresh vertices for each triangle. A submesh without triangles still gets an empty
// entry so that numbers match; triangles numbered submeshCount or above are left out, so the count
// must include the cap's.
Mesh ToMesh(const Piece& piece, int submeshCount, const Vector3& origin) {
    Mesh m;
    for (int s = 0; s < submeshCount; ++s) {
        m.submeshes.push_back({static_cast<uint32_t>(m.indices.size()), 0});
        for (const Triangle& t : piece) {
            if (t.submesh != s) continue;
            for (const Vertex& v : t.v) {
                m.indices.push_back(static_cast<uint32_t>(m.vertices.size()));
                m.vertices.push_back(v.position - origin);
                m.normals.push_back(v.normal);
                m.uv.push_back(v.uv);
                m.colors.push_back(v.color);
            }
        }
        m.submeshes.back().count = static_cast<uint32_t>(m.indices.size()) - m.submeshes.back().start;
    }
    m.MarkChanged();
    return m;
}

// Front is the side the normal points to. piece must be a different object from front and back,
// which are cleared before it is read.
void Split(const Piece& piece, const Plane& plane, int capSubmesh, float epsilon, Piece& front, Piece& back) {
    front.clear();
    back.clear();
    const float length = glm::length(plane.normal);
    if (length <= 0.0f) {
        back = piece;
        return;
    }
    // Scaling both leaves the plane where it was: normal (0, 2, 0) with offset 4 becomes y = 2.
    // Distances are then in mesh units and can be compared with epsilon.
    const Vector3 n = plane.normal / length;
    const float d = plane.offset / length;
    CutOutline cut(epsilon);

    for (const Triangle& t : piece) {
        float s[3];
        bool anyFront = false, anyBack = false;
        for (int k = 0; k < 3; ++k) {
            s[k] = glm::dot(n, t.v[k].position) - d;
            anyFront |= s[k] > epsilon;
            anyBack |= s[k] < -epsilon;
        }
        if (!anyFront && !anyBack) {
            // In the plane: it bounds the side it faces away from.
            const Vector3 faceN =
                glm::cross(t.v[1].position - t.v[0].position, t.v[2].position - t.v[0].position);
            (glm::dot(faceN, n) > 0.0f ? back : front).push_back(t);
            cut.Join(t.v[0].position, t.v[1].position);
            cut.Join(t.v[1].position, t.v[2].position);
            continue;
        }
        if (!anyBack || !anyFront) {
            (anyBack ? back : front).push_back(t);
            // An edge lying in the plane is part of the outline.
            for (int k = 0; k < 3; ++k) {
                const int j = (k + 1) % 3;
                if (std::fabs(s[k]) <= epsilon && std::fabs(s[j]) <= epsilon)
                    cut.Join(t.v[k].position, t.v[j].position);
            }
            continue;
        }
        // Walks the edges once, building the front and back polygons in the triangle's own
        // winding. A corner on the plane goes into both.
        std::vector<Vertex> f, b;
        std::vector<Vector3> crossing;
        for (int k = 0; k < 3; ++k) {
            const Vertex& a = t.v[k];
            const Vertex& c = t.v[(k + 1) % 3];
            const float sa = s[k], sc = s[(k + 1) % 3];
            const bool aOn = sa >= -epsilon && sa <= epsilon;
            if (aOn) {
                f.push_back(a);
                b.push_back(a);
                crossing.push_back(a.position);
            } else if (sa > 0.0f) {
                f.push_back(a);
            } else {
                b.push_back(a);
            }
            const bool cOn = sc >= -epsilon && sc <= epsilon;
            // An edge is cut only if both ends are clear of the plane; an end on it is already
            // added as a corner. Distances 1 and -3 give t = 1 / 4, and the divisor cannot be zero
            // because the signs differ.
            if (!aOn && !cOn && (sa > 0.0f) != (sc > 0.0f)) {
                const Vertex x = Interpolate(a, c, sa / (sa - sc));
                f.push_back(x);
                b.push_back(x);
                crossing.push_back(x.position);
            }
        }
        // Two crossed edges, or one corner on the plane and the crossed edge opposite, give the
        // two ends of the cut.
        if (crossing.size() == 2) cut.Join(crossing[0], crossing[1]);
        AddFan(front, f, t.submesh);
        AddFan(back, b, t.submesh);
    }
    if (front.empty() || back.empty()) {
        // The plane missed: nothing was cut.
        const bool allBack = front.empty();
        front.clear();
        back.clear();
        (allBack ? back : front) = piece;
        return;
    }
    // Each closed outline (one per shell the plane passes through) gets a cap of its own.
    for (const std::vector<Vector3>& loop : cut.Loops()) {
        // The front piece lies on the side n points to, so its opening faces -n. Both calls pass
        // the same n and so get the same hull, which makes the two caps match.
        AddCap(front, loop, n, -n, capSubmesh, epsilon);
        AddCap(back, loop, n, n, capSubmesh, epsilon);
    }
}

// An empty piece leaves lo and hi as they were.
bool Bounds(const Piece& piece, Vector3& lo, Vector3& hi) {
    if (piece.empty()) return false;
    lo = hi = piece.front().v[0].position;
    for (const Triangle& t : piece)
        for (const Vertex& v : t.v) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
    return true;
}

// Adds signed tetrahedra from the origin to each triangle, so the piece must be closed, with faces
// winding outward for a positive result. Each triple product is six times a volume: for corners at
// the origin and one unit along each axis, only the slanted face counts, giving 1 / 6.
float Volume(const Piece& piece) {
    double sum = 0.0;
    for (const Triangle& t : piece)
        sum += static_cast<double>(glm::dot(t.v[0].position, glm::cross(t.v[1].position, t.v[2].position)));
    return static_cast<float>(sum / 6.0);
}

} // namespace Platform::MeshCutting
