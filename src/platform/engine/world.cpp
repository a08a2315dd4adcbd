#include "platform/engine/world.h"

#include <algorithm>
#include <limits>

#include "platform/engine/engine.h"
#include "platform/engine/scroll.h"

namespace engine {

std::unique_ptr<Element> Template::Build() const {
    auto root = std::make_unique<Element>(name_);
    if (build_) (*build_)(*root);
    return root;
}

void World::SetCanvas(Vector2 size, Insets safe) {
    if (size == canvas_ && safe == safe_) return;
    canvas_ = size;
    safe_ = safe;
    for (auto& r : roots_)
        r->ApplyAnchors();
    // The lists keep their items under the tops of their views.
    for (ScrollView* list : FindObjectsOfType<ScrollView>())
        list->Relayout();
}

World::~World() {
    DestroyAllNow();
}

Element& World::CreateRoot(std::string name) {
    auto e = std::make_unique<Element>(std::move(name));
    Element& ref = *e;
    e->world_ = this;
    roots_.push_back(std::move(e));
    KeepOnTopLast();
    if (!building_) {
        ref.WakeTree();
        ref.EnableTree(true);
    }
    return ref;
}

Element& World::Instantiate(const Template& tmpl, Element* parent, bool keepWorldPosition) {
    std::unique_ptr<Element> tree = tmpl.Build();
    Element& ref = *tree;
    tree->SetWorldRecursive(this);
    tree->ApplyAnchors();
    const Vector3 pos = tree->localPosition;
    if (parent) {
        tree->parent_ = parent;
        parent->children_.push_back(std::move(tree));
        // Keeping the world position: the template's position is a canvas position.
        if (keepWorldPosition) ref.localPosition = parent->WorldTransform().InverseApply(pos);
    } else {
        roots_.push_back(std::move(tree));
        KeepOnTopLast();
    }
    const bool live = parent ? parent->live_ : !building_;
    if (live) {
        ref.WakeTree();
        ref.EnableTree(parent ? parent->ActiveInHierarchy() : true);
    }
    return ref;
}

void World::Destroy(Element* element, float delay) {
    if (!element || element->pendingDestroy_) return;
    if (delay > 0) {
        delayed_.push_back({Ref<Element>(element), Engine::Current().clock().time() + delay});
        return;
    }
    element->pendingDestroy_ = true;
    pendingDestroy_.push_back(Ref<Element>(element));
}

void World::MarkSurvives(Element& element) {
    Element* e = &element;
    while (e->parent_)
        e = e->parent_;
    e->survives_ = true;
}

void World::MarkOnTop(Element& element) {
    MarkSurvives(element);
    Element* e = &element;
    while (e->parent_)
        e = e->parent_;
    e->onTop_ = true;
    anyOnTop_ = true;
    KeepOnTopLast();
}

void World::KeepOnTopLast() {
    // A scene being built collects its new roots by position; they are moved once it is done.
    if (!anyOnTop_ || building_) return;
    std::stable_partition(roots_.begin(), roots_.end(), [](auto& r) { return !r->onTop_; });
}

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
    scenes_[name] = std::move(builder);
}

void World::LoadScene(const std::string& name) {
    pendingScene_ = name;
}

void World::LoadSceneNow(const std::string& requested) {
    const std::string name = requested;  // may refer to pendingScene_, cleared below
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        // Dropped, not retried: the request cannot succeed until the game registers it.
        if (pendingScene_ == name) pendingScene_.clear();
        LogLine(LogLevel::Warning, "Scene '" + name + "' is not registered");
        return;
    }
    pendingScene_.clear();
    expected_.clear();
    // Everything but the surviving roots goes, hooks first. A hook may make new roots of the
    // old scene; they go too.
    EndRoots([](const Element& r) { return !r.survives_; });
    // A load from inside a frame phase (an Update, say) would otherwise free components that
    // the phase is about to visit: the old roots are freed when the frame ends.
    for (auto& r : roots_)
        if (!r->survives_) graveyard_.push_back(std::move(r));
    std::erase_if(roots_, [](auto& r) { return !r; });
    active_ = name;
    const size_t before = roots_.size();
    building_ = true;
    it->second(*this);
    building_ = false;
    std::vector<Ref<Element>> fresh;
    for (size_t i = before; i < roots_.size(); ++i)
        fresh.emplace_back(roots_[i].get());
    KeepOnTopLast();
    // Wake the new roots in creation order, then enable them: a hook may load yet another
    // scene, which ends the rest of these.
    for (auto& r : fresh)
        r->WakeTree();
    for (auto& ref : fresh)
        if (Element* r = ref.get(); r && !r->ending_ && !r->parent_) r->EnableTree(true);
}

void World::EndRoots(const std::function<bool(const Element&)>& which) {
    // Rounds until no hook adds another root; a hook that always does would never end.
    for (int round = 0; round < 100; ++round) {
        std::vector<Ref<Element>> doomed;
        for (auto& r : roots_)
            if (!r->ending_ && which(*r)) doomed.emplace_back(r.get());
        if (doomed.empty()) return;
        for (auto& ref : doomed)
            if (Element* d = ref.get(); d && !d->ending_) RunDestroyHooks(*d);
    }
    LogLine(LogLevel::Error, "Destroy hooks keep making new root elements; left as they are");
}

