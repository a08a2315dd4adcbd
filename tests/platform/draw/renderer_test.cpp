#include "platform/draw/renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "art/recipes.h"
#include "platform/draw/fonts.h"
#include "platform/draw/offscreen.h"
#include "platform/draw/png.h"
#include "platform/draw/renderer.h"
#include "platform/engine/engine.h"
#include "platform/engine/scroll.h"
#include "platform/engine/ui.h"

using namespace engine;
using draw::Bitmap;

namespace {

// Signed channels, so that Near can subtract them without wrapping below zero.
struct Rgb {
    int r, g, b;
};

class RendererTest : public ::testing::Test {
  protected:
    Engine eng{{.seed = 1}};
    draw::Offscreen* off = nullptr;
    draw::Fonts* fonts = nullptr;  // for a renderer of a test's own
    Element* root = nullptr;

    void SetUp() override {
        std::string why;
        off = draw::Offscreen::Shared(art::GameRecipes(), why);
        ASSERT_NE(off, nullptr) << why;
        fonts = draw::Fonts::Shared(why);
        ASSERT_NE(fonts, nullptr) << why;
        root = &eng.world().CreateRoot("Canvas");
        root->size = {1080, 1920};
    }

    Element& Box(Element& parent, const std::string& name, Vector3 pos, Vector2 size, Color c) {
        Element& e = parent.CreateChild(name);
        e.localPosition = pos;
        e.size = size;
        e.AddComponent<Image>().color = c;
        return e;
    }

    // Returns a reference, not a copy, so read the pixels wanted from one frame before drawing the
    // next.
    const Bitmap& Draw() { return off->Draw(eng.world()); }

    // The pixel under a canvas point (origin at the centre, y up).
    static Rgb At(const Bitmap& f, float x, float y) {
        // Canvas (-60, 0) is column 480, row 960. Nothing checks the range: x must stay within
        // -540 to 539 and y within -959 to 960.
        const int px = static_cast<int>(x + 540), py = static_cast<int>(960 - y);
        const std::uint32_t p = f.Row(py)[px];
        return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
                static_cast<int>(p & 255)};
    }
    static bool Near(Rgb a, Rgb b, int tol = 3) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol &&
               std::abs(a.b - b.b) <= tol;
    }
};

constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1};

TEST_F(RendererTest, DrawsInTreeOrderAndSkipsHiddenOrTransparentElements) {
    // This box spans x from -100 to 100 and the next one 0 to 200. They share the point x = 50,
    // while x = -60 belongs to this box and its child alone.
    Element& a = Box(*root, "a", {0, 0}, {200, 200}, kRed);
    Box(*root, "b", {100, 0}, {200, 200}, kBlue);
    Element& child = Box(a, "child", {-60, 0}, {40, 40}, kGreen);
    const Bitmap& f = Draw();
    EXPECT_TRUE(Near(At(f, 50, 0), {0, 0, 255}));   // the later sibling on top
    EXPECT_TRUE(Near(At(f, -60, 0), {0, 255, 0}));  // a child over its parent
    EXPECT_TRUE(Near(At(f, -300, 0), {0, 0, 0}));   // nothing: black
    // Moves the red box behind its sibling in the list, so it is drawn later and wins the shared
    // strip.
    a.SetAsLastSibling();
    EXPECT_TRUE(Near(At(Draw(), 50, 0), {255, 0, 0}));
    child.SetActive(false);
    EXPECT_TRUE(Near(At(Draw(), -60, 0), {255, 0, 0}));
    a.GetComponent<Image>()->color = {1, 0, 0, 0};  // no picture and transparent: invisible
    EXPECT_TRUE(Near(At(Draw(), -60, 0), {0, 0, 0}));
    a.GetComponent<Image>()->color = {1, 0, 0, 0.5f};
    // Half of 255 over black gives about 128.
    EXPECT_TRUE(Near(At(Draw(), -60, 0), {128, 0, 0}, 4));
    a.GetComponent<Image>()->SetEnabled(false);
    EXPECT_TRUE(Near(At(Draw(), -60, 0), {0, 0, 0}));
}

