#include "platform/draw/renderer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/draw/paint.h"
#include "platform/engine/element.h"
#include "platform/engine/scroll.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"

namespace draw {

namespace {

// Budgets of the caches in frames' worth of pixels, so that they follow the frame's resolution:
// three for a screen's pictures and the last screen's backdrops, a quarter of one for the texts.
// Entries not drawn this frame go first when a budget is exceeded.
constexpr double kPictureBudgetFrames = 3;
constexpr double kTextBudgetFrames = 0.25;

PixelTransform FromAffine(const engine::Affine& a) {
    return {a.a, a.b, a.c, a.d, a.tx, a.ty};
}

// Texel space of a w x h texture drawn into a rectangle of rw x rh centred on (cx, cy) of an
// element's local space (y up).
PixelTransform RectFromTexels(int w, int h, float cx, float cy, float rw, float rh) {
    // The negative y scale makes texture rows run downwards in a space where y runs up. A 10 x 10
    // texture in a 20 x 20 rectangle at the origin puts texel corner (0, 0) at (-10, 10) and (10,
    // 10) at (10, -10).
    return {rw / w, 0, 0, -rh / h, cx - rw / 2, cy + rh / 2};
}

// The element's own space maps to frame pixels at the canvas's scale alone: no scale or
// rotation of its own or its parents'.
bool Upright(const PixelTransform& m, float scale) {
    const float eps = scale * 1e-4f;
    return std::fabs(m.a - scale) < eps && std::fabs(m.d + scale) < eps && std::fabs(m.b) < eps &&
           std::fabs(m.c) < eps;
}

// A rectangle of half-size hw x hh centred on the origin of an element's space lies wholly
// outside the frame rows of clip.
bool OutsideRows(const PixelTransform& m, float hw, float hh, Renderer::Rows clip) {
    if (clip.y0 == INT32_MIN && clip.y1 == INT32_MAX) return false;
    float lo = 1e30f, hi = -1e30f;
    for (float x : {-hw, hw})
        for (float y : {-hh, hh}) {
            lo = std::min(lo, m.c * x + m.d * y + m.ty);
            hi = std::max(hi, m.c * x + m.d * y + m.ty);
        }
    return hi < static_cast<float>(clip.y0) - 1 || lo > static_cast<float>(clip.y1) + 1;
}

// Rounds to whole pixels and clamps, so a tiny element still gets a bitmap one pixel wide and a
// huge one cannot ask for more than 4096.
int Px(float v) {
    return std::clamp(static_cast<int>(std::lround(v)), 1, 4096);
}

std::string PictureKey(const std::string& name, int w, int h) {
    std::string key = name;
    key += '@';
    key += std::to_string(w);
    key += 'x';
    key += std::to_string(h);
    return key;
}

// The result has at least one line, even for empty text, and a final newline adds an empty one.
// Carriage returns are dropped, so "a\r\nb" gives "a" and "b".
std::vector<std::string> SplitLines(const std::string& s) {
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == '\n')
            out.emplace_back();
        else if (c != '\r')
            out.back() += c;
    }
    return out;
}

}  // namespace

const Renderer::Entry& Renderer::Request(const std::string& name, int w, int h) {
    if (queueing_) {
        static const Entry kNone;
        warm_.push_back({name, w, h});
        return kNone;
    }
    std::string key = PictureKey(name, w, h);
    auto it = pictures_.find(key);
    if (it == pictures_.end()) {
        it = pictures_.emplace(std::move(key), Entry{}).first;
        it->second.id = ++nextId_;
        pending_.push_back({name, w, h, &it->second});
    }
    it->second.used = frame_;
    return it->second;
}