Element* World::FindRoot(std::string_view name) const {
    for (auto& r : roots_)
        if (r->name == name && !r->pendingDestroy_) return r.get();
    return nullptr;
}

void World::CollectLive(Element& e, std::vector<Ref<Component>>& out, bool forStart) {
    if (!e.active_ || e.pendingDestroy_ || !e.live_) return;
    for (auto& c : e.components_) {
        if (!c->enabled_ || c->destroyed_ || !c->awoken_) continue;
        if (forStart ? !c->started_ : c->started_) out.emplace_back(c.get());
    }
    for (auto& ch : e.children_)
        CollectLive(*ch, out, forStart);
}

void World::RunStarts() {
    scratch_.clear();
    for (auto& r : roots_)
        CollectLive(*r, scratch_, true);
    // A Start may create, move or destroy elements: each is looked up again before its hook.
    for (auto& ref : scratch_) {
        Component* c = ref.get();
        // An earlier Start may have switched this one off: it starts when it is enabled again.
        if (!c || c->started_ || c->destroyed_ || !c->enableCalled_) continue;
        c->started_ = true;
        c->Start();
    }
    scratch_.clear();
}

void World::RunUpdates() {
    scratch_.clear();
    for (auto& r : roots_)
        CollectLive(*r, scratch_, false);
    for (auto& ref : scratch_) {
        Component* c = ref.get();
        if (c && !c->destroyed_ && c->enabled_ && c->element_->ActiveInHierarchy()) c->Update();
    }
    scratch_.clear();
}

void World::RunDestroyHooks(Element& e) {
    if (e.ending_) return;
    // Out of the running world from here: what hooks add under it stays dormant, so it needs
    // no hooks of its own and goes with it.
    e.ending_ = true;
    e.live_ = false;
    for (auto& ref : e.ChildrenView())
        if (Element* ch = ref.get(); ch && ch->parent_ == &e) RunDestroyHooks(*ch);
    auto& eng = Engine::Current();
    for (auto& ref : e.ComponentsView()) {
        Component* c = ref.get();
        if (!c || c->element_ != &e || c->destroyed_) continue;
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            c->OnDisable();
        }
        if (c->destroyed_) continue;  // OnDisable may have destroyed it
        c->destroyed_ = true;
        if (c->awoken_) c->OnDestroy();
        eng.scheduler().StopAll(c);
        eng.timers().Cancel(c, nullptr);
    }
    e.pendingDestroy_ = true;
}

void World::DestroyNow(Element* e) {
    RunDestroyHooks(*e);
    // Taken out of wherever its hooks left it.
    if (Element* p = e->parent_) {
        auto& sib = p->children_;
        std::erase_if(sib, [e](auto& c) { return c.get() == e; });
    } else {
        std::erase_if(roots_, [e](auto& c) { return c.get() == e; });
    }
}

void World::EndFrame(double now) {
    for (auto& d : delayed_)
        if (now >= d.due)
            if (Element* e = d.element.get()) Destroy(e);
    std::erase_if(delayed_, [now](auto& d) { return now >= d.due || !d.element; });
    while (!pendingDestroy_.empty()) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        // An ancestor destroyed in the same batch takes its descendants with it.
        for (auto& r : batch)
            if (Element* e = r.get()) DestroyNow(e);
    }
    if (!pendingScene_.empty()) LoadSceneNow(std::string(pendingScene_));
    graveyard_.clear();
}

bool World::BuildAside(const std::string& name, World& aside) const {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) return false;
    aside.active_ = name;
    aside.building_ = true;
    it->second(aside);
    return true;  // still building: nothing made in it later wakes either
}

double World::NextDue() const {
    if (!pendingScene_.empty() || !pendingDestroy_.empty())
        return -std::numeric_limits<double>::infinity();
    double due = std::numeric_limits<double>::infinity();
    for (auto& d : delayed_)
        if (d.element) due = std::min(due, d.due);
    return due;
}

void World::DestroyAllNow() {
    if (!Engine::HasCurrent()) {
        roots_.clear();
        return;
    }
    // The scene's elements go before the surviving ones, as on a scene load, so a screen
    // that settles its state on the way out still finds the process-wide objects.
    EndRoots([](const Element& r) { return !r.survives_; });
    EndRoots([](const Element&) { return true; });
    roots_.clear();
    pendingDestroy_.clear();
    delayed_.clear();
    graveyard_.clear();
}

void World::DropAllNow() {
    pendingDestroy_.clear();
    delayed_.clear();
    pendingScene_.clear();
    roots_.clear();
    graveyard_.clear();
}

size_t World::ElementCount() const {
    size_t n = 0;
    auto count = [&](auto&& self, const Element& e) -> void {
        ++n;
        for (auto& c : e.children())
            self(self, *c);
    };
    for (auto& r : roots_)
        count(count, *r);
    return n;
}

}  // namespace engine
