/*
 * Keeps a tree of elements in which a parent owns its children and an element its components, and
 * runs the component hooks as parts of the tree turn active or inactive. Two flags steer the
 * hooks: live_ says the tree is running, active_ is the element's own switch, and an element
 * counts as active only if its ancestors are too. Placement is worked out on demand from local
 * values, with an anchor shift added for canvases larger than the laid-out one. Moving an element
 * between parents ties these together: ownership first, then hooks, then placement.
 */
#include "platform/engine/element.h"

#include <cmath>
#include <numbers>

#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/world.h"

namespace engine {

// Composes two transforms so that `in` applies first and this one second, which is why a parent
// calls it with the child's transform. With a scale of 2 and tx 10 here, a child at tx 3 lands at
// 2 * 3 + 10 = 16.
Affine Affine::Then(const Affine& in) const {
    return {a * in.a + b * in.c, a * in.b + b * in.d,        c * in.a + d * in.c,
            c * in.b + d * in.d, a * in.tx + b * in.ty + tx, c * in.tx + d * in.ty + ty};
}

Vector3 Affine::InverseApply(const Vector3& p) const {
    const float det = a * d - b * c;
    // A zero determinant, as from a scale of 0, has no inverse, so the point comes back unchanged
    // instead of being divided by zero.
    if (det == 0) return p;
    const float dx = p.x - tx, dy = p.y - ty;
    return {(d * dx - b * dy) / det, (-c * dx + a * dy) / det, p.z};
}

Element::~Element() {
    // Children go first so that no component outlives the element it sits on.
    children_.clear();
    components_.clear();
}

bool Element::ActiveInHierarchy() const {
    for (const Element* e = this; e; e = e->parent_)
        if (!e->active_) return false;
    return true;
}

void Element::SetActive(bool on) {
    if (on == active_) return;
    // The state is taken before and after the switch because only a change in the whole chain
    // counts: under an inactive parent both are false and no hook runs.
    const bool wasActive = ActiveInHierarchy();
    active_ = on;
    if (!live_) return;
    const bool nowActive = ActiveInHierarchy();
    if (!wasActive && nowActive)
        EnableTree(true);
    else if (wasActive && !nowActive)
        DisableTree();
}

namespace {
template <class T>
std::vector<Ref<T>> RefsTo(const std::vector<std::unique_ptr<T>>& owned) {
    std::vector<Ref<T>> view;
    view.reserve(owned.size());
    for (auto& p : owned)
        view.emplace_back(p.get());
    return view;
}
}  // namespace

std::vector<Ref<Component>> Element::ComponentsView() const {
    return RefsTo(components_);
}

std::vector<Ref<Element>> Element::ChildrenView() const {
    return RefsTo(children_);
}

// Hooks may add, move or destroy elements and components: the walks go over views taken
// before the hooks run, and check before each hook that what they hold is still in place.
void Element::EnableTree(bool parentActive) {
    if (!parentActive || !active_) return;
    for (auto& ref : ComponentsView()) {
        // A hook may have switched this element off again, or ended its tree.
        if (!live_ || !ActiveInHierarchy()) return;
        Component* c = ref.get();
        if (!c || c->element_ != this || c->destroyed_) continue;
        // awoken_ is never cleared here, so Awake runs once however often the element is switched.
        // Both flags are set before their hook, so that a hook that re-enters this walk does not
        // run it a second time.
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (c->enabled_ && !c->enableCalled_ && !c->destroyed_ && live_ && ActiveInHierarchy()) {
            c->enableCalled_ = true;
            c->OnEnable();
        }
    }
    for (auto& ref : ChildrenView()) {
        Element* ch = ref.get();
        if (ch && ch->parent_ == this) ch->EnableTree(live_ && ActiveInHierarchy());
    }
}

void Element::DisableTree() {
    for (auto& ref : ComponentsView()) {
        // A hook that switched this element on again has enabled it: stop here.
        if (ActiveInHierarchy() && live_) return;
        Component* c = ref.get();
        // Only a component whose OnEnable ran gets OnDisable, which keeps the two paired even for
        // one that was disabled by itself.
        if (!c || c->element_ != this || !c->enableCalled_) continue;
        c->enableCalled_ = false;
        c->OnDisable();
    }
    for (auto& ref : ChildrenView()) {
        Element* ch = ref.get();
        // A child that is switched off itself was already inactive before this change, so its
        // subtree is passed over.
        if (ch && ch->parent_ == this && ch->active_) ch->DisableTree();
    }
}

// Marks the whole subtree live before any hook runs, so the caller enables it in a separate step
// afterwards.
void Element::WakeTree() {
    live_ = true;
    for (auto& ch : children_)
        ch->WakeTree();
}

void Element::SetWorldRecursive(World* w) {
    world_ = w;
    for (auto& ch : children_)
        ch->SetWorldRecursive(w);
}

void Element::SetAnchor(Anchor anchor, bool wide) {
    // The scene's own size is kept the first time an anchor is set. Later calls must not take it
    // again, since size may by then include the extra room, which would be added twice.
    if (anchor_ == Anchor::None && !wide_) laidOut_ = size;
    anchor_ = anchor;
    wide_ = wide || anchor == Anchor::Cover;
    ApplyAnchors();
}

void Element::ApplyAnchors() {
    if (anchor_ != Anchor::None || wide_) {
        // Outside a world (a template being built) the canvas is the laid-out one.
        const Vector2 canvas = world_ ? world_->canvasSize() : kCanvasSize;
        const Insets safe = world_ ? world_->safeArea() : Insets{};
        // Sizes start from laidOut_ each time, so repeated calls do not add up. On a canvas 2520
        // high extraH is 600: Cover grows by 600, and Middle by 600 less the top and bottom
        // insets.
        const float extraW = canvas.x - kCanvasSize.x, extraH = canvas.y - kCanvasSize.y;
        // A top or bottom anchor only moves the element: its size stays the scene's.
        if (wide_) size.x = laidOut_.x + extraW;
        if (anchor_ == Anchor::Cover) size.y = laidOut_.y + extraH;
        if (anchor_ == Anchor::Middle) size.y = laidOut_.y + extraH - safe.top - safe.bottom;
    }
    for (auto& ch : children_)
        ch->ApplyAnchors();
}

// The shift is added when a transform is computed and never stored in localPosition. With a canvas
// 2520 high, half is 300: a top inset of 80 moves a Top element up by 220, and a bottom inset of
// 40 moves a Bottom one down by 260. Middle moves by (40 - 80) / 2 = -20, to the centre of the
// safe area.
Vector2 Element::AnchorShift() const {
    if (!world_ || anchor_ == Anchor::None || anchor_ == Anchor::Cover) return {};
    const Insets safe = world_->safeArea();
    const float half = (world_->canvasSize().y - kCanvasSize.y) / 2;
    const float x = (safe.left - safe.right) / 2;
    switch (anchor_) {
        case Anchor::Top:
            return {x, half - safe.top};
        case Anchor::Bottom:
            return {x, safe.bottom - half};
        default:
            return {x, (safe.bottom - safe.top) / 2};
    }
}

int Element::SiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Element::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    const int from = SiblingIndex();
    auto self = std::move(sib[from]);
    sib.erase(sib.begin() + from);
    // Clamped after the removal, so the index counts the siblings without this one.
    // SetAsLastSibling passes the full count, say 3, which becomes 2, the end of the shortened
    // list.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, std::move(self));
}