void Renderer::PaintPending() {
    paintedBytes_ = 0;
    if (pending_.empty()) return;
    // Room first: what a new scene paints must not come on top of a full cache of the last
    // one's pictures (the memory of a page, once grown, is never given back).
    size_t need = 0;
    for (const Pending& p : pending_)
        need += static_cast<size_t>(p.w) * static_cast<size_t>(p.h) * 4;
    const size_t budget = PictureBudget(frameWidth_, frameHeight_);
    Trim(pictures_, pictureBytes_, need < budget ? budget - need : 0);
    // Biggest first, shared out to the bands' threads one picture at a time.
    std::sort(pending_.begin(), pending_.end(),
              [](const Pending& a, const Pending& b) { return a.w * a.h > b.w * b.h; });
    std::atomic<size_t> next{0};
    bands_.Run(bands_.bands(), [&](int, int) {
        for (size_t i; (i = next++) < pending_.size();) {
            const Pending& p = pending_[i];
            p.entry->bitmap = recipes_.Picture(p.name, p.w, p.h, fonts_);
            p.entry->bitmap.Compact();
        }
    });
    for (const Pending& p : pending_)
        paintedBytes_ += p.entry->bitmap.Bytes();
    pictureBytes_ += paintedBytes_;
    pending_.clear();
}

void Renderer::QueueWarm(const engine::World& aside, int frameWidth, int frameHeight) {
    const float scale = scale_;
    const PixelTransform canvas = canvas_;
    const size_t commands = commands_.size();
    warm_.clear();
    scale_ = static_cast<float>(frameWidth) / kCanvasWidth;
    canvas_ = {scale_, 0, 0, -scale_, frameWidth / 2.0f, frameHeight / 2.0f};
    queueing_ = true;
    for (auto& root : aside.roots())
        Visit(*root, 1.0f, {INT32_MIN, INT32_MAX});
    queueing_ = false;
    commands_.resize(commands);  // the last frame's list stays as it was
    scale_ = scale;
    canvas_ = canvas;
}

bool Renderer::WarmSome(double ms) {
    const auto start = std::chrono::steady_clock::now();
    const size_t budget = PictureBudget(frameWidth_, frameHeight_);
    size_t done = 0;
    while (done < warm_.size()) {
        const Warm& w = warm_[done];
        std::string key = PictureKey(w.name, w.w, w.h);
        if (!pictures_.count(key)) {
            // Never at the cost of what the frames now show.
            if (pictureBytes_ + static_cast<size_t>(w.w) * w.h * 4 > budget) {
                done = warm_.size();
                break;
            }
            Entry e;
            e.id = ++nextId_;
            e.used = frame_;
            e.bitmap = recipes_.Picture(w.name, w.w, w.h, fonts_);
            e.bitmap.Compact();
            pictureBytes_ += e.bitmap.Bytes();
            pictures_.emplace(std::move(key), std::move(e));
        }
        ++done;
        if (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count() >= ms)
            break;
    }
    warm_.erase(warm_.begin(), warm_.begin() + static_cast<std::ptrdiff_t>(done));
    return !warm_.empty();
}

