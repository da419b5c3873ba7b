/*
 * Implements the scene tree: ownership of children and components, activity, and placement. World
 * values are not stored but computed on request by walking up the parents, so a change to one
 * object shows in its whole subtree at once. Changes to placement or structure call moved() to
 * notify the engine's tree, and changes of effective visibility go to the lifecycle, which wakes
 * or hides the subtree. children_ owns the objects while childView_ holds the same ones as raw
 * pointers, and the two must keep the same order.
 */
#include "platform/core/object.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/screen.h"

namespace zw {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// 2D affine placement: p' = [a b; c d] p + t.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    // The right operand applies first, so parent * local maps local points to the world. With a
    // parent of scale 2 at x 10 and a local x of 3, tx becomes 2 * 3 + 10 = 16.
    Affine operator*(const Affine& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d,        c * o.a + d * o.c,
                c * o.b + d * o.d, a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }
    Affine inverse() const {
        float det = a * d - b * c;
        // A placement flattened by a zero scale has no inverse; the identity is returned instead
        // of dividing by zero.
        if (std::fabs(det) < 1e-12f) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The offset is undone through the inverted matrix: scale 2 and tx 6 give ia 0.5 and an
        // offset of -3, so 16 maps back to 0.5 * 16 - 3 = 5.
        return {ia, ib, ic, id, -(ia * tx + ib * ty), -(ic * tx + id * ty)};
    }
};

// Scales first, then rotates counterclockwise, then moves. With 90 degrees and an x scale of 2,
// the point (1, 0) lands at (0, 2) from the position.
Affine localAffine(Vec3 pos, float rotDeg, Vec3 scale) {
    float r = rotDeg * kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * scale.x, -sn * scale.y, sn * scale.x, cs * scale.y, pos.x, pos.y};
}

Affine worldAffine(const GameObject* o) {
    if (!o) return {};
    Affine local = localAffine(o->localPosition(), o->localRotation(), o->localScale());
    return o->parent() ? worldAffine(o->parent()) * local : local;
}
}  // namespace

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() {
    // Cleared first, so handles already read as empty while the components and children are being
    // destroyed.
    if (life_) life_->object = nullptr;
    // Components go before children so that OnDestroy may still look at them.
    components_.clear();
    children_.clear();
}

const std::shared_ptr<ObjectLife>& GameObject::life() const {
    // Made on first request, so an object that no handle ever refers to allocates nothing. All its
    // handles share this one record.
    if (!life_) life_ = std::make_shared<ObjectLife>(ObjectLife{const_cast<GameObject*>(this)});
    return life_;
}

ObjectHandle::ObjectHandle(GameObject* o) {
    if (o) life_ = o->life();
}

// Empty in two cases: the object was freed, which nulls the record, or it is marked destroyed but
// still in memory.
GameObject* ObjectHandle::get() const {
    GameObject* o = life_ ? life_->object : nullptr;
    return o && !o->destroyed() ? o : nullptr;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return !destroyed_;
}

void GameObject::moved() {
    if (engine_) engine_->tree().notePlacement();
}

void GameObject::setActive(bool on) {
    if (active_ == on) return;
    // Must be read before active_ changes. Under a hidden parent both the old and new states are
    // false, so no lifecycle step runs.
    bool was = activeInHierarchy();
    active_ = on;
    moved();
    hierarchyActivityChanged(was);
}

void GameObject::hierarchyActivityChanged(bool wasActive) {
    bool now = activeInHierarchy();
    if (!engine_ || wasActive == now) return;
    if (now) engine_->lifecycle().wake({this});
    else engine_->lifecycle().hide(*this);
}

GameObject* GameObject::child(int i) const { return i >= 0 && i < int(childView_.size()) ? childView_[size_t(i)] : nullptr; }

int GameObject::siblingIndex() const {
    if (!parent_) return 0;
    const auto& list = parent_->childView_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : int(it - list.begin());
}

void GameObject::rebuildChildView() {
    childView_.clear();
    for (auto& c : children_) childView_.push_back(c.get());
}

// Appends the child as the last sibling and runs no lifecycle step; setParent reports the activity
// change itself once the move is done.
GameObject* GameObject::adoptChild(std::unique_ptr<GameObject> child) {
    GameObject* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    childView_.push_back(raw);
    moved();
    return raw;
}

// Hands ownership to the caller, and dropping the result frees the whole subtree. Returns null if
// the object is not a direct child.
std::unique_ptr<GameObject> GameObject::releaseChild(GameObject& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& p) { return p.get() == &child; });
    if (it == children_.end()) return nullptr;
    auto owned = std::move(*it);
    children_.erase(it);
    rebuildChildView();
    owned->parent_ = nullptr;
    moved();
    return owned;
}

void GameObject::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
    if (it == list.end()) return;
    auto self = std::move(*it);
    list.erase(it);
    // The index counts positions after the object is taken out: moving A to 1 in A, B, C gives B,
    // A, C, and an index of 5 is clamped to 2, the end.
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, std::move(self));
    parent_->rebuildChildView();
    moved();
}