void Element::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Follows names separated by slashes downwards, one level per part; an empty path gives this
// element. Among children of the same name the first one not waiting to be destroyed is taken,
// with no return to try another if the rest of the path fails. Inactive children are found too.
Element* Element::Find(std::string_view path) const {
    const Element* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Element* next = nullptr;
        for (auto& ch : cur->children_)
            if (ch->name == part && !ch->pendingDestroy_) {
                next = ch.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Element*>(cur);
}

std::string Element::Path() const {
    return parent_ ? parent_->Path() + "/" + name : name;
}

Element& Element::CreateChild(std::string childName) {
    auto child = std::make_unique<Element>(std::move(childName));
    Element& ref = *child;
    child->parent_ = this;
    child->world_ = world_;
    children_.push_back(std::move(child));
    if (live_) {
        ref.live_ = true;
        ref.EnableTree(ActiveInHierarchy());
    }
    return ref;
}

// Takes ownership. On an element that is not yet live or is inactive no hook runs now; EnableTree
// calls them later.
void Element::Attach(std::unique_ptr<Component> c) {
    c->element_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (live_ && ActiveInHierarchy()) {
        raw->awoken_ = true;
        raw->Awake();
        // Awake may have switched the element off or destroyed the component.
        if (raw->enabled_ && !raw->enableCalled_ && !raw->destroyed_ && live_ &&
            ActiveInHierarchy()) {
            raw->enableCalled_ = true;
            raw->OnEnable();
        }
    }
}

namespace {
Affine LocalAffine(const Element& e) {
    const float rad = e.localRotation.z * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    // Rotation about y flattens x (a card turning over): cos of the y angle.
    const float flip = std::cos(e.localRotation.y * std::numbers::pi_v<float> / 180.0f);
    // A y angle of 60 degrees halves the width, and past 90 the cosine turns negative, which
    // mirrors the element.
    const float sx = e.localScale.x * flip, sy = e.localScale.y;
    const Vector2 shift = e.AnchorShift();
    return {cs * sx,
            -sn * sy,
            sn * sx,
            cs * sy,
            e.localPosition.x + shift.x,
            e.localPosition.y + shift.y};
}
}  // namespace

Affine Element::WorldTransform() const {
    const Affine local = LocalAffine(*this);
    // Nothing is cached: each call climbs to the root, so a change to any ancestor shows at once.
    return parent_ ? parent_->WorldTransform().Then(local) : local;
}

Vector3 Element::WorldPosition() const {
    const Vector2 shift = AnchorShift();
    const Vector3 at{localPosition.x + shift.x, localPosition.y + shift.y, localPosition.z};
    if (!parent_) return at;
    Vector3 p = parent_->WorldTransform().Apply(at);
    // Depth does not add up through parents; z stays the element's own.
    p.z = localPosition.z;
    return p;
}

// Multiplies the plain scales up the chain, without rotation or the flattening of a turned card.
Vector3 Element::WorldScale() const {
    Vector3 s = localScale;
    for (const Element* e = parent_; e; e = e->parent_)
        s = {s.x * e->localScale.x, s.y * e->localScale.y, s.z * e->localScale.z};
    return s;
}

bool Element::survives() const {
    const Element* e = this;
    while (e->parent_)
        e = e->parent_;
    // Only the root's flag decides, so a child moved under another root takes on that root's
    // answer.
    return e->survives_;
}

void Element::SetParent(Element* newParent, bool keepWorldPosition) {
    // An element whose destroy hooks have begun goes from where it is.
    if (newParent == parent_ || newParent == this || ending_) return;
    for (const Element* e = newParent; e; e = e->parent_)
        if (e == this) {
            // Under its own descendant the subtree would own itself and leave the world.
            LogWarning("SetParent: " + Path() + " cannot go under its own descendant " +
                       newParent->Path());
            return;
        }
    const bool wasActive = ActiveInHierarchy();
    // Measured while the old parent is still linked, because both values depend on the chain of
    // ancestors.
    const Vector3 worldPos = WorldPosition();
    const Vector3 worldScale = WorldScale();
    World* w = world_;
    std::unique_ptr<Element> self;
    if (parent_) {
        auto& sib = parent_->children_;
        for (auto it = sib.begin(); it != sib.end(); ++it)
            if (it->get() == this) {
                self = std::move(*it);
                sib.erase(it);
                break;
            }
    } else if (w) {
        auto& roots = w->roots_;
        for (auto it = roots.begin(); it != roots.end(); ++it)
            if (it->get() == this) {
                self = std::move(*it);
                roots.erase(it);
                break;
            }
    }
    // No list owned this element, so there is nothing to hand over and it stays as it was.
    if (!self) return;
    parent_ = newParent;
    if (newParent) {
        SetWorldRecursive(newParent->world_);
        // Needs the new world set first, as the canvas size and safe area are read from it.
        ApplyAnchors();
        newParent->children_.push_back(std::move(self));
    } else if (w) {
        w->roots_.push_back(std::move(self));
    }
    // Into a tree that is being destroyed: it goes with it, hooks and all.
    if (newParent && newParent->ending_ && live_) {
        world_->RunDestroyHooks(*this);
        return;
    }
    // Under a parent of another activity the components are enabled or disabled as for
    // SetActive.
    if (!live_ && newParent && newParent->live_) {
        WakeTree();  // joins a running tree: its hooks start now
        if (ActiveInHierarchy()) EnableTree(true);
    } else if (live_) {
        const bool nowActive = ActiveInHierarchy();
        if (wasActive && !nowActive)
            DisableTree();
        else if (!wasActive && nowActive)
            EnableTree(true);
    }
    if (keepWorldPosition) {
        // WorldPosition includes the anchor shift, so it is taken off again before the result is
        // stored. Under a parent at x 100 with scale 2, a world x of 300 gives (300 - 100) / 2 =
        // 100, less the shift.
        const Vector2 shift = AnchorShift();
        if (newParent) {
            localPosition =
                newParent->WorldTransform().InverseApply(worldPos) - Vector3{shift.x, shift.y, 0};
            const Vector3 ps = newParent->WorldScale();
            // A parent scale of 0 on some axis cannot be divided out, so localScale is then left
            // alone.
            if (ps.x != 0 && ps.y != 0 && ps.z != 0)
                localScale = {worldScale.x / ps.x, worldScale.y / ps.y, worldScale.z / ps.z};
        } else {
            localPosition = worldPos - Vector3{shift.x, shift.y, 0};
            localScale = worldScale;
        }
    }
}

}  // namespace engine