// Lays out and renders text at once, not queued like pictures, because DrawText needs the finished
// size to place it. The key holds what shapes the bitmap: text, size, weight, shadow, alignment
// and box. Colour is left out because DrawText applies it as a tint, so recolouring text reuses
// the entry unless it switches the shadow on or off.
const Renderer::Entry& Renderer::TextBitmap(const std::string& text, int px, bool bold, int align,
                                            int boxW, int boxH, bool shadow) {
    std::string key = text;
    key += '\x1f';
    key += std::to_string(px) + (bold ? "b" : "r") + (shadow ? "s" : "") + std::to_string(align) +
           ":" + std::to_string(boxW) + "x" + std::to_string(boxH);
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.used = frame_;
        return it->second;
    }
    const Face face = bold ? Face::SansBold : Face::Sans;
    const std::vector<std::string> paragraphs = SplitLines(text);
    std::vector<std::string> lines;
    std::vector<int> widths;
    int size = px, skip = px;
    // Text may shrink to two fifths of the size asked for, but not below 8: 40 stops at 16, 15
    // stops at 8. Text asked for at 8 or less is not shrunk at all.
    const int minSize = std::max(8, px * 2 / 5);
    for (;;) {
        lines.clear();
        widths.clear();
        skip = fonts_.LineSkip(face, size);
        for (const std::string& para : paragraphs) {
            // Greedy word wrap; a word wider than the box keeps a line of its own.
            std::string line;
            size_t pos = 0;
            // The test is <= so that an empty paragraph still makes one pass and a blank line
            // survives as an empty entry in lines.
            while (pos <= para.size()) {
                size_t next = para.find(' ', pos);
                if (next == std::string::npos) next = para.size();
                const std::string word = para.substr(pos, next - pos);
                const std::string trial = line.empty() ? word : line + " " + word;
                int tw = 0, th = 0;
                fonts_.Measure(trial, face, size, tw, th);
                if (tw > boxW && !line.empty()) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = trial;
                }
                pos = next + 1;
            }
            lines.push_back(line);
        }
        int widest = 0;
        for (auto& l : lines) {
            int tw = 0, th = 0;
            fonts_.Measure(l, face, size, tw, th);
            widths.push_back(tw);
            widest = std::max(widest, tw);
        }
        const int height = skip * static_cast<int>(lines.size());
        // The width must fit, while the height may run a quarter over: a box 40 high accepts 50.
        // Otherwise the size drops by a tenth and all is wrapped again, as in 40, 36, 32, 28. At
        // the smallest size the layout is taken even if it does not fit.
        if ((widest <= boxW && height <= boxH * 5 / 4) || size <= minSize) break;
        size = std::max(minSize, size * 9 / 10);
    }
    int widest = 1;
    for (int w : widths)
        widest = std::max(widest, w);
    // The two extra pixels leave a border of one pixel on each side, which is why the lines below
    // start at 1. Since widest is at least 1, the block has a width even when the lines measure
    // zero.
    Bitmap block(widest + 2, skip * static_cast<int>(lines.size()) + 2);
    for (size_t i = 0; i < lines.size(); ++i) {
        Bitmap line = fonts_.Render(lines[i], face, size);
        // A blank line draws nothing but keeps its height, since y comes from the line's index.
        if (line.Empty()) continue;
        line.Finish();
        int x = 1;
        // With widest 100 and a line of 60, centring gives x = 21 and right alignment x = 41.
        if (align == 1) x = 1 + (widest - line.width) / 2;
        if (align == 2) x = 1 + widest - line.width;
        paint::Draw(block, line, x, 1 + static_cast<int>(i) * skip);
    }
    Entry e;
    e.id = ++nextId_;
    e.used = frame_;
    // Taken before the shadow enlarges the bitmap, so that DrawText aligns by the letters alone.
    e.innerW = block.width;
    e.innerH = block.height;
    if (shadow) {
        // A soft dark shadow a little below light letters, so they read on any felt.
        const int r = std::max(1, size / 22), off = std::max(1, size / 18);
        const Bitmap blur = paint::BlurAlpha(block, r);
        Bitmap withShadow(blur.width + off, blur.height + off);
        paint::DrawMask(withShadow, blur, off, off, paint::Solid{{0, 0, 0, 0.6f}});
        block.Finish();
        // The letters go over the shadow at (r, r), and that corner is stored as the inset. At
        // size 44 both the blur radius and the offset are 2.
        paint::Draw(withShadow, block, r, r);
        e.insetX = e.insetY = r;
        block = std::move(withShadow);
    }
    // Finished after the last drawing into it, so what Finish computes matches the final pixels.
    block.Finish();
    e.bitmap = std::move(block);
    textBytes_ += e.bitmap.Bytes();
    return texts_.emplace(std::move(key), std::move(e)).first->second;
}

void Renderer::Trim(std::unordered_map<std::string, Entry>& map, size_t& bytes, size_t budget) {
    if (bytes <= budget) return;
    std::vector<std::pair<std::uint64_t, const std::string*>> order;
    for (auto& [k, e] : map)
        if (e.used < frame_) order.push_back({e.used, &k});
    std::sort(order.begin(), order.end());
    std::vector<std::string> drop;
    size_t freed = 0;
    for (auto& [used, k] : order) {
        if (bytes - freed <= budget * 3 / 4) break;
        freed += map.at(*k).bitmap.Bytes();
        drop.push_back(*k);
    }
    for (auto& k : drop)
        map.erase(k);
    bytes -= freed;
}

size_t Renderer::PictureBudget(int frameWidth, int frameHeight) {
    return static_cast<size_t>(kPictureBudgetFrames *
                               static_cast<double>(FrameBytes(frameWidth, frameHeight)));
}

