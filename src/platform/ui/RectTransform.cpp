/*
 * Derives a rectangle's size from its anchors, its size delta and its parent's size, and converts
 * between anchored and local positions. The transform's local position is the real state; the
 * anchored position is worked out from it on request. Sizes are cached and checked against a
 * layout epoch and the scene's count of parent changes. Setters that alter the geometry go through
 * Relayout, which holds dependents at their anchored positions. A position read from content waits
 * in a pending value until Awake can apply it.
 */
#include "platform/ui/RectTransform.h"

#include "platform/content/FieldCodecs.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

#include <vector>

namespace Platform {

template <> struct FieldCodec<PendingPosition> {
    static void Read(const Json& j, PendingPosition& v, FieldReader& r);
    static Json Write(const PendingPosition& v, FieldWriter& w);
};

void FieldCodec<PendingPosition>::Read(const Json& j, PendingPosition& v, FieldReader& r) {
    // Null means that no position is pending, and Write produces it for that case, so the two
    // agree.
    if (j.is_null()) {
        v.value.reset();
        return;
    }
    Vector2 p{0.0f};
    bool ok = true;
    // Passes everything on to the caller's reader but notes whether an error was reported. A
    // malformed vector is thus still reported in the right place, yet leaves the pending value as
    // it was.
    struct Probe : FieldReader {
        FieldReader& inner;
        bool& ok;
        Probe(FieldReader& i, bool& o) : inner(i), ok(o) {}
        void Error(std::string reason) override {
            ok = false;
            inner.Error(std::move(reason));
        }
        void Enter(std::string_view key) override { inner.Enter(key); }
        void Enter(size_t index) override { inner.Enter(index); }
        void Leave() override { inner.Leave(); }
        Object* Resolve(const std::string& text, const RefRequest& request) override {
            return inner.Resolve(text, request);
        }
        std::filesystem::path ResolveFile(const std::string& relative) override {
            return inner.ResolveFile(relative);
        }
    } probe(r, ok);
    FieldCodec<Vector2>::Read(j, p, probe);
    if (ok) v.value = p;
}

Json FieldCodec<PendingPosition>::Write(const PendingPosition& v, FieldWriter& w) {
    return v.value ? FieldCodec<Vector2>::Write(*v.value, w) : Json(nullptr);
}

void RectTransform::DescribeContent(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::_anchorMin);
    t.Field("anchorMax", &RectTransform::_anchorMax);
    t.Field("pivot", &RectTransform::_pivot);
    t.Field("sizeDelta", &RectTransform::_sizeDelta);
    t.Field("anchoredPosition", &RectTransform::_anchoredPosition);
}

namespace {
bool Stretches(const RectTransform& r) {
    return r.anchorMin().x != r.anchorMax().x || r.anchorMin().y != r.anchorMax().y;
}

// Every rectangle whose place depends on `r`'s: its children, and below a child whose size
// follows `r` (stretched anchors), that child's children too. Parents come first.
void CaptureDependents(const RectTransform& r, std::vector<std::pair<RectTransform*, Vector2>>& out) {
    for (Transform* child : r.transform().children()) {
        auto* c = child->sceneObject().GetComponent<RectTransform>();
        // An object without a rectangle ends the walk along its branch, as the rectangles below it
        // have no parent rectangle to follow.
        if (!c) continue;
        out.emplace_back(c, c->anchoredPosition());
        // With fixed anchors the child keeps its size, so the positions of its own children,
        // relative to it, still hold.
        if (Stretches(*c)) CaptureDependents(*c, out);
    }
}
} // namespace

// The anchored positions must be read before the change, while the old parent rectangle still
// applies, and are written back against the new one. If a parent with a centred pivot widens from
// 100 to 200, a child anchored to its right edge at -10 moves from local x 40 to 90.
template <class F> void RectTransform::Relayout(F&& change) {
    std::vector<std::pair<RectTransform*, Vector2>> dependents;
    CaptureDependents(*this, dependents);
    change();
    for (auto& [rect, anchored] : dependents)
        rect->SetAnchoredPosition(anchored);
}

// One counter serves all rectangles of the thread, so advancing it makes all their caches stale,
// whichever ancestor changed.
uint64_t& RectTransform::Epoch() {
    // Per thread, as every engine's scene lives on one.
    static thread_local uint64_t epoch = 1;
    return epoch;
}

bool RectTransform::Fresh() const {
    return _cache.epoch == Epoch() && _cache.parentChanges == sceneObject().scene().parentChanges();
}

const RectTransform::Cache& RectTransform::Refreshed() const {
    if (Fresh()) return _cache;
    Cache& c = _cache;
    const Transform* parent = transform().parent();
    c.parentRect = parent ? parent->sceneObject().GetComponent<RectTransform>() : nullptr;
    // Asking the parent for its size refreshes it first, and so on upwards until a fresh cache or
    // an object without a parent rectangle is met.
    const Vector2 parentSize = c.parentRect ? c.parentRect->size() : Vector2(0.0f);
    // Anchors 0 and 1 in a parent 200 wide with a delta of -20 give 180. Without a parent
    // rectangle the size is the delta alone.
    c.size = (_anchorMax - _anchorMin) * parentSize + _sizeDelta;
    c.epoch = Epoch();
    c.parentChanges = sceneObject().scene().parentChanges();
    return c;
}

