/*
 * Draws the shop's gift packs, diamond heaps, coin stacks and tab, and registers a drawing
 * function for each under its path. The path functions are shared by registration, the list of
 * paths and the drawing code, so a picture carries the name it was registered with. Pack pictures
 * take their colours and car count from a table, heaps take a growing share of one fixed
 * arrangement. Everything is painted back to front, so the order of calls decides what covers
 * what.
 */
#include "content/garage/ShopPictures.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/Hash.h"
#include "content/ui/PaintKit.h"
#include "content/ui/PictureCanvas.h"
#include "engine/core/Resources.h"

namespace content::pictures {

namespace {

using engine::Color;
using engine::Vector2;
using ui::kPi;
using ui::Mix;
using ui::Paint;
using ui::PictureCanvas;
using ui::Rgba;
using ui::Star;
using ui::Vertical;

// One cut gem, `s` pixels wide, centred on (cx, cy).
void Gem(PictureCanvas& c, float cx, float cy, float s) {
    const float h = s * 0.5f;
    // Points are given as fractions of s from the centre. The gem is s wide but reaches 0.36 s up
    // and 0.56 s down, so it hangs a little below cy.
    auto at = [&](float u, float v) { return Vector2{cx + u * s, cy + v * s}; };
    const Vector2 l = at(-0.5f, -0.1f), r = at(0.5f, -0.1f), tl = at(-0.28f, -0.36f), tr = at(0.28f, -0.36f);
    const Vector2 m1 = at(-0.18f, -0.1f), m2 = at(0.18f, -0.1f), t1 = at(-0.08f, -0.36f),
                  t2 = at(0.08f, -0.36f);
    const Vector2 bottom = at(0, 0.56f);
    // A dark copy goes under the facets with its sides and tip slightly lower. For s = 78 the tip
    // drops about 3 pixels, leaving a thin shadow that sets overlapping gems apart.
    c.Polygon({{l.x, l.y + h * 0.06f}, tl, tr, {r.x, r.y + h * 0.06f}, {bottom.x, bottom.y + h * 0.08f}},
              Rgba(8, 40, 90, 140));
    c.Polygon({l, tl, t1, m1}, Rgba(150, 235, 255));
    c.Polygon({m1, t1, t2, m2}, Rgba(215, 250, 255));
    c.Polygon({m2, t2, tr, r}, Rgba(110, 205, 250));
    c.Polygon({l, m1, bottom}, Rgba(60, 170, 240));
    c.Polygon({m1, m2, bottom}, Rgba(100, 200, 250));
    c.Polygon({m2, r, bottom}, Rgba(30, 130, 220));
    // Below s = 50 the two percent rule would give less than a pixel, so small gems keep a width
    // of 1.
    const float edge = std::max(1.0f, s * 0.02f);
    for (auto [a, b] : {std::pair{l, r}, {m1, bottom}, {m2, bottom}})
        c.Line(a, b, edge, Rgba(255, 255, 255, 110));
    c.Polygon(Star(tl.x + s * 0.04f, tl.y + s * 0.1f, s * 0.1f, s * 0.03f), Rgba(255, 255, 255, 230));
}

// ---- Gift packs ---------------------------------------------------------------------------------

struct PackLook {
    Color top, bottom;    // background
    Color box, boxShade;  // the gift box
    Color ribbon;
    int cars;  // car silhouettes in front of the box
};
// The row number is the gift index, so reordering rows changes which pack gets which look.
const PackLook kPacks[kGiftPacks] = {
    {Rgba(40, 120, 220), Rgba(14, 40, 96), Rgba(240, 80, 70), Rgba(170, 40, 40), Rgba(255, 214, 90), 2},
    {Rgba(150, 70, 210), Rgba(44, 18, 86), Rgba(40, 190, 150), Rgba(20, 120, 96), Rgba(255, 240, 160), 3},
    {Rgba(255, 186, 60), Rgba(150, 60, 10), Rgba(40, 40, 54), Rgba(16, 16, 24), Rgba(255, 214, 90), 5},
};

// A low sports car seen from the side, `w` pixels long, wheels on y = `ground`.
void CarSide(PictureCanvas& c, float x, float ground, float w, const Color& body) {
    // Every measure follows from w, with x as the left end. At w = 150, h is 45 and the roof
    // stands 47.25 above ground.
    const float h = w * 0.3f;
    c.Ellipse(x + w * 0.5f, ground + w * 0.02f, w * 0.55f, w * 0.05f, Rgba(0, 0, 0, 90));
    c.Polygon({{x, ground - h * 0.25f},
               {x + w * 0.06f, ground - h * 0.6f},
               {x + w * 0.32f, ground - h * 0.7f},
               {x + w * 0.46f, ground - h * 1.05f},
               {x + w * 0.74f, ground - h * 1.05f},
               {x + w * 0.9f, ground - h * 0.62f},
               {x + w, ground - h * 0.5f},
               {x + w, ground - h * 0.15f},
               {x + w * 0.02f, ground - h * 0.1f}},
              Vertical(ground - h * 1.05f, Mix(body, Color::white(), 0.35f), ground,
                       Mix(body, Color::black(), 0.3f)));
    c.Polygon({{x + w * 0.5f, ground - h * 0.95f},
               {x + w * 0.72f, ground - h * 0.95f},
               {x + w * 0.84f, ground - h * 0.64f},
               {x + w * 0.4f, ground - h * 0.66f}},
              Rgba(30, 40, 60, 230));
    for (float u : {0.22f, 0.8f}) {
        // Tyre and hub share a centre. At w = 150 the tyre's radius is 13.5 around a point 5.4
        // above ground, so it reaches 8.1 below that line; callers need to leave room for it.
        c.Circle(x + w * u, ground - h * 0.12f, h * 0.3f, Rgba(20, 20, 24));
        c.Circle(x + w * u, ground - h * 0.12f, h * 0.15f, Rgba(190, 194, 204));
    }
}

std::shared_ptr<engine::Asset> GiftPackPicture(int gift) {
    const int W = 512, H = 288;
    // The index is not checked here; registration passes only 0 to kGiftPacks - 1.
    const PackLook& look = kPacks[gift];
    PictureCanvas c(W, H);
    c.Fill(Vertical(0, look.top, H, look.bottom));
    // Rays behind the box.
    for (int k = 0; k < 12; ++k) {
        // Twelve rays start 30 degrees apart and are about 13 degrees wide. Their length of 600
        // carries them past the farthest corner, some 300 pixels from the origin, so no ray ends
        // inside the picture.
        const float a0 = static_cast<float>(k) * kPi / 6, a1 = a0 + kPi / 14;
        const Vector2 o{W * 0.5f, H * 0.46f};
        c.Polygon({o,
                   {o.x + 600 * std::cos(a0), o.y + 600 * std::sin(a0)},
                   {o.x + 600 * std::cos(a1), o.y + 600 * std::sin(a1)}},
                  Rgba(255, 255, 255, 26));
    }
    for (int k = 0; k < 40; ++k)
        c.Polygon(Star(Hash01(k, 31 + gift) * W, Hash01(k, 41 + gift) * H * 0.7f, 3 + 4 * Hash01(k, 51),
                       1.2f + 1.5f * Hash01(k, 52)),
                  Rgba(255, 255, 255, 150));

    // The box: a lid over a body, a ribbon both ways and a bow.
    const float bx0 = W * 0.5f - 96, bx1 = W * 0.5f + 96, by0 = 96, by1 = 232;
    // Drawn first and shifted by (6, 8), so it shows only to the right of the box and below it.
    c.RoundRect(bx0 + 6, by0 + 8, bx1 + 6, by1 + 8, 10, Rgba(0, 0, 0, 80));
    c.RoundRect(bx0, by0, bx1, by1, 10, Vertical(by0, look.box, by1, look.boxShade));
    // The lid spans y 66 to 104 and overlaps the body by 8, and it is 12 wider on each side.
    c.RoundRect(bx0 - 12, by0 - 30, bx1 + 12, by0 + 8, 8,
                Vertical(by0 - 30, Mix(look.box, Color::white(), 0.25f), by0 + 8, look.box));
    // This band starts at the lid's top, so it must follow the lid. The horizontal one comes after
    // it and crosses the body only, from y 146 to 172.
    c.RoundRect(W * 0.5f - 16, by0 - 30, W * 0.5f + 16, by1, 4, look.ribbon);
    c.RoundRect(bx0, by0 + 50, bx1, by0 + 76, 4, Mix(look.ribbon, look.boxShade, 0.25f));
    for (float side : {-1.0f, 1.0f}) {
        // The loops are mirrored about the centre. Their radius of 38 exceeds the offset of 34, so
        // they overlap in the middle, where the knot drawn afterwards covers the join. The darker
        // inner ellipse makes each loop look hollow.
        c.Ellipse(W * 0.5f + side * 34, by0 - 46, 38, 20, look.ribbon);
        c.Ellipse(W * 0.5f + side * 34, by0 - 46, 20, 9, Mix(look.ribbon, look.boxShade, 0.5f));
    }
    c.Circle(W * 0.5f, by0 - 40, 14, Mix(look.ribbon, Color::white(), 0.3f));

    // The pack's cars in front, spread across the foot of the picture.
    const Color bodies[] = {Rgba(230, 60, 50), Rgba(40, 140, 240), Rgba(250, 200, 40), Rgba(60, 200, 110),
                            Rgba(240, 240, 245)};
    const float carW = look.cars > 3 ? 120.0f : 150.0f;
    // Room for the left edges, with a margin of 20 at both sides. Five cars of 120 give 512 - 40 -
    // 120 = 352, so they start at 20, 108, 196, 284 and 372, overlap by 32 each, and the last ends
    // at 492.
    const float span = W - 40 - carW;
    for (int k = 0; k < look.cars; ++k) {
        // A single car would divide by zero here, so it is centred instead.
        const float t = look.cars == 1 ? 0.5f : static_cast<float>(k) / static_cast<float>(look.cars - 1);
        // Cars at even positions stand 10 pixels higher, which staggers the row.
        const float lift = (k % 2) ? 0.0f : 10.0f;
        CarSide(c, 20 + span * t, H - 18 - lift, carW, bodies[k % 5]);
    }
    // The whole catalogue's pack wears a crown of stars over the bow.
    if (gift == 2)
        for (int k = -2; k <= 2; ++k)
            c.Polygon(
                Star(W * 0.5f + static_cast<float>(k) * 40, 26 + std::abs(static_cast<float>(k)) * 6, 15, 6),
                Rgba(255, 240, 150));
    return c.ToPicture(GiftPack(gift));
}

// ---- Diamonds and coins -------------------------------------------------------------------------

std::shared_ptr<engine::Asset> DiamondHeapPicture(int pack) {
    const int W = 160, H = 128;
    PictureCanvas c(W, H);
    c.Ellipse(W * 0.5f, H - 14, 62, 10, Rgba(0, 0, 0, 70));
    // Back row first, so the front gems draw over it; each pack adds gems up to a full heap.
    struct Place {
        float x, y, s;
    };
    // Listed by the order in which gems join the heap: pack 0 shows the first, the large centre
    // one, and pack 7 shows all eight.
    const Place places[] = {
        {80, 66, 78},  {44, 84, 52}, {116, 84, 52}, {60, 50, 44},
        {102, 48, 46}, {22, 98, 36}, {138, 98, 36}, {80, 26, 40},
    };
    // The upper limit is the length of both places and order; adding a gem means extending all
    // three together.
    const int gems = std::clamp(pack + 1, 1, 8);
    const int order[] = {3, 4, 7, 0, 1, 2, 5, 6};  // drawing order back to front
    for (int k : order) {
        // Order holds indices into places, and those the pack has not reached are passed over.
        // Pack 3 has four gems and draws 3, 0, 1, 2.
        if (k >= gems) continue;
        const Place& p = places[k];
        Gem(c, p.x, p.y, p.s);
    }
    // Painted last, so this faint disc tints the gems of the three biggest packs as well as the
    // space around them.
    if (pack >= 5) c.Circle(W * 0.5f, 64, 58, Rgba(160, 230, 255, 30));
    return c.ToPicture(DiamondHeap(pack));
}

std::shared_ptr<engine::Asset> CoinStackPicture() {
    const int W = 160, H = 128;
    PictureCanvas c(W, H);
    c.Ellipse(W * 0.5f, H - 12, 64, 10, Rgba(0, 0, 0, 70));
    const float xs[] = {46, 80, 114};
    const int heights[] = {4, 6, 3};
    for (int s = 0; s < 3; ++s)
        for (int k = 0; k < heights[s]; ++k) {
            // Coins rise 12 pixels each from y 104, so the stack of six tops out at 44. The darker
            // ellipse 4 lower forms the rim.
            const float y = H - 24 - static_cast<float>(k) * 12;
            c.Ellipse(xs[s], y + 4, 28, 10, Rgba(150, 92, 10));
            c.Ellipse(xs[s], y, 28, 10, Vertical(y - 10, Rgba(255, 226, 110), y + 10, Rgba(232, 150, 20)));
        }
    // The stacks overlap, being 34 apart with coins 56 wide. Highlights wait for a second pass so
    // that no neighbouring stack paints over them; height minus one picks the top coin, y 68 for
    // the first stack.
    for (int s = 0; s < 3; ++s) {
        const float y = H - 24 - static_cast<float>(heights[s] - 1) * 12;
        c.Ellipse(xs[s], y, 20, 6, Rgba(255, 240, 160));
    }
    return c.ToPicture(kCoinStack);
}

// The shown tab is this picture untinted; the other is tinted a translucent grey, so it reads as
// the same tab dimmed.
std::shared_ptr<engine::Asset> TabPicture() {
    const int W = 256, H = 64;
    PictureCanvas c(W, H);
    c.RoundRect(1, 3, W - 1, H - 1, 14, Rgba(0, 0, 0, 90));
    // The face ends 2 pixels above the shadow, which leaves a thin dark lip at the bottom.
    c.RoundRect(1, 1, W - 1, H - 3, 14, Vertical(0, Rgba(255, 180, 64), H, Rgba(226, 118, 10)));
    c.RoundRect(6, 5, W - 6, H * 0.45f, 10, Rgba(255, 255, 255, 60));
    return c.ToPicture(kShopTab);
}

std::string Indexed(const char* prefix, int i, int count) {
    // An index outside the range falls back to 0, so the result still names a registered picture.
    return prefix + std::to_string(i >= 0 && i < count ? i : 0);
}

}  // namespace

std::string GiftPack(int gift) {
    return Indexed("UI/gift_pack", gift, kGiftPacks);
}
std::string DiamondHeap(int pack) {
    return Indexed("UI/diamond_heap", pack, kDiamondPacks);
}

// Thirteen paths: two fixed, three packs and eight heaps. A picture added to RegisterShopPictures
// must be added here too.
std::vector<std::string> ShopPicturePaths() {
    std::vector<std::string> paths = {kCoinStack, kShopTab};
    for (int i = 0; i < kGiftPacks; ++i) paths.push_back(GiftPack(i));
    for (int i = 0; i < kDiamondPacks; ++i) paths.push_back(DiamondHeap(i));
    return paths;
}

void RegisterShopPictures() {
    // One path stands for the whole set, since all are registered together. Registering the coin
    // stack elsewhere would make this skip the rest.
    if (engine::Resources::IsRegistered(kCoinStack)) return;
    engine::Resources::Register(kCoinStack, CoinStackPicture);
    engine::Resources::Register(kShopTab, TabPicture);
    for (int i = 0; i < kGiftPacks; ++i)
        engine::Resources::Register(GiftPack(i), [i] { return GiftPackPicture(i); });
    for (int i = 0; i < kDiamondPacks; ++i)
        engine::Resources::Register(DiamondHeap(i), [i] { return DiamondHeapPicture(i); });
}

}  // namespace content::pictures
