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
    Affine operator*(const Affine& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
                a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }
    Affine inverse() const {
        float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ib * ty), -(ic * tx + id * ty)};
    }
};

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
    if (life_) life_->object = nullptr;
    // Components go before children so that OnDestroy may still look at them.
    components_.clear();
    children_.clear();
}

const std::shared_ptr<ObjectLife>& GameObject::life() const {
    if (!life_) life_ = std::make_shared<ObjectLife>(ObjectLife{const_cast<GameObject*>(this)});
    return life_;
}

ObjectHandle::ObjectHandle(GameObject* o) {
    if (o) life_ = o->life();
}

GameObject* ObjectHandle::get() const {
    GameObject* o = life_ ? life_->object : nullptr;
    return o && !o->destroyed() ? o : nullptr;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return !destroyed_;
}

void GameObject::setActive(bool on) {
    if (active_ == on) return;
    bool was = activeInHierarchy();
    active_ = on;
    bool now = activeInHierarchy();
    if (!engine_ || was == now) return;
    if (now) engine_->onObjectActivated(*this);
    else engine_->onObjectDeactivated(*this);
}

GameObject* GameObject::child(int i) const {
    return i >= 0 && i < int(childView_.size()) ? childView_[size_t(i)] : nullptr;
}

int GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->childView_ : (engine_ ? engine_->roots() : childView_);
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : int(it - list.begin());
}

void GameObject::rebuildChildView() {
    childView_.clear();
    for (auto& c : children_) childView_.push_back(c.get());
}

void GameObject::setSiblingIndex(int index) {
    if (!parent_) {
        if (engine_) engine_->setRootIndex(this, index);
        return;
    }
    auto& list = parent_->children_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
    if (it == list.end()) return;
    auto self = std::move(*it);
    list.erase(it);
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, std::move(self));
    parent_->rebuildChildView();
}

bool GameObject::isChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name : name;
}

void GameObject::setParent(GameObject* newParent, bool keepWorld) {
    if (newParent == parent_ || newParent == this || (newParent && newParent->isChildOf(this))) return;
    Vec3 wpos = position();
    float wrot = rotation();
    Vec3 wscale = lossyScale();
    bool wasActive = activeInHierarchy();

    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& list = parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
        self = std::move(*it);
        list.erase(it);
        parent_->rebuildChildView();
        parent_ = nullptr;
    } else if (engine_) {
        self = engine_->detach(this);
    }
    if (!self) return;
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
        newParent->rebuildChildView();
    } else if (engine_) {
        engine_->adoptRoot(std::move(self));
    }
    if (keepWorld) {
        setPosition(wpos);
        setRotation(wrot);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        scale_ = {div(wscale.x, ps.x), div(wscale.y, ps.y), div(wscale.z, ps.z)};
    }
    bool now = activeInHierarchy();
    if (engine_ && wasActive != now) {
        if (now) engine_->onObjectActivated(*this);
        else engine_->onObjectDeactivated(*this);
    }
}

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
    if (!parent_) return {0, 0, float(kReferenceWidth), float(kReferenceHeight)};
    if (!parent_->hasRect_) return {};
    return parent_->localRect();
}

Vec2 GameObject::rectSize() const {
    Rect pr = parentLocalRect();
    return {(rect_.anchorMax.x - rect_.anchorMin.x) * pr.w + rect_.sizeDelta.x,
            (rect_.anchorMax.y - rect_.anchorMin.y) * pr.h + rect_.sizeDelta.y};
}

Rect GameObject::localRect() const {
    if (!hasRect_) return {};
    Vec2 s = rectSize();
    return {-rect_.pivot.x * s.x, -rect_.pivot.y * s.y, s.x, s.y};
}

Vec3 GameObject::localPosition() const {
    if (!hasRect_) return position_;
    Rect pr = parentLocalRect();
    Vec2 anchorRef = {rect_.anchorMin.x + (rect_.anchorMax.x - rect_.anchorMin.x) * rect_.pivot.x,
                 rect_.anchorMin.y + (rect_.anchorMax.y - rect_.anchorMin.y) * rect_.pivot.y};
    return {pr.x + anchorRef.x * pr.w + rect_.anchoredPosition.x, pr.y + anchorRef.y * pr.h + rect_.anchoredPosition.y,
            position_.z};
}

void GameObject::setLocalPosition(Vec3 p) {
    if (!hasRect_) {
        position_ = p;
        return;
    }
    Vec3 cur = localPosition();
    rect_.anchoredPosition = rect_.anchoredPosition + Vec2{p.x - cur.x, p.y - cur.y};
    position_.z = p.z;
}

Vec3 GameObject::position() const {
    Vec3 lp = localPosition();
    if (!parent_) return lp;
    Vec2 w = worldAffine(parent_).apply({lp.x, lp.y});
    return {w.x, w.y, parent_->position().z + lp.z};
}

void GameObject::setPosition(Vec3 world) {
    if (!parent_) {
        setLocalPosition(world);
        return;
    }
    Vec2 l = worldAffine(parent_).inverse().apply({world.x, world.y});
    setLocalPosition({l.x, l.y, world.z - parent_->position().z});
}

float GameObject::rotation() const { return parent_ ? parent_->rotation() + rotation_ : rotation_; }
void GameObject::setRotation(float worldDegrees) {
    rotation_ = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
}

Vec3 GameObject::lossyScale() const {
    Vec3 p = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    return {p.x * scale_.x, p.y * scale_.y, p.z * scale_.z};
}

Vec2 GameObject::localToWorld(Vec2 p) const { return worldAffine(this).apply(p); }
Vec2 GameObject::worldToLocal(Vec2 p) const { return worldAffine(this).inverse().apply(p); }

void GameObject::rotateAround(Vec2 c, float degrees) {
    Vec3 p = position();
    float r = degrees * kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    Vec2 d{p.x - c.x, p.y - c.y};
    setPosition({c.x + cs * d.x - sn * d.y, c.y + sn * d.x + cs * d.y, p.z});
    rotation_ += degrees;
}

Vec2 GameObject::offsetMin() const { return rect_.anchoredPosition - rect_.sizeDelta * rect_.pivot; }
Vec2 GameObject::offsetMax() const {
    return rect_.anchoredPosition + rect_.sizeDelta * Vec2{1 - rect_.pivot.x, 1 - rect_.pivot.y};
}
void GameObject::setOffsetMin(Vec2 v) {
    Vec2 off = v - offsetMin();
    rect_.sizeDelta = rect_.sizeDelta - off;
    rect_.anchoredPosition = rect_.anchoredPosition + off * Vec2{1 - rect_.pivot.x, 1 - rect_.pivot.y};
}
void GameObject::setOffsetMax(Vec2 v) {
    Vec2 off = v - offsetMax();
    rect_.sizeDelta = rect_.sizeDelta + off;
    rect_.anchoredPosition = rect_.anchoredPosition + off * rect_.pivot;
}

Rect GameObject::worldRect() const {
    Rect lr = hasRect_ ? localRect() : Rect{};
    Affine m = worldAffine(this);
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
    c->object_ = this;
    c->type_ = &type;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (engine_) engine_->registerComponent(*raw);
    return raw;
}

Component* GameObject::getComponent(const TypeInfo& type) const {
    for (auto& c : components_)
        if (c->type_ && c->type_->isA(type)) return c.get();
    return nullptr;
}

void GameObject::collectSubtree(std::vector<GameObject*>& out) {
    out.push_back(this);
    for (auto* c : childView_) c->collectSubtree(out);
}

}  // namespace zw
