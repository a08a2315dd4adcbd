#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace engine {

class World;

// Where an element stays on a canvas larger than the 1080 x 1920 its scene was laid out on, for
// an element whose parent covers the canvas: a top bar keeps to the top of the safe area, the
// bottom controls to its bottom, a list or the felt between them takes the extra height, and a
// background or a pop-up's dim covers the whole canvas. Applied in the element's transform and
// size, so what is drawn and what a touch finds stay the same.
enum class Anchor : unsigned char {
    None,    // stays where it was laid out, from the centre
    Top,     // moves with the safe area's top edge
    Bottom,  // moves with the safe area's bottom edge
    Middle,  // grows with the safe area's height, centred in it
    Cover,   // grows to the whole canvas (its size is the canvas's)
};

// 2-D affine transform of the canvas: x' = a*x + b*y + tx, y' = c*x + d*y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector3 Apply(const Vector3& p) const {
        return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty, p.z};
    }
    Affine Then(const Affine& inner) const;  // this ∘ inner
    // The point that Apply maps to p (p itself when the transform is degenerate).
    Vector3 InverseApply(const Vector3& p) const;
};

// A node of the scene tree. Children keep creation order; components keep attach order.
class Element : public Object {
  public:
    explicit Element(std::string name) : name(std::move(name)) {}
    ~Element() override;

    std::string name;
    Vector3 localPosition;
    Vector3 localScale = Vector3::One();
    Vector3 localRotation;   // degrees
    Vector2 size{100, 100};  // canvas units

    // Sets where the element stays on a larger canvas (its size now is the laid-out one);
    // wide: it also grows with the canvas's extra width (a bar across the screen).
    void SetAnchor(Anchor anchor, bool wide = false);
    Anchor anchor() const { return anchor_; }
    // The size the scene laid the element out at, before its anchor grew it (a size its anchor
    // does not grow is what it is now).
    Vector2 laidOutSize() const {
        const bool tall = anchor_ == Anchor::Middle || anchor_ == Anchor::Cover;
        return {wide_ ? laidOut_.x : size.x, tall ? laidOut_.y : size.y};
    }
    // The move its anchor gives it on the world's canvas, in its parent's units.
    Vector2 AnchorShift() const;

    bool activeSelf() const { return active_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool on);

    Element* parent() const { return parent_; }
    World* world() const { return world_; }
    size_t ChildCount() const { return children_.size(); }
    Element* Child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    const std::vector<std::unique_ptr<Element>>& children() const { return children_; }
    int SiblingIndex() const;
    void SetAsLastSibling();
    void SetSiblingIndex(int index);

    // Path of child names joined by "/", relative to this element.
    Element* Find(std::string_view path) const;
    // Path from the root, names joined by "/".
    std::string Path() const;

    Element& CreateChild(std::string childName);
    // Moves this element under newParent (nullptr: a root of its world). With
    // keepWorldPosition the element stays where it is on the canvas.
    void SetParent(Element* newParent, bool keepWorldPosition);

    // Local-to-canvas transform (position, z rotation and scale of every ancestor).
    Affine WorldTransform() const;
    Vector3 WorldPosition() const;
    Vector3 WorldScale() const;

    bool survives() const;  // the root of this element survives scene loads
    bool IsDestroyed() const { return pendingDestroy_; }
    bool live() const { return live_; }  // in a running world: hooks fire

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>()) return t;
        return nullptr;
    }

    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_)
            ch->GetComponentsInChildren(out);
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class World;
    void Attach(std::unique_ptr<Component> c);
    void WakeTree();  // makes this subtree live, running Awake/OnEnable where active
    void EnableTree(bool parentActive);
    void DisableTree();
    void SetWorldRecursive(World* w);
    // Sizes this subtree's anchored elements for the world's canvas.
    void ApplyAnchors();
    // What the walks visit: taken before any hook runs, checked before each.
    std::vector<Ref<Component>> ComponentsView() const;
    std::vector<Ref<Element>> ChildrenView() const;

    World* world_ = nullptr;
    Element* parent_ = nullptr;
    std::vector<std::unique_ptr<Element>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool live_ = false;  // part of a running world: hooks fire
    bool pendingDestroy_ = false;
    bool ending_ = false;    // its destroy hooks have begun: it is going
    bool survives_ = false;  // meaningful on roots
    bool onTop_ = false;     // a root kept after the others
    Anchor anchor_ = Anchor::None;
    bool wide_ = false;
    Vector2 laidOut_;
};

}  // namespace engine
