/*
 * Finds what a finger or a key reaches by walking roots and children last to first, so what is
 * drawn on top answers first. TouchedElement finds the topmost element that takes the point,
 * HitTest climbs from it to a button, and Tap presses that. TapPoint works the other way, trying
 * points of a given element until HitTest leads back to it; TapElement and KeyTarget build on it,
 * so a covered button is refused there too. Nothing is kept between calls: each walks the tree as
 * it stands.
 */
#include "platform/engine/hit_test.h"

#include <cmath>
#include <string_view>

#include "platform/engine/element.h"
#include "platform/engine/engine.h"
#include "platform/engine/scroll.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"

namespace engine {

void NoteInput() {
    // Time() aborts without a current engine, so input on a bare world goes unnoted instead.
    if (Engine::HasCurrent()) Time().NoteInput();
}

namespace {

Button* LiveButton(const Element& e) {
    // A locked button is still returned: HitTest needs it to stop its climb there.
    auto* b = e.GetComponent<Button>();
    return b && b->enabled() ? b : nullptr;
}

bool TakesTouches(const Element& e) {
    for (auto& c : e.components())
        if (auto* img = dynamic_cast<const Image*>(c.get());
            img && img->enabled() && img->raycastTarget)
            return true;
    return false;
}

bool Shown(const Element& e) {
    // Looks at the element's own flag only. The walks come down from the roots and turn back at a
    // hidden element, which leaves out its descendants.
    return e.activeSelf() && !e.IsDestroyed();
}

// Walks the subtree in reverse drawing order: children (last first) above their parent.
const Element* Probe(const Element& e, const Vector3& p) {
    if (!Shown(e)) return nullptr;
    // Scrolled out of its view: not there for a finger either.
    if (auto* clip = e.GetComponent<ClipToView>();
        clip && clip->view && !ElementContains(*clip->view, p))
        return nullptr;
    // Children are tried before this element's own rectangle, so one that sticks out of its parent
    // can still be touched.
    const auto& kids = e.children();
    for (size_t i = kids.size(); i-- > 0;)
        if (const Element* hit = Probe(*kids[i], p)) return hit;
    if (!ElementContains(e, p)) return nullptr;
    if (auto* b = LiveButton(e); b && b->interactable) return &e;
    return TakesTouches(e) ? &e : nullptr;
}

// The topmost shown element below `e` (itself included) whose path ends with `tail`.
const Element* TopmostEndingWith(const Element& e, std::string_view tail) {
    if (!Shown(e)) return nullptr;
    const auto& kids = e.children();
    for (size_t i = kids.size(); i-- > 0;)
        if (const Element* f = TopmostEndingWith(*kids[i], tail)) return f;
    // Matches names from the end upwards: for "Panel/Close" the element must be named Close and
    // its parent Panel. The climb may go above the element the search began at.
    const Element* at = &e;
    std::string_view rest = tail;
    while (at) {
        const size_t slash = rest.rfind('/');
        const std::string_view last =
            slash == std::string_view::npos ? rest : rest.substr(slash + 1);
        if (at->name != last) return nullptr;
        if (slash == std::string_view::npos) return &e;
        rest = rest.substr(0, slash);
        at = at->parent();
    }
    return nullptr;
}

const Element* Resolve(const Element& base, std::string_view path) {
    if (path.starts_with("**/")) return TopmostEndingWith(base, path.substr(3));
    return path.empty() ? &base : base.Find(path);
}

// Reverse drawing order, so the bindings of what lies on top come first.
void CollectBindings(const Element& e, std::vector<const KeyBindings*>& out) {
    if (!Shown(e)) return;
    const auto& kids = e.children();
    for (size_t i = kids.size(); i-- > 0;)
        CollectBindings(*kids[i], out);
    for (auto& c : e.components())
        if (auto* k = dynamic_cast<const KeyBindings*>(c.get()); k && k->enabled())
            out.push_back(k);
}

}  // namespace

bool ElementContains(const Element& e, Vector3 p) {
    const Affine m = e.WorldTransform();
    // A scale of 0 flattens the element. InverseApply would then return the canvas point
    // unchanged, and one near the origin would count as inside.
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-9f) return false;
    const Vector3 local = m.InverseApply(p);
    return std::fabs(local.x) <= e.size.x / 2 && std::fabs(local.y) <= e.size.y / 2;
}