TEST_F(RendererTest, PositionScaleAndRotationComposeDownTheTree) {
    Element& parent = root->CreateChild("parent");
    parent.localPosition = {100, 50};
    parent.localScale = {2, 2, 1};
    Box(parent, "dot", {50, 0}, {20, 20}, kRed);  // at 100 + 2*50 = 200, 40 wide
    const Bitmap& f = Draw();
    EXPECT_TRUE(Near(At(f, 200, 50), {255, 0, 0}));
    EXPECT_TRUE(Near(At(f, 218, 50), {255, 0, 0}));
    EXPECT_TRUE(Near(At(f, 150, 50), {0, 0, 0}));
    parent.localRotation = {0, 0, 90};  // counter-clockwise: +x turns to +y
    const Bitmap& g = Draw();
    EXPECT_TRUE(Near(At(g, 100, 150), {255, 0, 0}));
    EXPECT_TRUE(Near(At(g, 200, 50), {0, 0, 0}));
    // A window's frame of half the canvas size shows the same, at half scale.
    parent.localRotation = {};
    draw::Renderer small(*fonts, art::GameRecipes(), 0);
    Bitmap half(540, 960);
    small.Render(eng.world(), half);
    auto red = [&](int x, int y) { return ((half.Row(y)[x] >> 16) & 255) > 200; };
    EXPECT_TRUE(red(270 + 100, 480 - 25));
    EXPECT_TRUE(red(270 + 108, 480 - 25));
    EXPECT_FALSE(red(270 + 75, 480 - 25));
    // Turning about y squashes x: at 60 degrees the box is half as wide.
    parent.localRotation = {0, 60, 0};
    const Bitmap& h = Draw();
    EXPECT_TRUE(Near(At(h, 150 + 8, 50), {255, 0, 0}));
    EXPECT_TRUE(Near(At(h, 150 + 13, 50), {0, 0, 0}));
}

// At a phone's scale a picture is painted at its whole-pixel size: upright and unscaled, it is
// copied pixel for pixel (no resampling blur); scaled, it is still resampled to its size. What
// a scroll view's clip leaves wholly out of sight is not listed at all.
TEST_F(RendererTest, UprightPicturesAreCopiedWholeAndWhatAViewHidesIsNotListed) {
    Element& tile = Box(*root, "tile", {100.3f, 50}, {84, 58}, {1, 1, 1, 1});
    tile.GetComponent<Image>()->sprite = {"tile_king_of_hearts"};
    Element& half = Box(*root, "half", {-300, 50}, {84, 58}, {1, 1, 1, 1});
    half.GetComponent<Image>()->sprite = {"tile_queen_of_spades"};
    half.localScale = Vector3::Uniform(0.5f);
    Element& view = root->CreateChild("view");
    view.localPosition = {0, -400};
    view.size = {1080, 200};
    auto& list = view.AddComponent<ScrollView>();
    list.maxOffset = 1000;
    Element& seen = Box(*root, "seen", {0, -400}, {100, 100}, {0, 1, 0, 1});
    Element& gone = Box(*root, "gone", {0, -700}, {100, 100}, {0, 0, 1, 1});
    list.Add(seen);
    list.Add(gone);

    draw::Renderer renderer(*fonts, art::GameRecipes(), 0);
    Bitmap frame(390, 844);
    renderer.Render(eng.world(), frame);
    const auto& cmds = renderer.commands();
    ASSERT_EQ(cmds.size(), 3u);  // the tile, the half-size tile, the green box in the view
    EXPECT_NEAR(cmds[0].m.a, 1, 1e-4);
    EXPECT_NEAR(cmds[0].m.d, 1, 1e-4);
    EXPECT_EQ(cmds[0].bitmap->width, 30);  // 84 x 0.361 px
    EXPECT_NEAR(cmds[1].m.a, 0.5, 0.02);
    EXPECT_EQ(cmds[2].tint[1], 256);
    // Scrolled: the green box leaves the view and the blue one takes its place.
    list.ScrollTo(300);
    renderer.Render(eng.world(), frame);
    ASSERT_EQ(renderer.commands().size(), 3u);
    EXPECT_EQ(renderer.commands()[2].tint[1], 0);
    EXPECT_EQ(renderer.commands()[2].tint[2], 256);
}

