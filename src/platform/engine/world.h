#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/canvas.h"
#include "platform/engine/element.h"

namespace engine {

class World;

// An element tree made on demand: each Instantiate builds a fresh deep copy.
class Template {
  public:
    using Builder = std::function<void(Element& root)>;
    Template() = default;
    Template(std::string name, Builder build)
        : name_(std::move(name)), build_(std::make_shared<Builder>(std::move(build))) {}

    const std::string& name() const { return name_; }
    bool Valid() const { return static_cast<bool>(build_); }
    // A dormant tree: no hook has run yet.
    std::unique_ptr<Element> Build() const;

  private:
    std::string name_;
    std::shared_ptr<Builder> build_;
};

// The loaded elements, the scene registry and the element life cycle.
class World {
  public:
    using SceneBuilder = std::function<void(World&)>;

    World() = default;
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The canvas the platform shows (1080 x 1920 until it says otherwise) and the edges of it
    // that are not safe for buttons, in canvas units. Setting them lays the anchored elements
    // out again.
    void SetCanvas(Vector2 size, Insets safe = {});
    Vector2 canvasSize() const { return canvas_; }
    const Insets& safeArea() const { return safe_; }

    // A new root element of the current scene. Live at once unless a scene is being built.
    Element& CreateRoot(std::string name);
    const std::vector<std::unique_ptr<Element>>& roots() const { return roots_; }

    Element& Instantiate(const Template& tmpl, Element* parent, bool keepWorldPosition = false);
    // Removes the element and its subtree at the end of this frame, or at the end of the
    // first frame `delay` seconds from now.
    void Destroy(Element* element, float delay = 0);
    // The element's root survives every later scene load.
    void MarkSurvives(Element& element);
    // The element's root survives scene loads and stays the last root, so it is drawn above
    // every scene and reached first by a touch (a notice that takes none lets it through).
    void MarkOnTop(Element& element);

    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return scenes_.count(name) != 0; }
    // Loads at the end of the current frame.
    void LoadScene(const std::string& name);
    // Loads now: destroys every element that does not survive, then builds the scene.
    void LoadSceneNow(const std::string& name);
    // Game time of the earliest delayed destroy (+infinity when none); -infinity when a scene
    // load or a destroy waits for the end of the next frame.
    double NextDue() const;
    const std::string& activeSceneName() const { return active_; }
    // The scene expected next, so that a platform can paint its pictures while this one
    // waits (empty when none); a scene load clears it.
    void ExpectScene(const std::string& name) { expected_ = name; }
    const std::string& expectedScene() const { return expected_; }
    // Builds the registered scene into `aside` as a load would, but asleep: no hook runs and
    // nothing of this world changes. Drop it with aside.DropAllNow().
    bool BuildAside(const std::string& name, World& aside) const;

    template <class T>
    T* FindObjectOfType() const {
        for (auto& r : roots_)
            if (T* t = FindIn<T>(*r)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (auto& r : roots_)
            CollectIn(*r, out);
        return out;
    }
    // An active root element by name.
    Element* FindRoot(std::string_view name) const;

    // Frame phases, run by the engine.
    void RunStarts();
    void RunUpdates();
    void EndFrame(double now);
    void DestroyAllNow();
    // Frees every element without running a hook, as a process that is killed ends.
    void DropAllNow();
    size_t ElementCount() const;

  private:
    friend class Element;
    template <class T>
    static T* FindIn(const Element& e) {
        if (!e.ActiveInHierarchy() || e.IsDestroyed()) return nullptr;
        if (T* t = e.GetComponent<T>()) return t;
        for (auto& ch : e.children())
            if (T* t = FindIn<T>(*ch)) return t;
        return nullptr;
    }
    template <class T>
    static void CollectIn(const Element& e, std::vector<T*>& out) {
        if (!e.ActiveInHierarchy() || e.IsDestroyed()) return;
        for (auto& c : e.components())
            if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : e.children())
            CollectIn(*ch, out);
    }
    void DestroyNow(Element* e);
    void KeepOnTopLast();
    void RunDestroyHooks(Element& e);
    void CollectLive(Element& e, std::vector<Ref<Component>>& out, bool forStart);
    // Runs the destroy hooks of the roots `which` picks, and of those their hooks add.
    void EndRoots(const std::function<bool(const Element&)>& which);

    std::vector<std::unique_ptr<Element>> roots_;
    Vector2 canvas_ = kCanvasSize;
    Insets safe_;
    std::map<std::string, SceneBuilder> scenes_;
    std::string active_;
    std::string pendingScene_;
    std::string expected_;
    bool building_ = false;
    bool anyOnTop_ = false;
    std::vector<Ref<Element>> pendingDestroy_;
    struct Delayed {
        Ref<Element> element;
        double due;
    };
    std::vector<Delayed> delayed_;
    std::vector<Ref<Component>> scratch_;
    std::vector<std::unique_ptr<Element>> graveyard_;  // unloaded roots, freed at frame end
};

}  // namespace engine
