// Scene objects, transforms and the component base: the lifecycle rules live in the runtime,
// these functions report changes to it.
#include <algorithm>
#include <cassert>

#include "engine/runtime.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace straddle {

// ---- Transform ----

void Transform::changed() {
    // The counter moves on every change, and the walk covers the whole subtree because each
    // child's world values are built from its parent's.
    ++changes_;
    worldDirty_ = true;
    for (auto* child : owner_.children_) child->transform_.changed();
}

// World values are rebuilt only when read after a change. The recursion brings the parents up to
// date first, and a clean transform returns at once.
void Transform::updateWorld() const {
    if (!worldDirty_) return;
    if (const GameObject* p = owner_.parent_) {
        const Transform& pt = p->transform_;
        pt.updateWorld();
        // Normalizing at each level keeps rounding errors from growing down a deep hierarchy.
        worldRotation_ = (pt.worldRotation_ * localRotation_).normalized();
        // Scales combine without regard to rotation, so the shear of a turned child under an
        // unevenly scaled parent is not represented.
        worldScale_ = straddle::scale(pt.worldScale_, localScale_);
        // The offset is scaled, then turned, then moved: under an unrotated parent at x = 10 with
        // scale 2, a local x of 3 lands at 10 + 2 * 3 = 16.
        worldPosition_ = pt.worldPosition_ + pt.worldRotation_ * straddle::scale(pt.worldScale_, localPosition_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldDirty_ = false;
}

void Transform::setLocalPosition(Vec3 p) { localPosition_ = p; changed(); }
void Transform::setLocalRotation(Quat r) { localRotation_ = r.normalized(); changed(); }
void Transform::setLocalScale(Vec3 s) { localScale_ = s; changed(); }

Vec3 Transform::position() const {
    updateWorld();
    return worldPosition_;
}

Quat Transform::rotation() const {
    updateWorld();
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    updateWorld();
    return worldScale_;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    updateWorld();
    return worldPosition_ + worldRotation_ * straddle::scale(worldScale_, local);
}

// Undoes transformPoint in reverse order: move, turn back, divide by scale. With position 10 and
// scale 2, world x = 16 gives (16 - 10) / 2 = 3. The conjugate serves as the inverse because
// rotations are kept at unit length. An axis with almost no scale gives 0 instead of an infinite
// value.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 s = lossyScale();
    Vec3 v = rotation().conjugate() * (world - position());
    auto div = [](float a, float b) { return std::abs(b) > 1e-9f ? a / b : 0.0f; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

void Transform::setPosition(Vec3 world) {
    const GameObject* p = owner_.parent_;
    setLocalPosition(p ? p->transform_.inverseTransformPoint(world) : world);
}

// World rotation is parent * local, so the parent's inverse goes on the left to recover the local
// part.
void Transform::setRotation(Quat world) {
    const GameObject* p = owner_.parent_;
    setLocalRotation(p ? p->transform_.rotation().conjugate() * world : world);
}

// The delta is turned but not scaled, so its length counts in world units whatever the object's
// scale.
void Transform::translateLocal(Vec3 delta) { translateWorld(rotation() * delta); }

void Transform::translateWorld(Vec3 delta) { setPosition(position() + delta); }

// Multiplying on the right turns about the object's own axes; rotateWorld multiplies on the left
// to turn about a world axis.
void Transform::rotateLocal(Vec3 degrees) { setLocalRotation(localRotation_ * Quat::euler(degrees)); }

void Transform::rotateWorld(Vec3 axis, float degrees) {
    setRotation(Quat::angleAxis(degrees, axis) * rotation());
}

void Transform::lookAt(Vec3 worldPoint, Vec3 up) {
    Vec3 dir = worldPoint - position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (dir.length() < 1e-6f) return;
    setRotation(Quat::lookRotation(dir, up));
}

// ---- GameObject ----

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

GameObject::~GameObject() {
    // Components go first, while the object they point at still exists.
    while (!components_.empty()) components_.pop_back();
}

// Reads the parent's result, so it must run from the changed object downwards, with the ancestors
// already up to date.
void GameObject::refreshActivity() {
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    for (auto* child : children_) child->refreshActivity();
}

// Counts on every ancestor too, so a change anywhere in a tree shows in the root's counter.
void GameObject::makeupChanged() {
    for (GameObject* o = this; o; o = o->parent_) ++o->makeupChanges_;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    bool before = activeInHierarchy_;
    activeSelf_ = active;
    refreshActivity();
    makeupChanged();
    bool after = activeInHierarchy_;
    // The runtime hears only of a change in effect: switching on a child of a hidden parent alters
    // its own flag but leaves it hidden.
    if (before != after)
        if (Runtime* rt = Runtime::current()) rt->activationChanged(*this, after);
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    for (GameObject* p = parent; p; p = p->parent_)
        assert(p != this && "an object cannot become its own descendant");
    // Read before the parent changes, while the world values still follow from the old one.
    Vec3 pos = transform_.position();
    Quat rot = transform_.rotation();
    if (parent_) {
        // The old ancestors must be told while parent_ still leads to them; the second
        // makeupChanged below reaches the new ones.
        parent_->makeupChanged();
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    makeupChanged();
    refreshActivity();
    // Only position and rotation are kept; the local scale stays, so the world scale may change.
    // In the other branch the local values stay and the cached world values must be dropped.
    if (keepWorld) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
    } else {
        transform_.changed();
    }
}

// Searches depth first and leaves out the object itself: a match deep under the first child wins
// over a direct second child.
GameObject* GameObject::findChild(std::string_view name) const {
    for (auto* child : children_) {
        if (child->name_ == name) return child;
        if (auto* found = child->findChild(name)) return found;
    }
    return nullptr;
}

Component* GameObject::getComponent(std::string_view typeName) const {
    for (auto& c : components_)
        if (c->typeName() == typeName) return c.get();
    return nullptr;
}

// The object takes ownership. The returned pointer stays good when the vector grows, since only
// the unique_ptrs move.
Component* GameObject::attach(std::unique_ptr<Component> component, const TypeInfo* type) {
    component->bind(this, type);
    components_.push_back(std::move(component));
    makeupChanged();
    return components_.back().get();
}

Component* GameObject::addComponent(std::string_view typeName) {
    const TypeInfo* type = Registry::get().find(typeName);
    if (!type) return nullptr;
    Component* c = attach(type->create(), type);
    // Added at run time to a live object: it joins the frame loop and wakes at once.
    Runtime* rt = Runtime::current();
    GameObject* root = this;
    while (root->parent_) root = root->parent_;
    // Objects outside the running scene and not under a persistent root only get the component
    // attached; nothing is woken here.
    if (rt && ((scene_ && scene_ == rt->scene()) || root->persistent_)) {
        rt->componentAttached(*c);
        if (activeInHierarchy()) rt->wake(*this);
    }
    return c;
}

void GameObject::keepAcrossScenes() {
    // Persistence belongs to whole trees, so the root carries the flag, and a second call from
    // anywhere in the tree does nothing.
    GameObject* root = this;
    while (root->parent_) root = root->parent_;
    if (root->persistent_) return;
    root->persistent_ = true;
    if (Runtime* rt = Runtime::current()) rt->makePersistent(*root);
}

// ---- Component ----

Component::~Component() {
    if (Runtime* rt = Runtime::current()) rt->scheduler().stopSequences(*this);
}

Transform& Component::transform() const { return object_->transform(); }

std::string_view Component::typeName() const { return type_ ? std::string_view(type_->name) : "?"; }

// Changes the flag without telling the runtime, unlike setEnabled. A component not yet bound has
// no object to count the change on.
void Component::setEnabledSilently(bool enabled) {
    enabled_ = enabled;
    if (object_) object_->makeupChanged();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (object_) object_->makeupChanged();
    if (Runtime* rt = Runtime::current()) rt->componentEnabledChanged(*this);
}

void Component::startSequence(std::string_view name, Sequence sequence) {
    Runtime* rt = Runtime::current();
    if (!rt) return;
    // A hidden object gets a reported failure and the sequence is dropped, not kept for later.
    if (!object_->activeInHierarchy()) {
        rt->reportFailure(*this, "startSequence",
                          (std::string("cannot start ") + std::string(name) + " on a hidden object").c_str());
        return;
    }
    rt->scheduler().start(*this, name, std::move(sequence));
}

void Component::stopAllSequences() {
    if (Runtime* rt = Runtime::current()) rt->scheduler().stopSequences(*this);
}

void Component::invokeLater(std::string_view operation, double seconds) {
    if (Runtime* rt = Runtime::current()) rt->scheduler().callLater(*this, operation, seconds);
}

}  // namespace straddle