TEST_F(RendererTest, PicturesAreTintedFilledFromTheLeftAndOverridden) {
    Element& coin = root->CreateChild("coin");
    coin.size = {200, 200};
    auto& img = coin.AddComponent<Image>();
    img.sprite = {"panel_gold"};
    // Kept from the untinted picture as the measure for the checks that follow.
    const Rgb gold = At(Draw(), 0, 0);
    EXPECT_GT(gold.r, 150);
    EXPECT_GT(gold.g, 100);
    img.color = {0, 0, 1, 1};  // multiplies: the gold loses red and green
    const Rgb tinted = At(Draw(), 0, 0);
    EXPECT_LT(tinted.r + tinted.g, 10);
    img.color = {1, 1, 1, 1};
    // The picture spans x from -100 to 100, so half of it ends at 0. The comparison with the gold
    // is loose because the point read is not the one sampled before.
    img.fillAmount = 0.5f;
    const Bitmap& half = Draw();
    EXPECT_TRUE(Near(At(half, -50, 0), gold, 12));
    EXPECT_TRUE(Near(At(half, 50, 0), {0, 0, 0}));
    img.fillAmount = 1;
    // The plain sprite stays set; the override must win over it.
    img.overrideSprite = {"back_deuces_wild"};
    const Rgb back = At(Draw(), -60, 0);  // the green lattice of the Deuces Wild back
    EXPECT_GT(back.g, back.r + 30);
    // A card of 190 x 266 fitted into 200 x 200 is about 143 wide and ends near x = -71, so x =
    // -95 is empty unless the picture is stretched.
    img.preserveAspect = true;  // a card in a square keeps its shape: the sides stay empty
    EXPECT_TRUE(Near(At(Draw(), -95, 0), {0, 0, 0}));
}

TEST_F(RendererTest, AButtonThatIsNotInteractableIsDimmedWithWhatItHolds) {
    Element& btn = Box(*root, "btn", {0, 0}, {300, 100}, {1, 1, 1, 1});
    auto& b = btn.AddComponent<Button>();
    Box(btn, "label", {100, 0}, {40, 40}, kGreen);
    EXPECT_TRUE(Near(At(Draw(), 0, 0), {255, 255, 255}));
    b.interactable = false;
    const Bitmap& f = Draw();
    // The same factor must reach the label, a child with no Button of its own: its green drops to
    // this value and its red and blue stay 0.
    const int dim = static_cast<int>(255 * draw::Renderer::kDim);
    EXPECT_TRUE(Near(At(f, 0, 0), {dim, dim, dim}, 4));
    EXPECT_TRUE(Near(At(f, 100, 0), {0, dim, 0}, 4));
}

TEST_F(RendererTest, TextIsDrawnInItsColourAndAlignedInItsRectangle) {
    Element& e = root->CreateChild("label");
    e.size = {800, 120};
    auto& t = e.AddComponent<Text>();
    t.text = "DEAL";
    t.fontSize = 80;
    t.color = {1, 1, 0, 1};
    // Gives the mean x of the ink relative to the canvas centre, scanning just the label's 800 x
    // 120 box. Pixels with red of 128 or less are skipped, which leaves out soft edges.
    auto inkCentre = [&](const Bitmap& f, int& count) {
        double sx = 0;
        count = 0;
        for (int y = 960 - 60; y < 960 + 60; ++y)
            for (int x = 140; x < 940; ++x) {
                const std::uint32_t p = f.Row(y)[x];
                if (((p >> 16) & 255) > 128) {
                    EXPECT_GT((p >> 8) & 255, 100u);  // yellow, not some other colour
                    EXPECT_LT(p & 255, 60u);
                    sx += x - 540;
                    ++count;
                }
            }
        // Without any ink the result is 0, the same as for centred text, so the caller has to
        // check the count too.
        return count ? sx / count : 0.0;
    };
    int n = 0;
    EXPECT_NEAR(inkCentre(Draw(), n), 0, 10);
    EXPECT_GT(n, 500);
    t.align = Text::Align::Left;
    // The box's left edge is at -400; a short word set against it has its middle well left of
    // -200.
    EXPECT_LT(inkCentre(Draw(), n), -200);
    t.align = Text::Align::Right;
    EXPECT_GT(inkCentre(Draw(), n), 200);
    // Text too long for its box shrinks to fit instead of spilling over the neighbours.
    t.align = Text::Align::Center;
    t.text = "A MUCH LONGER LABEL THAN THE BOX CAN HOLD AT THIS SIZE";
    const Bitmap& f = Draw();
    int outside = 0;
    // Scans the full width and 40 rows above and below the box, which itself covers columns 140 to
    // 939 and rows 900 to 1019.
    for (int y = 960 - 100; y < 960 + 100; ++y)
        for (int x = 0; x < 1080; ++x)
            if (x < 140 || x >= 940 || y < 900 || y >= 1020)
                if (((f.Row(y)[x] >> 16) & 255) > 128) ++outside;
    EXPECT_EQ(outside, 0);
}