size_t Renderer::TextBudget(int frameWidth, int frameHeight) {
    return static_cast<size_t>(kTextBudgetFrames *
                               static_cast<double>(FrameBytes(frameWidth, frameHeight)));
}

void Renderer::Evict() {
    Trim(pictures_, pictureBytes_, PictureBudget(frameWidth_, frameHeight_));
    Trim(texts_, textBytes_, TextBudget(frameWidth_, frameHeight_));
}

void Renderer::Build(const engine::World& world, int frameWidth, int frameHeight) {
    frameWidth_ = frameWidth;
    frameHeight_ = frameHeight;
    // Before the frame count moves on: what the last frame drew is the screen's, and stays.
    Evict();
    ++frame_;
    commands_.clear();
    scale_ = static_cast<float>(frameWidth) / world.canvasSize().x;
    // Canvas units, origin at the centre and y up, to frame pixels.
    canvas_ = {scale_, 0, 0, -scale_, frameWidth / 2.0f, frameHeight / 2.0f};
    for (auto& root : world.roots())
        Visit(*root, 1.0f, {INT32_MIN, INT32_MAX});
    PaintPending();
}

void Renderer::Visit(const engine::Element& e, float dim, Rows clip) {
    if (!e.activeSelf() || e.IsDestroyed()) return;
    if (auto* c = e.GetComponent<engine::ClipToView>(); c && c->view) {
        // The view's rows of the frame, rounded as its own pictures are.
        const PixelTransform v = canvas_.Then(FromAffine(c->view->WorldTransform()));
        const float hw = c->view->size.x / 2, hh = c->view->size.y / 2;
        float lo = 1e30f, hi = -1e30f;
        for (float x : {-hw, hw})
            for (float y : {-hh, hh}) {
                lo = std::min(lo, v.c * x + v.d * y + v.ty);
                hi = std::max(hi, v.c * x + v.d * y + v.ty);
            }
        clip.y0 = std::max(clip.y0, static_cast<int>(std::lround(lo)));
        clip.y1 = std::min(clip.y1, static_cast<int>(std::lround(hi)));
    }
    const size_t first = commands_.size();
    if (auto* button = e.GetComponent<engine::Button>(); button && !button->interactable)
        dim *= kDim;
    const PixelTransform world = canvas_.Then(FromAffine(e.WorldTransform()));
    const float w = e.size.x, h = e.size.y;

    for (auto& comp : e.components()) {
        if (!comp->enabled()) continue;
        if (auto* img = dynamic_cast<const engine::Image*>(comp.get())) {
            const engine::Picture& pic = img->shown();
            if (!pic.Valid() && img->color.a <= 0) continue;
            float rw = w, rh = h;
            if (img->preserveAspect && pic.Valid())
                if (const float aspect = recipes_.Aspect(pic.name); aspect > 0) {
                    if (rw / rh > aspect)
                        rw = rh * aspect;
                    else
                        rh = rw / aspect;
                }
            if (rw <= 0 || rh <= 0) continue;
            // Scrolled wholly out of its view: neither painted nor listed.
            if (OutsideRows(world, rw / 2, rh / 2, clip)) continue;
            // Painted after the walk: the size is what was asked for.
            const int tw = Px(rw * scale_), th = Px(rh * scale_);
            const Entry& tex = Request(pic.name, tw, th);
            DrawCommand cmd;
            cmd.bitmap = &tex.bitmap;
            cmd.contentId = tex.id;
            // Painted at the size it is shown: an upright, unscaled element draws its picture
            // pixel for pixel (a copy, not a resampling) within the half pixel of rounding.
            if (Upright(world, scale_)) {
                rw = static_cast<float>(tw) / scale_;
                rh = static_cast<float>(th) / scale_;
            }
            cmd.m = world.Then(RectFromTexels(tw, th, 0, 0, rw, rh));
            cmd.fill = engine::Clamp01(img->fillAmount);
            const engine::Color& c = img->color;
            if (dim != 1 || c.r != 1 || c.g != 1 || c.b != 1 || c.a != 1)
                SetTint(cmd, c.r * dim, c.g * dim, c.b * dim, c.a);
            commands_.push_back(cmd);
        } else if (auto* text = dynamic_cast<const engine::Text*>(comp.get())) {
            // Letters may spill over their box (a shadow, a size too large to fit): a margin
            // of the box's height or twice the letters', whichever is more.
            if (OutsideRows(world, w / 2, std::max(h * 1.5f, text->fontSize * 2), clip)) continue;
            DrawText(e, *text, world, dim);
        } else if (auto* fx = dynamic_cast<const engine::ParticleEffect*>(comp.get())) {
            if (fx->particles().empty()) continue;
            const std::string& name = fx->sprite.Valid() ? fx->sprite.name : "spark";
            const int side = Px(kParticleSize * scale_);
            const Entry& tex = Request(name, side, side);
            for (auto& p : fx->particles()) {
                const float life = p.life > 0 ? engine::Clamp01(p.age / p.life) : 1;
                const float s = kParticleSize * (1 - 0.4f * life);
                DrawCommand cmd;
                cmd.bitmap = &tex.bitmap;
                cmd.contentId = tex.id;
                cmd.m = world.Then(RectFromTexels(side, side, p.position.x, p.position.y, s, s));
                SetTint(cmd, fx->color.r * dim, fx->color.g * dim, fx->color.b * dim,
                        fx->color.a * (1 - life));
                commands_.push_back(cmd);
            }
        }
    }
    for (size_t i = first; i < commands_.size(); ++i) {
        commands_[i].clipY0 = clip.y0;
        commands_[i].clipY1 = clip.y1;
    }
    for (auto& child : e.children())
        Visit(*child, dim, clip);
}