RectTransform* RectTransform::parentRect() const {
    return Refreshed().parentRect;
}

Rect RectTransform::ParentRectLocal() const {
    const RectTransform* parent = parentRect();
    return parent ? parent->rect() : Rect{};
}

Vector2 RectTransform::size() const {
    return Refreshed().size;
}

Rect RectTransform::rect() const {
    const Vector2 s = size();
    // The origin is the pivot: a width of 100 with pivot 0.25 spans -25 to 75.
    return {-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y};
}

namespace {
Vector2 AnchorReference(const Rect& parent, const Vector2& anchorMin, const Vector2& anchorMax,
                        const Vector2& pivot) {
    // The pivot picks the point between the two anchors: 0.25 and 0.75 with pivot 0.5 give 0.5,
    // which is x = 0 in a parent spanning -100 to 100.
    const Vector2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    return parent.min() + anchor * parent.size();
}
} // namespace

Vector2 RectTransform::anchoredPosition() const {
    const Vector3& p = transform().localPosition();
    return Vector2(p.x, p.y) - AnchorReference(ParentRectLocal(), _anchorMin, _anchorMax, _pivot);
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    const Vector2 p = AnchorReference(ParentRectLocal(), _anchorMin, _anchorMax, _pivot) + v;
    transform().SetLocalPosition({p.x, p.y, transform().localPosition().z});
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    // Read before the anchor changes, since the same local position would read as another anchored
    // one afterwards. The size delta is kept, so the size follows the new anchors.
    const Vector2 anchored = anchoredPosition();
    Relayout([&] {
        _anchorMin = v;
        Changed();
        SetAnchoredPosition(anchored);
    });
}

void RectTransform::SetAnchorMax(const Vector2& v) {
    const Vector2 anchored = anchoredPosition();
    Relayout([&] {
        _anchorMax = v;
        Changed();
        SetAnchoredPosition(anchored);
    });
}

void RectTransform::SetPivot(const Vector2& v) {
    const Vector2 anchored = anchoredPosition();
    Relayout([&] {
        _pivot = v;
        Changed();
        SetAnchoredPosition(anchored);
    });
}

void RectTransform::SetSizeDelta(const Vector2& v) {
    // The rectangle's own position needs no correction: the anchor reference does not use its
    // size, so it grows or shrinks around its pivot.
    Relayout([&] {
        _sizeDelta = v;
        Changed();
    });
}

void RectTransform::SetOffsetMin(const Vector2& v) {
    const Vector2 offset = v - offsetMin();
    // Moves the lower left corner and keeps the upper right one. With pivot 0.5, an offset of 10
    // cuts a width of 100 to 90 and shifts the pivot by 5: the left edge goes from -50 to -40 and
    // the right edge stays at 50.
    const Vector2 anchored = anchoredPosition() + offset * (Vector2(1.0f) - _pivot);
    Relayout([&] {
        _sizeDelta -= offset;
        Changed();
        SetAnchoredPosition(anchored);
    });
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    const Vector2 offset = v - offsetMax();
    // The mirror case: the lower left corner stays, so the pivot moves by its own share of the
    // growth.
    const Vector2 anchored = anchoredPosition() + offset * _pivot;
    Relayout([&] {
        _sizeDelta += offset;
        Changed();
        SetAnchoredPosition(anchored);
    });
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    // Clockwise from the lower left; GetWorldCorners keeps this order.
    return {Vector3(r.x, r.y, 0.0f), Vector3(r.x, r.y + r.height, 0.0f),
            Vector3(r.x + r.width, r.y + r.height, 0.0f), Vector3(r.x + r.width, r.y, 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    const Matrix4x4& m = transform().localToWorldMatrix();
    for (Vector3& c : corners)
        c = Vector3(m * Vector4(c, 1.0f));
    return corners;
}

std::optional<Vector2> RectTransform::RayToLocal(const Vector3& origin, const Vector3& direction,
                                                 float* distance) const {
    // origin + t·direction = m·(x, y, 0, 1): three equations in x, y and t.
    const Matrix4x4& m = transform().localToWorldMatrix();
    const glm::mat3 a{Vector3(m[0]), Vector3(m[1]), -direction};
    const float det = glm::determinant(a);
    // A ray parallel to the plane has no single solution. Written as a negated comparison so that
    // a NaN determinant is rejected too; distance is then left untouched.
    if (!(std::abs(det) > 1e-12f)) return std::nullopt;
    const Vector3 solved = glm::inverse(a) * (origin - Vector3(m[3]));
    // The distance is in multiples of direction's length and is negative when the plane lies
    // behind the origin; such a hit is still returned, so the caller has to check the sign.
    if (distance) *distance = solved.z;
    return Vector2(solved.x, solved.y);
}

void RectTransform::Awake() {
    Changed(); // content may have written the fields since the constructor
    // Applying the position needs the parent's rectangle, which is why it was not done while
    // reading. It is then cleared so that it cannot be applied a second time over a later move.
    if (_anchoredPosition.value) {
        SetAnchoredPosition(*_anchoredPosition.value);
        _anchoredPosition.value.reset();
    }
}

} // namespace Platform