TEST_F(RendererTest, ParticlesAreDrawnWhileTheyLiveAndFade) {
    Element& e = root->CreateChild("sparks");
    e.localPosition = {0, 300};
    auto& fx = e.AddComponent<ParticleEffect>();
    fx.color = {1, 0.5f, 0, 1};
    fx.duration = 0.2f;
    fx.Play();
    // Samples every second pixel in both directions. The low threshold still counts particles that
    // have begun to fade.
    auto lit = [&] {
        const Bitmap& f = Draw();
        int n = 0;
        for (int y = 0; y < 1920; y += 2)
            for (int x = 0; x < 1080; x += 2)
                if (((f.Row(y)[x] >> 16) & 255) > 60) ++n;
        return n;
    };
    // At 0.1 s the effect is halfway through its duration of 0.2 s; two seconds later the last
    // particle must be gone as well.
    eng.Run(0.1);
    const int early = lit();
    EXPECT_GT(early, 20);
    eng.Run(2.0);
    EXPECT_EQ(lit(), 0);
}

// A new screen's pictures take the room of the last one's before they are painted, so the
// picture cache never holds two screens' worth at once (a page's memory, once grown, stays).
TEST_F(RendererTest, ANewScreensPicturesReplaceTheLastOnesWithinTheCacheBudget) {
    draw::Renderer renderer(*fonts, art::GameRecipes(), 0);
    Bitmap frame(1080, 1920);
    const size_t budget = draw::Renderer::PictureBudget(frame.width, frame.height);
    // As many whole-screen backdrops a screen (each of a size of its own) as the budget holds.
    const int kBackdrops =
        static_cast<int>(budget / (static_cast<size_t>(frame.width) * frame.height * 4));
    std::vector<Element*> backdrops;
    for (int i = 0; i < kBackdrops; ++i) {
        backdrops.push_back(&root->CreateChild("Backdrop" + std::to_string(i)));
        backdrops.back()->AddComponent<Image>().sprite = {"menu_bg"};
    }
    auto screen = [&](int first) {
        for (int i = 0; i < kBackdrops; ++i)
            backdrops[i]->size = {static_cast<float>(1080 - first - i), 1920};
    };
    screen(0);
    renderer.Render(eng.world(), frame);
    const size_t one = renderer.CacheBytes();
    EXPECT_GT(one, budget / 2);
    screen(kBackdrops);
    renderer.Render(eng.world(), frame);
    EXPECT_LE(renderer.CacheBytes(), budget);
    EXPECT_GE(renderer.CacheBytes(), one - (1u << 20));  // the new screen's are all there
}

// A screen whose pictures are more than the budget keeps them all from frame to frame: the
// next frame paints nothing again (a menu at rest stays asleep).
TEST_F(RendererTest, AScreenOverTheBudgetIsNotRepaintedEveryFrame) {
    draw::Renderer renderer(*fonts, art::GameRecipes(), 0);
    Bitmap frame(540, 960);
    const size_t budget = draw::Renderer::PictureBudget(frame.width, frame.height);
    const int backdrops = static_cast<int>(budget / draw::Renderer::FrameBytes(540, 960)) + 2;
    for (int i = 0; i < backdrops; ++i) {
        Element& e = root->CreateChild("Backdrop" + std::to_string(i));
        e.AddComponent<Image>().sprite = {"menu_bg"};
        e.size = {static_cast<float>(1080 - 4 * i), 1920};  // a pixel size of its own each
    }
    renderer.Render(eng.world(), frame);
    EXPECT_GT(renderer.PictureBytes(), budget);
    for (int i = 0; i < 3; ++i) {
        renderer.Render(eng.world(), frame);
        EXPECT_EQ(renderer.PaintedBytes(), 0u) << "frame " << i;
    }
}