void Renderer::DrawText(const engine::Element& e, const engine::Text& t,
                        const PixelTransform& world, float dim) {
    if (t.text.empty() || t.color.a <= 0 || t.fontSize <= 0 || queueing_) return;
    const int align = t.align == engine::Text::Align::Left     ? 0
                      : t.align == engine::Text::Align::Center ? 1
                                                               : 2;
    const int boxW = Px(e.size.x * scale_), boxH = Px(e.size.y * scale_);
    const engine::Color& c = t.color;
    const bool light = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b > 0.5f && c.a > 0.5f;
    const Entry& entry =
        TextBitmap(t.text, Px(t.fontSize * scale_), t.bold, align, boxW, boxH, light);
    const Bitmap& tex = entry.bitmap;
    if (tex.Empty()) return;
    // The letters' block in canvas units, placed in the element's rectangle per alignment and
    // centred vertically; a shadow hangs outside it.
    const float iw = entry.innerW / scale_, ih = entry.innerH / scale_;
    float cx = 0;
    if (align == 0) cx = -e.size.x / 2 + iw / 2;
    if (align == 2) cx = e.size.x / 2 - iw / 2;
    const float left = cx - iw / 2 - entry.insetX / scale_;
    const float top = ih / 2 + entry.insetY / scale_;
    const float bw = tex.width / scale_, bh = tex.height / scale_;
    DrawCommand cmd;
    cmd.bitmap = &tex;
    cmd.contentId = entry.id;
    cmd.m = world.Then(RectFromTexels(tex.width, tex.height, left + bw / 2, top - bh / 2, bw, bh));
    SetTint(cmd, t.color.r * dim, t.color.g * dim, t.color.b * dim, t.color.a);
    commands_.push_back(cmd);
}

// Applies the commands in list order, later ones over earlier ones, so only the first can be a
// background for the rest. It changes no member, which lets threads call it together on separate
// row ranges.
void Renderer::Composite(Bitmap& frame, int y0, int y1) const {
    // Black where nothing is drawn, unless an opaque background hides it all anyway.
    if (commands_.empty() || !CoversOpaquely(commands_.front(), frame.width, frame.height))
        for (int y = std::max(0, y0); y < std::min(frame.height, y1); ++y)
            std::fill_n(frame.Row(y), frame.width, PackArgb(255, 0, 0, 0));
    for (const DrawCommand& cmd : commands_)
        draw::Composite(frame, cmd, y0, y1);
}

