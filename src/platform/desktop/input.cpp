/*
 * Finds the button that a tap or key presses in the element tree. HitTest takes the roots from
 * last to first, and Probe answers for each subtree whether to look on, press or give up.
 * KeyTarget finds its candidate by name or card position and then runs HitTest on its centre, so
 * keys obey the same covering rules as taps.
 */
#include "platform/desktop/input.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "platform/engine/element.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"

namespace desktop {

namespace {

using engine::Element;

// Compares in the element's own space, so rotation and scale are accounted for: a width of 100
// takes local x from -50 to 50, edges included.
bool Contains(const Element& e, const engine::Vector3& p) {
    const engine::Affine m = e.WorldTransform();
    // A determinant near zero means a flattened element, such as one scaled to 0. It has no
    // inverse and contains no point.
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-9f) return false;
    const engine::Vector3 local = m.InverseApply(p);
    return std::fabs(local.x) <= e.size.x / 2 && std::fabs(local.y) <= e.size.y / 2;
}

// A disabled button counts as none, but one that is merely not interactable is returned, because
// it can still block a touch.
engine::Button* LiveButton(const Element& e) {
    auto* b = e.GetComponent<engine::Button>();
    return b && b->enabled() ? b : nullptr;
}

bool ReceivesTouches(const Element& e) {
    for (auto& c : e.components())
        if (auto* img = dynamic_cast<const engine::Image*>(c.get());
            img && img->enabled() && img->raycastTarget)
            return true;
    return false;
}

// Continue lets the search go on to what lies beneath; Blocked ends it with nothing pressed.
enum class Verdict { Continue, Hit, Blocked };

// Walks the subtree in reverse drawing order: children (last first) above their parent.
Verdict Probe(const Element& e, const engine::Vector3& p, Element*& hit) {
    if (!e.activeSelf() || e.IsDestroyed()) return Verdict::Continue;
    const auto& kids = e.children();
    for (size_t i = kids.size(); i-- > 0;)
        if (Verdict v = Probe(*kids[i], p, hit); v != Verdict::Continue) return v;
    // Checked after the children, so a child that sticks out beyond its parent can still be hit.
    if (!Contains(e, p)) return Verdict::Continue;
    // An interactable button is hit anywhere in its rectangle, even without an image.
    if (auto* b = LiveButton(e); b && b->interactable) {
        hit = const_cast<Element*>(&e);
        return Verdict::Hit;
    }
    if (!ReceivesTouches(e)) return Verdict::Continue;
    // The touch goes to the button this image belongs to, if any.
    for (const Element* up = &e; up; up = up->parent())
        if (auto* b = LiveButton(*up)) {
            // The nearest button decides: if it is not interactable, the touch goes neither to a
            // farther ancestor nor to anything beneath.
            if (!b->interactable) return Verdict::Blocked;
            hit = const_cast<Element*>(up);
            return Verdict::Hit;
        }
    return Verdict::Blocked;
}

bool Pressable(const engine::World& world, const Element* e) {
    if (!e || !e->ActiveInHierarchy() || e->IsDestroyed()) return false;
    auto* b = LiveButton(*e);
    if (!b || !b->interactable) return false;
    // Fails when something covers the centre, and also when a child's button there takes the
    // touch.
    return HitTest(world, e->WorldPosition()) == e;
}

// Returns the first match in tree order, parents before children, whether or not it can be
// pressed. Hidden subtrees are skipped.
const Element* FindNamed(const Element& e, std::string_view name) {
    if (!e.activeSelf() || e.IsDestroyed()) return nullptr;
    if (e.name == name) return &e;
    for (auto& c : e.children())
        if (const Element* f = FindNamed(*c, name)) return f;
    return nullptr;
}

const Element* FindNamed(const engine::World& world, std::string_view name) {
    for (auto& r : world.roots())
        if (const Element* f = FindNamed(*r, name)) return f;
    return nullptr;
}

// The topmost pressable element with one of the names, in reverse drawing order.
const Element* TopmostNamed(const engine::World& world, const Element& e,
                            const std::vector<std::string_view>& names) {
    if (!e.activeSelf() || e.IsDestroyed()) return nullptr;
    const auto& kids = e.children();
    for (size_t i = kids.size(); i-- > 0;)
        if (const Element* f = TopmostNamed(world, *kids[i], names)) return f;
    // A covered or inactive button is passed over, and the search goes on to the next candidate.
    for (auto n : names)
        if (e.name == n && Pressable(world, &e)) return &e;
    return nullptr;
}

}  // namespace

engine::Element* HitTest(const engine::World& world, engine::Vector3 p) {
    const auto& roots = world.roots();
    for (size_t i = roots.size(); i-- > 0;) {
        Element* hit = nullptr;
        switch (Probe(*roots[i], p, hit)) {
            case Verdict::Hit:
                return hit;
            case Verdict::Blocked:
                return nullptr;
            case Verdict::Continue:
                break;
        }
    }
    return nullptr;
}

bool Tap(const engine::World& world, engine::Vector3 p) {
    Element* e = HitTest(world, p);
    if (!e) return false;
    // HitTest returns only elements with an enabled button, so the component is there.
    e->GetComponent<engine::Button>()->Press();
    return true;
}

engine::Element* KeyTarget(const engine::World& world, Key key) {
    const Element* target = nullptr;
    switch (key) {
        case Key::Deal:
            target = FindNamed(world, "Deal");
            break;
        case Key::Back: {
            static const std::vector<std::string_view> names = {"Close", "CloseButton", "Back",
                                                                "BackButton"};
            const auto& roots = world.roots();
            for (size_t i = roots.size(); i-- > 0 && !target;)
                target = TopmostNamed(world, *roots[i], names);
            break;
        }
        default: {
            const Element* deck = FindNamed(world, "Deck");
            if (!deck) break;
            // Card3 gives 2: two cards are passed and the third is taken. This needs Card1 to
            // Card5 to stay consecutive in Key, and a key without a case of its own would land
            // here too.
            int want = static_cast<int>(key) - static_cast<int>(Key::Card1);
            for (auto& c : deck->children()) {
                // Inactive cards still count, so the others keep their numbers.
                if (c->name == "overlay" || c->IsDestroyed()) continue;
                if (want-- == 0) {
                    target = c.get();
                    break;
                }
            }
            break;
        }
    }
    // With too few cards or no match target is null, which Pressable turns down.
    return Pressable(world, target) ? const_cast<Element*>(target) : nullptr;
}

bool PressKey(const engine::World& world, Key key) {
    Element* e = KeyTarget(world, key);
    if (!e) return false;
    e->GetComponent<engine::Button>()->Press();
    return true;
}

}  // namespace desktop