// A picture of one colour (a dimming overlay) is kept as one pixel and composites exactly as
// the whole one: placed, scaled, turned, tinted and filled.
TEST(CompactPicture, CompositesAsTheWholePicture) {
    Bitmap whole(200, 120, draw::PackArgb(128, 10, 20, 30));
    whole.Finish();
    Bitmap one = whole;
    one.Compact();
    EXPECT_EQ(one.Bytes(), 4u);
    EXPECT_TRUE(one.compact());
    struct Case {
        const char* what;
        draw::PixelTransform m;
        bool tint;
        float fill;
    };
    const Case cases[] = {
        {"placed", {1, 0, 0, 1, 30, 40}, false, 1},
        {"tinted and half filled", {1, 0, 0, 1, 30, 40}, true, 0.5f},
        {"scaled", {1.37f, 0, 0, 0.8f, 10.3f, 20.6f}, false, 1},
        {"turned and tinted", {0.9f, -0.4f, 0.4f, 0.9f, 120, 10}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bitmap a(320, 240), b(320, 240);
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                a.Row(y)[x] = b.Row(y)[x] = draw::PackArgb(255, x % 256, y, (x + y) % 256);
        draw::DrawCommand cmd;
        cmd.m = c.m;
        cmd.fill = c.fill;
        if (c.tint) draw::SetTint(cmd, 0.9f, 0.5f, 0.2f, 0.7f);
        cmd.bitmap = &whole;
        draw::Composite(a, cmd, 0, 240);
        cmd.bitmap = &one;
        draw::Composite(b, cmd, 0, 240);
        EXPECT_EQ(a.px, b.px);
    }
}

TEST_F(RendererTest, BadValuesDrawNothingRatherThanFail) {
    const float nan = std::nanf(""), inf = INFINITY;
    Box(*root, "nan", {nan, 0}, {100, 100}, kRed);
    Box(*root, "far", {1e20f, -1e20f}, {100, 100}, kRed);
    Box(*root, "huge", {0, 0}, {inf, 1e9f}, kRed).localScale = {1e30f, 1e30f, 1};
    Box(*root, "flat", {0, 0}, {0, -5}, kRed);
    // The image is fully transparent, so whatever appears here could come just from the text.
    Element& t = Box(*root, "text", {0, 0}, {nan, 10}, {1, 1, 1, 0});
    auto& text = t.AddComponent<Text>();
    text.text = "\xff\xfe not UTF-8";
    text.fontSize = 1e9f;
    Element& sparks = Box(*root, "sparks", {0, 0}, {10, 10}, {1, 1, 1, 0});
    auto& fx = sparks.AddComponent<ParticleEffect>();
    fx.rate = 2000;
    fx.Play();
    // Particles are made while the scale is still valid, so that live ones meet the NaN scale when
    // the frame is drawn.
    eng.Run(0.2);
    sparks.localScale = {nan, nan, 1};
    const Bitmap& f = Draw();
    // The point lies away from the origin, where the oversized red box would show if its values
    // were taken as they are.
    EXPECT_TRUE(Near(At(f, 300, 700), {0, 0, 0}));
}

TEST_F(RendererTest, ScreenshotsAreWrittenAsFullSizePngs) {
    Box(*root, "a", {0, 0}, {400, 400}, kRed);
    const std::string path = std::string(VP_BINARY_DIR) + "/renderer-test-shot.png";
    std::string error;
    ASSERT_TRUE(draw::SaveScreenshot(eng, art::GameRecipes(), path, error)) << error;
    Bitmap back;
    ASSERT_TRUE(draw::ReadPng(path, back, error)) << error;
    ASSERT_EQ(back.width, 1080);
    ASSERT_EQ(back.height, 1920);
    // The test itself never calls Draw, so this frame is the one SaveScreenshot made through the
    // same shared Offscreen.
    EXPECT_EQ(back.px, off->frame().px);
    EXPECT_TRUE(Near(At(back, 0, 0), {255, 0, 0}));
    std::remove(path.c_str());
    EXPECT_FALSE(draw::SaveScreenshot(eng, art::GameRecipes(), "/nonexistent-dir/shot.png", error));
    EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos);
}

