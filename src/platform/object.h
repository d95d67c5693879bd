#pragma once
// Scene objects: a name, a tag, an active flag, a transform in a hierarchy, and components.
// Objects belong to their scene and live until it unloads (or, when kept across scenes, until
// the process ends); pointers to them stay valid for that long.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace straddle {

class Component;
class GameObject;
struct TypeInfo;

/// Position, rotation and scale relative to the parent; world values are derived on demand.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat r);
    void setLocalScale(Vec3 s);
    /// Local Euler angles in degrees (see Quat::euler).
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    /// World scale, ignoring any shear from rotated parents.
    Vec3 lossyScale() const;
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }

    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }

    /// Moves by `delta` expressed in this object's own axes (rotated with it, not scaled).
    void translateLocal(Vec3 delta);
    /// Moves by `delta` in world axes.
    void translateWorld(Vec3 delta);
    /// Turns by Euler angles (degrees) about this object's own axes.
    void rotateLocal(Vec3 degrees);
    /// Turns about a world axis through this object's position.
    void rotateWorld(Vec3 axis, float degrees);
    /// Turns so that forward points at `worldPoint`, keeping world up as up.
    void lookAt(Vec3 worldPoint, Vec3 up = {0, 1, 0});

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    /// Counts every change of this transform; physics uses it to notice moves made by code.
    unsigned changeCount() const { return changes_; }

    /// Marks this transform and its subtree as changed (used after re-parenting).
    void changed();

private:
    /// Brings the cached world values up to date (parents first).
    void updateWorld() const;

    GameObject& owner_;
    mutable bool worldDirty_ = true;
    mutable Vec3 worldPosition_{};
    mutable Quat worldRotation_{};
    mutable Vec3 worldScale_{1, 1, 1};
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    unsigned changes_ = 0;
};

class GameObject {
public:
    GameObject(std::string name, class Scene* scene);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    /// The scene-file id this object was loaded under ("" for objects made at run time).
    const std::string& id() const { return id_; }

    /// This object's own flag.
    bool activeSelf() const { return activeSelf_; }
    /// True when this object and every ancestor are active (kept up to date, not walked).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Shows (true) or hides (false) the object and, through it, its subtree.
    void setActive(bool active);
    void show() { setActive(true); }
    void hide() { setActive(false); }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    /// Re-parents, keeping the world position and rotation when `keepWorld` is set.
    void setParent(GameObject* parent, bool keepWorld = true);
    /// First child (at any depth below) with this name, active or not; null if none.
    GameObject* findChild(std::string_view name) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// First component of type T on this object, enabled or not; null if none.
    template <class T> T* getComponent() const;
    /// First component of type T on this object or any descendant (inactive ones included).
    template <class T> T* getComponentInChildren() const;
    template <class T> std::vector<T*> getComponentsInChildren() const;
    /// First component whose registered type name is `typeName`; null if none.
    Component* getComponent(std::string_view typeName) const;
    /// Adds a component of a registered type; returns null for an unknown name.
    Component* addComponent(std::string_view typeName);
    template <class T> T* addComponent();

    /// Keeps this object (a root) and its subtree alive across scene loads.
    void keepAcrossScenes();
    bool keptAcrossScenes() const { return persistent_; }

    Scene* scene() const { return scene_; }

    /// Counts changes to the make-up of this object's subtree: objects below it shown, hidden,
    /// attached or detached, components added, enabled or disabled. Lets code that collects
    /// components from a subtree keep the list until the count moves.
    unsigned makeupChanges() const { return makeupChanges_; }
    /// Moves the count of this object and every ancestor.
    void makeupChanged();

    // Engine-side use.
    void setId(std::string id) { id_ = std::move(id); }
    Component* attach(std::unique_ptr<Component> component, const TypeInfo* type);
    void setActiveSilently(bool active) { activeSelf_ = active; refreshActivity(); makeupChanged(); }
    void setScene(Scene* scene) { scene_ = scene; }

private:
    friend class Transform;
    template <class T> void collectInChildren(std::vector<T*>& out) const;
    /// Recomputes the cached hierarchy flag of this subtree after its own flag or parent changed.
    void refreshActivity();

    std::string name_;
    std::string tag_ = "Untagged";
    std::string id_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool persistent_ = false;
    unsigned makeupChanges_ = 0;
    Transform transform_{*this};
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
};

}  // namespace straddle

#include "platform/component.h"

namespace straddle {

inline bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

template <class T> T* GameObject::getComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> T* GameObject::getComponentInChildren() const {
    if (auto* t = getComponent<T>()) return t;
    for (auto* child : children_)
        if (auto* t = child->getComponentInChildren<T>()) return t;
    return nullptr;
}

template <class T> void GameObject::collectInChildren(std::vector<T*>& out) const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* child : children_) child->collectInChildren(out);
}

template <class T> std::vector<T*> GameObject::getComponentsInChildren() const {
    std::vector<T*> out;
    collectInChildren(out);
    return out;
}

template <class T> T* GameObject::addComponent() {
    return static_cast<T*>(addComponent(T::kTypeName));
}

/// The first T on an object, for a behaviour that asks every frame (a type check per component
/// each time otherwise). Remembered once found: components are never removed and a new one joins
/// after the others, so the first T stays the first. While there is none, asked again each call.
template <class T> class FirstComponent {
public:
    T* of(const GameObject* object) {
        if (object != object_ || !found_) {
            object_ = object;
            found_ = object ? object->getComponent<T>() : nullptr;
        }
        return found_;
    }

private:
    const GameObject* object_ = nullptr;
    T* found_ = nullptr;
};

/// The component T on the object a field names, or a SceneError naming the field and the type.
template <class T> T& needComponent(GameObject* object, const char* field) {
    GameObject& o = need(object, field);
    std::string what = std::string(T::kTypeName) + " on " + field;
    return need(o.getComponent<T>(), what.c_str());
}

}  // namespace straddle
