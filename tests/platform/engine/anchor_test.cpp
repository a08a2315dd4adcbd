// Anchors on a canvas larger than the laid-out 1080 x 1920: where each kind of element goes,
// that a touch finds it there, and that laying out again or moving it keeps it in place.
#include <gtest/gtest.h>

#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/hit_test.h"
#include "platform/engine/ui.h"

using namespace engine;

namespace {

class AnchorTest : public ::testing::Test {
  protected:
    Engine eng{{.seed = 1}};
    Element* canvas = nullptr;

    Element& Add(Element& parent, const char* name, Vector3 pos, Vector2 size, Anchor a,
                 bool wide = false) {
        Element& e = parent.CreateChild(name);
        e.localPosition = pos;
        e.size = size;
        e.AddComponent<Image>();
        e.AddComponent<Button>();
        e.SetAnchor(a, wide);
        return e;
    }
    void SetUp() override {
        canvas = &eng.world().CreateRoot("Canvas");
        canvas->size = kCanvasSize;
        canvas->SetAnchor(Anchor::Cover);
        Add(*canvas, "Top", {0, 870}, {1080, 180}, Anchor::Top, true);
        Add(*canvas, "Bottom", {300, -800}, {300, 170}, Anchor::Bottom);
        Add(*canvas, "Middle", {0, 30}, {1080, 860}, Anchor::Middle);
        Add(*canvas, "Centre", {0, -40}, {1040, 60}, Anchor::None);
    }
    Element& At(const char* name) { return *canvas->Find(name); }
};

TEST_F(AnchorTest, EachKindKeepsItsPlaceOnATallerWiderCanvasWithUnsafeEdges) {
    // 1440 x 2400 with 100 units of notch on top and 40 of home bar below.
    eng.world().SetCanvas({1440, 2400}, {100, 0, 40, 0});
    EXPECT_EQ(canvas->size, (Vector2{1440, 2400}));
    struct Case {
        const char* name;
        Vector3 centre;
        Vector2 size;
    };
    const Case cases[] = {
        {"Top", {0, 870 + 240 - 100}, {1440, 180}},
        {"Bottom", {300, -800 - 240 + 40}, {300, 170}},
        {"Middle", {0, 30 - 30}, {1080, 860 + 480 - 140}},
        {"Centre", {0, -40}, {1040, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Element& e = At(c.name);
        EXPECT_EQ(e.WorldPosition(), c.centre);
        EXPECT_EQ(e.size, c.size);
        EXPECT_EQ(e.laidOutSize().y, c.name == std::string("Middle") ? 860 : c.size.y);
        // What is drawn there is what a touch finds there.
        EXPECT_EQ(HitTest(eng.world(), c.centre), &e);
    }
    // Top keeps to the safe top edge as it kept to the canvas's, Bottom as far above the safe
    // bottom edge as it was laid out above the canvas's (75).
    EXPECT_FLOAT_EQ(At("Top").WorldPosition().y + 90, 1200 - 100);
    EXPECT_FLOAT_EQ(At("Bottom").WorldPosition().y - 85, -1200 + 40 + 75);

    // Back to the plain canvas: everything is where the scene laid it out.
    eng.world().SetCanvas(kCanvasSize);
    EXPECT_EQ(At("Top").WorldPosition(), (Vector3{0, 870}));
    EXPECT_EQ(At("Top").size, (Vector2{1080, 180}));
    EXPECT_EQ(At("Middle").size, (Vector2{1080, 860}));
    EXPECT_EQ(At("Bottom").WorldPosition(), (Vector3{300, -800}));
}

// A pop-up made from a template joins a world whose canvas is already larger: it covers it.
TEST_F(AnchorTest, ATemplatesCoverGrowsWhenItJoinsTheWorld) {
    eng.world().SetCanvas({1080, 2337});
    const Template pop("PopUp", [](Element& root) {
        root.size = kCanvasSize;
        root.SetAnchor(Anchor::Cover);
        root.AddComponent<Image>().raycastTarget = true;
    });
    Element& shown = eng.world().Instantiate(pop, canvas);
    EXPECT_EQ(shown.size, (Vector2{1080, 2337}));
    // It covers the top bar, which has moved above the old canvas's edge.
    EXPECT_EQ(TouchedElement(eng.world(), At("Top").WorldPosition()), &shown);
}

// Moved to another parent where it stays on the canvas, an anchored element keeps its place.
TEST_F(AnchorTest, ReparentingKeepsTheWorldPositionOfAnAnchoredElement) {
    eng.world().SetCanvas({1080, 2337});
    Element& bottom = At("Bottom");
    const Vector3 before = bottom.WorldPosition();
    bottom.SetParent(&At("Centre"), true);
    EXPECT_EQ(bottom.WorldPosition(), before);
    bottom.SetParent(nullptr, true);
    EXPECT_EQ(bottom.WorldPosition(), before);
}

}  // namespace