namespace {

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    // splitmix64's finaliser over the running hash and the next value.
    std::uint64_t z = h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Takes the exact bit pattern, so the smallest move counts as a change. 0 and -0 differ too, which
// costs at most a needless redraw.
std::uint64_t Bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

std::uint64_t HashOf(const DrawCommand& c) {
    std::uint64_t h = Mix(0, c.contentId);
    for (float f : {c.m.a, c.m.b, c.m.c, c.m.d, c.m.tx, c.m.ty, c.fill})
        h = Mix(h, Bits(f));
    h = Mix(h, static_cast<std::uint32_t>(c.clipY0));
    h = Mix(h, static_cast<std::uint32_t>(c.clipY1));
    for (std::uint16_t t : c.tint)
        h = Mix(h, t);
    return h;
}

}  // namespace

void Renderer::HashBands(int frameWidth, int frameHeight, std::vector<std::uint64_t>& out) const {
    // Rounds up so that a short last band counts: 1080 rows make 68 bands, the last with 8 rows.
    const int bands = (frameHeight + kBandRows - 1) / kBandRows;
    // The black under an uncovered frame is part of every band's picture.
    const bool covered =
        !commands_.empty() && CoversOpaquely(commands_.front(), frameWidth, frameHeight);
    out.assign(bands, covered ? 1 : 2);
    for (const DrawCommand& cmd : commands_) {
        int y0 = 0, y1 = 0;
        RowsTouched(cmd, frameHeight, y0, y1);
        if (y0 >= y1) continue;
        const std::uint64_t h = HashOf(cmd);
        // Rows 10 to 39 touch bands 0 to 2. Each hash feeds into the next, so swapping two
        // commands changes the band even if the set is the same.
        for (int b = y0 / kBandRows; b <= (y1 - 1) / kBandRows; ++b)
            out[b] = Mix(out[b], h);
    }
}

void Renderer::CompositeBands(Bitmap& frame, const std::vector<bool>& dirty) {
    changed_.clear();
    bandsComposited_ = 0;
    int total = 0;
    for (size_t b = 0; b < dirty.size(); ++b) {
        if (!dirty[b]) continue;
        ++bandsComposited_;
        const int y0 = static_cast<int>(b) * kBandRows;
        const int y1 = std::min(frame.height, y0 + kBandRows);
        // Neighbouring dirty bands join into one range: bands 2, 3 and 5 give rows 32 to 64 and 80
        // to 96.
        if (!changed_.empty() && changed_.back().y1 == y0)
            changed_.back().y1 = y1;
        else
            changed_.push_back({y0, y1});
        total += y1 - y0;
    }
    if (total == 0) return;
    // The changed rows laid end to end, shared out to the bands' threads.
    bands_.Run(total, [&](int v0, int v1) {
        int base = 0;
        for (const Rows& r : changed_) {
            const int b = std::max(v0, base), e = std::min(v1, base + r.y1 - r.y0);
            if (b < e) Composite(frame, r.y0 + b - base, r.y0 + e - base);
            base += r.y1 - r.y0;
        }
    });
}

// Forgetting the last buffer makes every band dirty, so the frame is drawn whole whatever it held
// before.
void Renderer::Render(const engine::World& world, Bitmap& frame) {
    lastPixels_ = nullptr;
    RenderChanged(world, frame);
}

void Renderer::RenderChanged(const engine::World& world, Bitmap& frame) {
    Build(world, frame.width, frame.height);
    // The pointer is only compared, never read through. Equal sizes also mean that both hash lists
    // have the same length, which the loop below relies on.
    const bool same = lastPixels_ && lastPixels_ == frame.px.data() && lastWidth_ == frame.width &&
                      lastHeight_ == frame.height;
    HashBands(frame.width, frame.height, scratchHash_);
    std::vector<bool> dirty(scratchHash_.size(), true);
    if (same)
        for (size_t b = 0; b < dirty.size(); ++b)
            dirty[b] = scratchHash_[b] != bandHash_[b];
    CompositeBands(frame, dirty);
    // Swapping keeps both vectors' memory for the next frame.
    bandHash_.swap(scratchHash_);
    lastPixels_ = frame.px.data();
    lastWidth_ = frame.width;
    lastHeight_ = frame.height;
}

}  // namespace draw