// Drawing only what changed: a frame drawn band by band must match one drawn whole, and a
// frame in which nothing changed composites nothing.
class FrameChangesTest : public RendererTest, public ::testing::WithParamInterface<int> {
  protected:
    // The base version has to run first, since it creates the root that the boxes are added to.
    // The felt must stay the first child: one step below finds it as Child(0), and it covers every
    // row.
    void SetUp() override {
        RendererTest::SetUp();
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

    // The band (of the 540 x 960 frame) holding canvas height y.
    static int BandAt(float y) {
        // Canvas height becomes a row at half size, then a band. With 16 rows to a band, y = 533
        // is row 213 in band 13.
        return static_cast<int>((960 - y) / 2) / draw::Renderer::kBandRows;
    }

    // The bands the last frame composited.
    std::vector<int> Composited() const {
        std::vector<int> out;
        // Turns row ranges back into band numbers, stepping one band at a time from the start of
        // each range.
        for (const draw::Renderer::Rows& r : changes.changedRows())
            for (int y = r.y0; y < r.y1; y += draw::Renderer::kBandRows)
                out.push_back(y / draw::Renderer::kBandRows);
        return out;
    }

    // Draws the changes, and checks the frame against one drawn whole by another renderer.
    void DrawAndCompare(const std::string& what) {
        // The frame must be the same bitmap each time, because bands that did not change keep the
        // pixels of earlier calls.
        changes.RenderChanged(eng.world(), frame);
        Bitmap whole(540, 960);
        reference.Render(eng.world(), whole);
        EXPECT_EQ(frame.px, whole.px) << "after " << what;
    }

    // The elements belong to the world's tree; these are just handles for the steps to change
    // them.
    Element *card = nullptr, *other = nullptr, *label = nullptr;
    draw::Renderer changes{*draw::Fonts::Shared(why_), art::GameRecipes(), GetParam()};
    // Always without workers, so the run with 2 workers also compares threaded drawing with
    // drawing on the caller.
    draw::Renderer reference{*draw::Fonts::Shared(why_), art::GameRecipes(), 0};
    Bitmap frame{540, 960};

  private:
    // Static because the renderers above use it in their initialisers; an ordinary member declared
    // down here would not be constructed yet.
    static inline std::string why_;
};

TEST_P(FrameChangesTest, AStillFrameCompositesNothingAndAMovingCardOnlyItsBands) {
    DrawAndCompare("the first frame");
    EXPECT_EQ(changes.bandsComposited(), 60);  // all of a new frame
    // Time passes but nothing in the scene moves, and that alone must not cause any drawing.
    eng.Step(1.0f / 60);
    DrawAndCompare("a frame with no change");
    EXPECT_EQ(changes.bandsComposited(), 0);
    EXPECT_TRUE(changes.changedRows().empty());

    // The card moves down 40 units: the bands of its old and new rows, nothing else.
    card->localPosition.y -= 40;
    DrawAndCompare("the card moved");
    const std::vector<int> bands = Composited();
    ASSERT_FALSE(bands.empty());
    // The card is 266 high, so its old top is at 400 + 133 = 533, band 13, and its new bottom at
    // 360 - 133 = 227, band 22. Those are 10 bands; the size limit of 12 leaves room for two more.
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
             // Here the card covers the other box. The next step gives it index 1, just above the
             // felt and below that box, so the overlap has to be redrawn without any movement.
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
        // Changes pile up: each step starts from the tree the previous one left, so the order of
        // the list matters.
        change();
        DrawAndCompare(what);
        if (what == "nothing") {
            EXPECT_EQ(changes.bandsComposited(), 0);
        } else if (what != "the background gone") {
            // The step that hides the background is left out because the felt spans the whole
            // frame, and all 60 bands may then change.
            EXPECT_LT(changes.bandsComposited(), 60) << what;
        }
    }
    // A frame of another size is drawn whole.
    Bitmap bigger(1080, 1920);
    changes.RenderChanged(eng.world(), bigger);
    // 1920 rows at 16 to a band make 120 bands, so none was carried over from the smaller frame.
    EXPECT_EQ(changes.bandsComposited(), 120);
}

// Runs each test once with all bands on the caller and once with two workers, under the names
// workers0 and workers2.
INSTANTIATE_TEST_SUITE_P(Workers, FrameChangesTest, ::testing::Values(0, 2),
                         [](const auto& info) { return "workers" + std::to_string(info.param); });

TEST(Fonts, AMissingFontNamesThePackageThatProvidesIt) {
    // A separate object, so the failed Open does not disturb the shared fonts the renderers use.
    draw::Fonts fonts;
    std::string why;
    EXPECT_FALSE(fonts.Open("/nonexistent-fonts", why));
    EXPECT_NE(why.find("DejaVuSans.ttf"), std::string::npos) << why;
    EXPECT_NE(why.find("fonts-dejavu-core"), std::string::npos) << why;
}

}  // namespace