std::string CannotPress(const Element& e) {
    if (e.IsDestroyed()) return "is being destroyed";
    if (!e.ActiveInHierarchy()) {
        const Element* hidden = &e;
        // Goes on past the first hidden element to the root, so the outermost hidden one is named.
        for (const Element* p = &e; p; p = p->parent())
            if (!p->activeSelf()) hidden = p;
        return hidden == &e ? "is hidden" : "is hidden ('" + hidden->Path() + "' is hidden)";
    }
    auto* button = e.GetComponent<Button>();
    if (!button) return "has no button";
    if (!button->enabled() || !button->interactable) return "is not interactable";
    return {};
}

Element* TouchedElement(const World& world, Vector3 p) {
    const auto& roots = world.roots();
    for (size_t i = roots.size(); i-- > 0;)
        if (const Element* hit = Probe(*roots[i], p)) return const_cast<Element*>(hit);
    return nullptr;
}

Element* HitTest(const World& world, Vector3 p) {
    Element* touched = TouchedElement(world, p);
    // A touch on a picture goes to the button it belongs to, if any; a locked one keeps it.
    for (Element* up = touched; up; up = up->parent())
        if (auto* b = LiveButton(*up)) return b->interactable ? up : nullptr;
    return nullptr;
}

bool Tap(const World& world, Vector3 p) {
    NoteInput();
    Element* e = HitTest(world, p);
    if (!e) return false;
    // HitTest returns only an element with an enabled button, so there is one to press.
    e->GetComponent<Button>()->Press();
    return true;
}

std::optional<Vector3> TapPoint(const World& world, const Element& e) {
    const Affine m = e.WorldTransform();
    // Centre first, then outwards, so a finger aims where most of the button shows.
    static constexpr float kAt[] = {0, -0.25f, 0.25f, -0.45f, 0.45f};
    // For a 200 x 100 button the points go (0, 0), (-50, 0), (50, 0), (-90, 0), (90, 0), then the
    // row at y = -25. None lies on the edge, and the worst case is 25 hit tests.
    for (float fy : kAt)
        for (float fx : kAt) {
            const Vector3 p = m.Apply({fx * e.size.x, fy * e.size.y, 0});
            if (HitTest(world, p) == &e) return p;
        }
    return std::nullopt;
}

bool TapElement(const World& world, Element& e, std::string& why) {
    // Overwrites what the caller left in why, so a tap that goes ahead leaves it empty.
    why = CannotPress(e);
    if (!why.empty()) return false;
    const auto point = TapPoint(world, e);
    if (!point) {
        const Element* cover = TouchedElement(world, e.WorldPosition());
        why = cover ? "is covered by '" + cover->Path() + "'"
                    : "cannot be reached (it covers no part of the canvas)";
        return false;
    }
    return Tap(world, *point);
}

Element* KeyTarget(const World& world, Key key) {
    std::vector<const KeyBindings*> bindings;
    const auto& roots = world.roots();
    for (size_t i = roots.size(); i-- > 0;)
        CollectBindings(*roots[i], bindings);
    for (const KeyBindings* kb : bindings) {
        const auto it = kb->keys.find(key);
        if (it == kb->keys.end()) continue;
        for (const KeyBindings::Target& t : it->second) {
            const Element* e = Resolve(kb->element(), t.path);
            if (!e || !e->ActiveInHierarchy()) continue;
            // A target with a point needs no button of its own: whatever HitTest finds at that
            // place is the answer, and when it finds nothing the next target is tried.
            if (t.point) {
                if (Element* hit = HitTest(world, e->WorldTransform().Apply(*t.point))) return hit;
            } else if (CannotPress(*e).empty() && TapPoint(world, *e)) {
                return const_cast<Element*>(e);
            }
        }
    }
    return nullptr;
}

bool PressKey(const World& world, Key key) {
    NoteInput();
    // Relies on the order of the enum: the four scroll keys come last, so a new key that presses a
    // button belongs before Up.
    if (key >= Key::Up) {
        ScrollView* view = KeyScrollTarget(world);
        if (!view) return false;
        const float step = key == Key::Up || key == Key::Down ? view->lineStep : view->pageStep;
        view->ScrollBy(key == Key::Up || key == Key::PageUp ? -step : step);
        return true;
    }
    Element* e = KeyTarget(world, key);
    if (!e) return false;
    e->GetComponent<Button>()->Press();
    return true;
}

}  // namespace engine