// Strict: an object is not its own child, which is why setParent tests target == this separately.
bool GameObject::isChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

std::string GameObject::path() const { return parent() ? parent()->path() + "/" + name : name; }

void GameObject::setParent(GameObject* newParent, bool keepWorld) {
    // The top level is the hidden root's children.
    GameObject* target = newParent ? newParent : (parent_ && engine_ ? &engine_->tree().root() : nullptr);
    // Moving an object below itself would make the tree own itself in a loop, so that is refused,
    // as is a detached object or an unchanged parent.
    if (!target || !parent_ || target == parent_ || target == this || target->isChildOf(this)) return;
    // World values are read before the move, since afterwards they would be computed through the
    // new parent.
    Vec3 wpos = position();
    float wrot = rotation();
    Vec3 wscale = lossyScale();
    bool wasActive = activeInHierarchy();
    target->adoptChild(parent_->releaseChild(*this));
    if (keepWorld) {
        setPosition(wpos);
        setRotation(wrot);
        Vec3 ps = parent() ? parent()->lossyScale() : Vec3{1, 1, 1};
        // Turns the world scale into a local one: 6 under a parent scale of 2 becomes 3. A parent
        // scale of about zero leaves the value undivided.
        auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        setLocalScale({div(wscale.x, ps.x), div(wscale.y, ps.y), div(wscale.z, ps.z)});
    }
    // Comes last, so that the steps it triggers see the final parent and placement.
    hierarchyActivityChanged(wasActive);
}

