#include "app/element_path.h"

#include <charconv>
#include <optional>
#include <vector>

#include "platform/engine/world.h"

namespace app {

namespace {

struct Step {
    // Points into the caller's path text, so steps must not outlive it.
    std::string_view name;
    std::optional<size_t> index;  // set for "#N"
};

// Splits and checks the path; nullopt with `error` set when it is malformed.
std::optional<std::vector<Step>> Parse(std::string_view path, bool& anywhere, std::string& error) {
    anywhere = false;
    if (path.starts_with("**/")) {
        anywhere = true;
        path.remove_prefix(3);
    }
    std::vector<Step> steps;
    for (;;) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        // Catches an empty path as well as a leading, trailing or doubled slash.
        if (part.empty()) {
            error = "empty name in path";
            return std::nullopt;
        }
        if (part == "**") {
            error = "'**' may only start a path";
            return std::nullopt;
        }
        Step s{part, std::nullopt};
        if (part.front() == '#') {
            size_t n = 0;
            const char* end = part.data() + part.size();
            auto [p, ec] = std::from_chars(part.data() + 1, end, n);
            // The number must fill the whole part, so "#2x" and "#-1" are refused; "#0" is the
            // first element.
            if (ec != std::errc() || p != end || part.size() == 1) {
                error = "bad index '" + std::string(part) + "' in path";
                return std::nullopt;
            }
            s.index = n;
        }
        steps.push_back(s);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return steps;
}

// The live elements of one level, in order.
std::vector<engine::Element*> Level(const std::vector<std::unique_ptr<engine::Element>>& list) {
    std::vector<engine::Element*> out;
    for (auto& e : list)
        if (!e->IsDestroyed()) out.push_back(e.get());
    return out;
}

// Among siblings of one name the first live one is taken, and the others can be reached only by
// index.
engine::Element* Pick(const std::vector<engine::Element*>& level, const Step& s) {
    if (s.index) return *s.index < level.size() ? level[*s.index] : nullptr;
    for (engine::Element* e : level)
        if (e->name == s.name) return e;
    return nullptr;
}

// Whether `e` and its ancestors match `steps`, read from the end.
bool EndsWith(engine::Element* e, const std::vector<Step>& steps) {
    // The test comes before the decrement, so the unsigned i runs from the last step to 0 without
    // wrapping.
    for (size_t i = steps.size(); i-- > 0;) {
        if (!e) return false;
        const Step& s = steps[i];
        if (s.index) {
            const auto& siblings = e->parent() ? e->parent()->children() : e->world()->roots();
            const auto level = Level(siblings);
            if (*s.index >= level.size() || level[*s.index] != e) return false;
        } else if (e->name != s.name) {
            return false;
        }
        e = e->parent();
    }
    return true;
}

// Depth first, each parent before its children, and the first match wins. Level drops destroyed
// elements, so whatever hangs below them is not searched either.
engine::Element* Search(const std::vector<engine::Element*>& level,
                        const std::vector<Step>& steps) {
    for (engine::Element* e : level) {
        if (EndsWith(e, steps)) return e;
        if (engine::Element* hit = Search(Level(e->children()), steps)) return hit;
    }
    return nullptr;
}

}  // namespace

engine::Element* FindElement(const engine::World& world, std::string_view path,
                             std::string& error) {
    bool anywhere = false;
    const auto steps = Parse(path, anywhere, error);
    if (!steps) return nullptr;
    if (anywhere) {
        if (engine::Element* e = Search(Level(world.roots()), *steps)) return e;
        error = "no element whose path ends with '" + std::string(path.substr(3)) + "'";
        return nullptr;
    }
    engine::Element* cur = nullptr;
    std::string walked;
    for (const Step& s : *steps) {
        engine::Element* next = Pick(Level(cur ? cur->children() : world.roots()), s);
        if (!next) {
            // If a/b/c fails at its last step, walked is "a/b" and the message says that 'a/b' has
            // no child 'c'.
            error = walked.empty() ? "no root element '" + std::string(s.name) + "'"
                                   : "'" + walked + "' has no child '" + std::string(s.name) + "'";
            return nullptr;
        }
        if (!walked.empty()) walked += '/';
        walked += s.name;
        cur = next;
    }
    return cur;
}

}  // namespace app
