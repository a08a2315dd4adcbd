// Drawing only what changed: a frame drawn band by band must match one drawn whole, and a
// frame in which nothing changed composites nothing.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/draw/fonts.h"
#include "platform/draw/renderer.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui.h"

using namespace engine;
using draw::Bitmap;
using draw::Renderer;

namespace {

class FrameChangesTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        std::string why;
        fonts = draw::Fonts::Shared(why);
        ASSERT_NE(fonts, nullptr) << why;
        root = &eng.world().CreateRoot("Canvas");
        root->size = {1080, 1920};
        Box(*root, "felt", {0, 0}, {1080, 1920}, {0, 0.4f, 0.1f, 1});
        card = &Box(*root, "card", {-300, 400}, {190, 266}, {1, 1, 1, 1});
        card->GetComponent<Image>()->sprite = {"card_king_of_hearts"};
        other = &Box(*root, "other", {200, -600}, {300, 120}, {0.2f, 0.3f, 0.9f, 1});
        label = &root->CreateChild("label");
        label->localPosition = {0, -200};
        label->size = {600, 100};
        auto& t = label->AddComponent<Text>();
        t.text = "500,000";
        t.fontSize = 60;
    }

    Element& Box(Element& parent, const std::string& name, Vector3 pos, Vector2 size, Color c) {
        Element& e = parent.CreateChild(name);
        e.localPosition = pos;
        e.size = size;
        e.AddComponent<Image>().color = c;
        return e;
    }

    // The band (of the 540 x 960 frame) holding canvas height y.
    static int BandAt(float y) { return static_cast<int>((960 - y) / 2) / Renderer::kBandRows; }

    // The bands the last frame composited.
    std::vector<int> Composited() const {
        std::vector<int> out;
        for (const Renderer::Rows& r : changes.changedRows())
            for (int y = r.y0; y < r.y1; y += Renderer::kBandRows)
                out.push_back(y / Renderer::kBandRows);
        return out;
    }

    // Draws the changes, and checks the frame against one drawn whole by another renderer.
    void DrawAndCompare(const std::string& what) {
        changes.RenderChanged(eng.world(), frame);
        Bitmap whole(540, 960);
        reference.Render(eng.world(), whole);
        EXPECT_EQ(frame.px, whole.px) << "after " << what;
    }

    Engine eng{{.seed = 1}};
    draw::Fonts* fonts = nullptr;
    Element *root = nullptr, *card = nullptr, *other = nullptr, *label = nullptr;
    Renderer changes{*draw::Fonts::Shared(why_), GetParam()};
    Renderer reference{*draw::Fonts::Shared(why_), 0};
    Bitmap frame{540, 960};

  private:
    static inline std::string why_;
};

TEST_P(FrameChangesTest, AStillFrameCompositesNothingAndAMovingCardOnlyItsBands) {
    DrawAndCompare("the first frame");
    EXPECT_EQ(changes.bandsComposited(), 60);  // all of a new frame
    eng.Step(1.0f / 60);
    DrawAndCompare("a frame with no change");
    EXPECT_EQ(changes.bandsComposited(), 0);
    EXPECT_TRUE(changes.changedRows().empty());

    // The card moves down 40 units: the bands of its old and new rows, nothing else.
    card->localPosition.y -= 40;
    DrawAndCompare("the card moved");
    const std::vector<int> bands = Composited();
    ASSERT_FALSE(bands.empty());
    EXPECT_LE(bands.front(), BandAt(400 + 133));
    EXPECT_GE(bands.back(), BandAt(360 - 133));
    EXPECT_LE(bands.size(), static_cast<size_t>(BandAt(360 - 133) - BandAt(400 + 133) + 3));
    EXPECT_GT(bands.front(), BandAt(900));
    EXPECT_LT(bands.back(), BandAt(-600));  // the other box's rows are left alone
}

TEST_P(FrameChangesTest, EveryKindOfChangeRedrawsWhatItTouches) {
    DrawAndCompare("the first frame");
    // Each change, then what a frame drawn whole shows must be what the bands show.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"a text changed", [&] { label->GetComponent<Text>()->text = "499,000"; }},
        {"a picture swapped", [&] { card->GetComponent<Image>()->sprite = {"card_2_of_clubs"}; }},
        {"tinted",
         [&] {
             other->GetComponent<Image>()->color = {0.9f, 0.3f, 0.2f, 1};
         }},
        {"filled in part", [&] { other->GetComponent<Image>()->fillAmount = 0.4f; }},
        {"turned", [&] { card->localRotation.z = 15; }},
        {"moved over the other",
         [&] {
             card->localPosition = {200, -560};
         }},
        {"drawn under instead", [&] { card->SetSiblingIndex(1); }},
        {"hidden", [&] { other->SetActive(false); }},
        {"shown again", [&] { other->SetActive(true); }},
        {"the background gone", [&] { root->Child(0)->SetActive(false); }},
        {"a new element",
         [&] {
             Box(*root, "new", {0, 800}, {100, 100}, {1, 1, 0, 1});
         }},
        {"nothing", [] {}},
    };
    for (auto& [what, change] : steps) {
        change();
        DrawAndCompare(what);
        if (what == "nothing") {
            EXPECT_EQ(changes.bandsComposited(), 0);
        } else if (what != "the background gone") {
            EXPECT_LT(changes.bandsComposited(), 60) << what;
        }
    }
    // A frame of another size is drawn whole.
    Bitmap bigger(1080, 1920);
    changes.RenderChanged(eng.world(), bigger);
    EXPECT_EQ(changes.bandsComposited(), 120);
}

INSTANTIATE_TEST_SUITE_P(Workers, FrameChangesTest, ::testing::Values(0, 2),
                         [](const auto& info) { return "workers" + std::to_string(info.param); });

}  // namespace