// Follows names separated by slashes, skipping empty segments. It takes the first live match at
// each level and does not go back: for "a/b" a second child named a is not tried if the first has
// no b. An empty path gives null.
GameObject* GameObject::find(std::string_view p) const {
    const GameObject* cur = this;
    while (!p.empty()) {
        size_t slash = p.find('/');
        std::string_view seg = p.substr(0, slash);
        p = slash == std::string_view::npos ? std::string_view{} : p.substr(slash + 1);
        if (seg.empty()) continue;
        const GameObject* next = nullptr;
        for (auto* c : cur->childView_)
            if (!c->destroyed_ && c->name == seg) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return cur == this ? nullptr : const_cast<GameObject*>(cur);
}

// ---- placement ----

Rect GameObject::parentLocalRect() const {
    GameObject* p = parent();
    if (!p) return engine_ ? engine_->screen().safe : ScreenLayout{}.safe;  // the top level: the safe area
    // A parent without a rectangle counts as one of zero size at its origin, so the anchors add
    // nothing.
    if (!p->hasRect_) return {};
    return p->localRect();
}

// The anchor span's share of the parent plus sizeDelta: anchors 0.25 to 0.75 in a width of 400
// with a sizeDelta of -20 give 200 - 20 = 180. With equal anchors the size is just sizeDelta.
Vec2 GameObject::rectSize() const {
    Rect pr = parentLocalRect();
    return {(rect_.anchorMax.x - rect_.anchorMin.x) * pr.w + rect_.sizeDelta.x,
            (rect_.anchorMax.y - rect_.anchorMin.y) * pr.h + rect_.sizeDelta.y};
}

Rect GameObject::localRect() const {
    if (!hasRect_) return {};
    Vec2 s = rectSize();
    // The pivot is the local origin, so a width of 180 with pivot 0.5 runs from -90 to 90.
    return {-rect_.pivot.x * s.x, -rect_.pivot.y * s.y, s.x, s.y};
}

Vec3 GameObject::localPosition() const {
    if (!hasRect_) return position_;
    Rect pr = parentLocalRect();
    // The reference point lies between the anchors at the pivot's fraction. Anchors 0.25 and 0.75
    // with pivot 0.5 give 0.5; in a parent from -200 with width 400, an anchored x of 10 then
    // lands at 10.
    Vec2 anchorRef = {rect_.anchorMin.x + (rect_.anchorMax.x - rect_.anchorMin.x) * rect_.pivot.x,
                      rect_.anchorMin.y + (rect_.anchorMax.y - rect_.anchorMin.y) * rect_.pivot.y};
    return {pr.x + anchorRef.x * pr.w + rect_.anchoredPosition.x, pr.y + anchorRef.y * pr.h + rect_.anchoredPosition.y,
            position_.z};
}

void GameObject::setLocalPosition(Vec3 p) {
    if (!hasRect_) {
        if (p != position_) position_ = p, moved();
        return;
    }
    Vec3 cur = localPosition();
    // With a rectangle, x and y are derived from the anchors, so the wanted shift is added to the
    // anchored position. Only z is stored directly.
    setAnchoredPosition(rect_.anchoredPosition + Vec2{p.x - cur.x, p.y - cur.y});
    if (p.z != position_.z) position_.z = p.z, moved();
}

Vec3 GameObject::position() const {
    Vec3 lp = localPosition();
    GameObject* p = parent();
    if (!p) return lp;
    Vec2 w = worldAffine(p).apply({lp.x, lp.y});
    // Depth simply adds up along the parents, untouched by their scale or rotation.
    return {w.x, w.y, p->position().z + lp.z};
}

void GameObject::setPosition(Vec3 world) {
    GameObject* p = parent();
    if (!p) {
        setLocalPosition(world);
        return;
    }
    Vec2 l = worldAffine(p).inverse().apply({world.x, world.y});
    setLocalPosition({l.x, l.y, world.z - p->position().z});
}

// Angles are summed without wrapping: 270 below a parent at 180 reads as 450.
float GameObject::rotation() const { return parent() ? parent()->rotation() + rotation_ : rotation_; }
void GameObject::setRotation(float worldDegrees) {
    setLocalRotation(parent() ? worldDegrees - parent()->rotation() : worldDegrees);
}

// Multiplies scales axis by axis and ignores rotation between the levels.
Vec3 GameObject::lossyScale() const {
    Vec3 p = parent() ? parent()->lossyScale() : Vec3{1, 1, 1};
    return {p.x * scale_.x, p.y * scale_.y, p.z * scale_.z};
}

Vec2 GameObject::localToWorld(Vec2 p) const { return worldAffine(this).apply(p); }
Vec2 GameObject::worldToLocal(Vec2 p) const { return worldAffine(this).inverse().apply(p); }

// Turns both the offset from the centre and the object's own angle. Around (1, 1) by 90 degrees,
// an object at (3, 1) moves to (1, 3).
void GameObject::rotateAround(Vec2 c, float degrees) {
    Vec3 p = position();
    float r = degrees * kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    Vec2 d{p.x - c.x, p.y - c.y};
    setPosition({c.x + cs * d.x - sn * d.y, c.y + sn * d.x + cs * d.y, p.z});
    setLocalRotation(rotation_ + degrees);
}

// Distance of the lower left corner from the lower left anchor: an anchored x of 10, sizeDelta 40
// and pivot 0.5 give -10, and offsetMax gives 30.
Vec2 GameObject::offsetMin() const { return rect_.anchoredPosition - rect_.sizeDelta * rect_.pivot; }
Vec2 GameObject::offsetMax() const {
    return rect_.anchoredPosition + rect_.sizeDelta * Vec2{1 - rect_.pivot.x, 1 - rect_.pivot.y};
}
void GameObject::setOffsetMin(Vec2 v) {
    // Taken before the size changes, as offsetMin reads it. Moving the edge from -10 to 0 shrinks
    // sizeDelta from 40 to 30 and shifts the anchored x from 10 to 15, so the opposite edge stays
    // at 30.
    Vec2 off = v - offsetMin();
    setSizeDelta(rect_.sizeDelta - off);
    setAnchoredPosition(rect_.anchoredPosition + off * Vec2{1 - rect_.pivot.x, 1 - rect_.pivot.y});
}
void GameObject::setOffsetMax(Vec2 v) {
    Vec2 off = v - offsetMax();
    // Grows the opposite way: raising the edge from 30 to 50 makes sizeDelta 60 and the anchored x
    // 20, and the lower edge stays at -10.
    setSizeDelta(rect_.sizeDelta + off);
    setAnchoredPosition(rect_.anchoredPosition + off * rect_.pivot);
}

Rect GameObject::worldRect() const {
    Rect lr = hasRect_ ? localRect() : Rect{};
    Affine m = worldAffine(this);
    // All four corners are needed because rotation or a negative scale can make any of them the
    // extreme. The result is the upright box around them; without a rectangle it is a point of
    // zero size.
    Vec2 pts[4] = {m.apply({lr.x, lr.y}), m.apply({lr.x + lr.w, lr.y}), m.apply({lr.x, lr.y + lr.h}),
                   m.apply({lr.x + lr.w, lr.y + lr.h})};
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (auto& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// ---- components ----

Component* GameObject::addComponent(const TypeInfo& type) {
    if (!type.create) return nullptr;
    auto c = type.create();
    // Owner and type are set before the wake below, because Awake and OnEnable may run before this
    // method returns and the lifecycle reads both.
    c->object_ = this;
    c->type_ = &type;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    moved();
    if (engine_) engine_->lifecycle().wake(*raw);
    return raw;
}

Component* GameObject::getComponent(const TypeInfo& type) const {
    for (auto& c : components_)
        if (c->type_ && c->type_->isA(type)) return c.get();
    return nullptr;
}

// Appends to out without clearing it, parents before children, with hidden objects included;
// disableTree relies on this to reach the whole tree.
void GameObject::collectSubtree(std::vector<GameObject*>& out) {
    out.push_back(this);
    for (auto* c : childView_) c->collectSubtree(out);
}

}  // namespace zw
