/*
 * Checks how app::FindElement resolves paths of names, #indexes and a leading ** against a small
 * tree, and what it reports when nothing matches. The fixture builds the tree, with two panels of
 * the same name and one element being destroyed. Where turns a found element back into an index
 * path, which the first table of cases compares; the second table compares error texts.
 */
#include "app/element_path.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"

namespace {

// Canvas
//   Panel (hidden)
//     Ok
//   Panel
//     Ok
//     Label
//   Doomed (being destroyed)
// Survivor
//   Label
class ElementPathTest : public ::testing::Test {
  protected:
    engine::Engine eng{{.seed = 1}};
    void SetUp() override {
        auto& canvas = eng.world().CreateRoot("Canvas");
        auto& hidden = canvas.CreateChild("Panel");
        hidden.CreateChild("Ok");
        hidden.SetActive(false);
        auto& shown = canvas.CreateChild("Panel");
        shown.CreateChild("Ok");
        shown.CreateChild("Label");
        // Destroyed with no step afterwards, so it may still hang in the tree while the paths are
        // looked up; the cases below expect it to be passed over.
        eng.world().Destroy(&canvas.CreateChild("Doomed"));
        eng.world().CreateRoot("Survivor").CreateChild("Label");
    }
    // The found element's position as "#i/#j/..." so the two same-named panels differ.
    std::string Where(std::string_view path, std::string& error) {
        engine::Element* e = app::FindElement(eng.world(), path, error);
        if (!e) return "";
        std::string out;
        for (; e; e = e->parent()) {
            // A root has no parent to count siblings in, so its index is its place among the
            // world's roots.
            const int i = e->parent() ? e->SiblingIndex() : [&] {
                const auto& roots = eng.world().roots();
                for (size_t r = 0; r < roots.size(); ++r)
                    if (roots[r].get() == e) return static_cast<int>(r);
                return -1;
            }();
            std::string step = std::to_string(i);
            step.insert(step.begin(), '#');
            if (!out.empty()) step += '/';
            // The walk climbs from the element to its root, so steps go in front: Ok in the second
            // panel gives #0, then #1/#0, then #0/#1/#0.
            out.insert(0, step);
        }
        return out;
    }
};

TEST_F(ElementPathTest, FindsByNamesIndexesAndSuffix) {
    const struct {
        const char* path;
        const char* where;
    } cases[] = {
        {"Canvas", "#0"},
        {"Survivor/Label", "#1/#0"},
        {"Canvas/Panel", "#0/#0"},  // the first of two, hidden or not
        {"Canvas/Panel/Ok", "#0/#0/#0"},
        {"Canvas/#1/Ok", "#0/#1/#0"},
        {"#1/#0", "#1/#0"},
        {"**/Label", "#0/#1/#1"},  // tree order: the canvas comes first
        {"**/Survivor/Label", "#1/#0"},
        {"**/#1/Ok", "#0/#1/#0"},
        {"**/Ok", "#0/#0/#0"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(Where(c.path, error), c.where) << c.path << ": " << error;
    }
}

// A name or index that matches nothing is told apart from a malformed one: #3 is well formed but
// out of range, while #x and #-1 are refused as bad.
TEST_F(ElementPathTest, SaysWhyAPathFindsNothing) {
    const struct {
        const char* path;
        const char* error;
    } cases[] = {
        {"Nope", "no root element 'Nope'"},
        {"Canvas/Panel/Nope", "'Canvas/Panel' has no child 'Nope'"},
        {"Canvas/Doomed", "'Canvas' has no child 'Doomed'"},
        {"Canvas/#3", "'Canvas' has no child '#3'"},
        {"**/Nope", "no element whose path ends with 'Nope'"},
        {"**/Doomed", "no element whose path ends with 'Doomed'"},
        {"", "empty name in path"},
        {"Canvas//Ok", "empty name in path"},
        {"Canvas/", "empty name in path"},
        {"Canvas/**/Ok", "'**' may only start a path"},
        {"Canvas/#x", "bad index '#x' in path"},
        {"Canvas/#", "bad index '#' in path"},
        {"Canvas/#-1", "bad index '#-1' in path"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(app::FindElement(eng.world(), c.path, error), nullptr) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
    }
}

}  // namespace
