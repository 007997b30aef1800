/*
 * Draws the sign-in and roulette pictures from simple shapes and hands them to the resource
 * system. Registration stores a drawing function per path; when one runs, it paints a canvas back
 * to front and turns it into a picture under that same path. The prize pictures share a tile and
 * the coin and diamond helpers, while the marker also edits the finished picture's alpha. Later
 * shapes cover earlier ones, so the order of the drawing calls matters.
 */
#include "content/garage/RewardPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "content/ui/PaintKit.h"
#include "content/ui/PictureCanvas.h"
#include "engine/core/Picture.h"
#include "engine/core/Resources.h"

namespace content::pictures {

namespace {

using engine::Color;
using engine::Vector2;
using ui::kPi;
using ui::Paint;
using ui::PictureCanvas;
using ui::Rgba;
using ui::Star;
using ui::Vertical;

// Alpha stays as it was. A k above 1 brightens, and nothing is clamped here.
Color Shade(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// One coin seen from the side-top: a rim and a face, so a stack reads as coins.
void CoinAt(PictureCanvas& c, float cx, float cy, float r) {
    // The dark ellipse sits 0.22 r lower than the face, so only a crescent of it shows as the rim.
    // Stacks must be drawn from the bottom coin up for each face to cover the coin beneath.
    c.Ellipse(cx, cy + r * 0.22f, r, r * 0.55f, Rgba(150, 92, 10));
    c.Ellipse(cx, cy, r, r * 0.55f,
              Vertical(cy - r * 0.55f, Rgba(255, 228, 120), cy + r * 0.55f, Rgba(232, 150, 20)));
    c.Ellipse(cx, cy, r * 0.66f, r * 0.34f, Rgba(242, 172, 34));
}

void DiamondAt(PictureCanvas& c, float cx, float cy, float size) {
    // The points are laid out on a grid where the gem runs from x 10 to 86, which is 76 wide, and
    // is centred on (48, 52). Dividing by 76 makes size the width in pixels: size 78 at cx 64
    // spans x 25 to 103.
    const float k = size / 76;
    auto P = [&](float x, float y) { return Vector2{cx + (x - 48) * k, cy + (y - 52) * k}; };
    const Vector2 l = P(10, 36), r = P(86, 36), tl = P(28, 16), tr = P(68, 16), bottom = P(48, 88);
    const Vector2 m1 = P(34, 36), m2 = P(62, 36), t1 = P(42, 16), t2 = P(54, 16);
    c.Polygon({l, tl, t1, m1}, Rgba(150, 235, 255));
    c.Polygon({m1, t1, t2, m2}, Rgba(210, 250, 255));
    c.Polygon({m2, t2, tr, r}, Rgba(110, 205, 250));
    c.Polygon({l, m1, bottom}, Rgba(60, 170, 240));
    c.Polygon({m1, m2, bottom}, Rgba(100, 200, 250));
    c.Polygon({m2, r, bottom}, Rgba(30, 130, 220));
    for (auto [a, b] : {std::pair{l, r}, {m1, bottom}, {m2, bottom}})
        c.Line(a, b, 1.2f * k + 0.3f, Rgba(255, 255, 255, 110));
    c.Polygon(Star(cx - 18 * k, cy - 24 * k, 8 * k, 2.2f * k), Rgba(255, 255, 255, 230));
}

// A round tile behind every prize, so the strip reads as a row of equal cards.
PictureCanvas PrizeTile(const Color& glow) {
    // The shadow is the card's own shape 4 pixels lower. Only the glow's red, green and blue are
    // used; its strength is fixed at 0.35.
    PictureCanvas c(128, 128);
    c.RoundRect(4, 6, 124, 126, 18, Rgba(0, 0, 0, 110));
    c.RoundRect(4, 2, 124, 122, 18, Vertical(2, Rgba(58, 64, 96), 122, Rgba(28, 30, 50)));
    c.Ellipse(64, 58, 46, 40, Color(glow.r, glow.g, glow.b, 0.35f));
    c.RoundRect(10, 8, 118, 22, 8, Rgba(255, 255, 255, 24));
    return c;
}

std::shared_ptr<engine::Asset> Coins() {
    PictureCanvas c = PrizeTile(Rgba(255, 200, 60));
    // Coin centres climb from y 80 to 50, the lowest drawn first.
    for (int i = 0; i < 4; ++i) CoinAt(c, 64, 80 - 10.0f * static_cast<float>(i), 26);
    return c.ToPicture(kPrizeCoins);
}

std::shared_ptr<engine::Asset> CoinPile() {
    PictureCanvas c = PrizeTile(Rgba(255, 170, 40));
    // Each row is centre x, y of the bottom coin, and number of coins. The middle stack comes last
    // so that it stands in front; its sixth coin lies at 92 - 45 = 47.
    const float stacks[][3] = {{40, 86, 4}, {88, 86, 5}, {64, 92, 6}};
    for (const auto& s : stacks)
        for (int i = 0; i < static_cast<int>(s[2]); ++i)
            CoinAt(c, s[0], s[1] - 9.0f * static_cast<float>(i), 21);
    c.Polygon(Star(98, 28, 10, 3), Rgba(255, 250, 200));
    return c.ToPicture(kPrizeCoinPile);
}

std::shared_ptr<engine::Asset> OneDiamond() {
    PictureCanvas c = PrizeTile(Rgba(90, 200, 255));
    DiamondAt(c, 64, 62, 78);
    return c.ToPicture(kPrizeDiamond);
}

std::shared_ptr<engine::Asset> Diamonds() {
    PictureCanvas c = PrizeTile(Rgba(150, 120, 255));
    DiamondAt(c, 42, 70, 50);
    DiamondAt(c, 86, 70, 50);
    // The larger gem is drawn last, over the inner edges of the two behind it.
    DiamondAt(c, 64, 50, 62);
    return c.ToPicture(kPrizeDiamonds);
}

// A bright frame around the prize under it, with a pointer above and below. The canvas only
// blends over what is there, so the frame's inside is cut out of the alpha afterwards.
std::shared_ptr<engine::Asset> Marker() {
    constexpr int W = 150, H = 180;
    const Color gold = Rgba(255, 190, 40);
    PictureCanvas frame(W, H);
    // Frame and hole differ by 8 pixels on each side, which is the width of the band left after
    // cutting. The pointer tips at y 26 and 154 end inside that band, so they join it without
    // entering the opening.
    frame.RoundRect(6, 22, 144, 158, 18, gold);
    PictureCanvas hole(W, H);
    hole.RoundRect(14, 30, 136, 150, 12, Color::white());
    PictureCanvas pointers(W, H);
    pointers.Polygon({{55, 0}, {95, 0}, {75, 26}}, gold);
    pointers.Polygon({{55, H}, {95, H}, {75, 154}}, gold);
    auto picture = frame.ToPicture(kBonusMarker);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Pixels are four bytes each, row by row: x 10, y 2 starts at byte (2 * 150 + 10) * 4
            // = 1240.
            std::uint8_t* px = &picture->rgba[(static_cast<size_t>(y) * W + static_cast<size_t>(x)) * 4];
            const Color cut = hole.PixelAt(x, y), point = pointers.PixelAt(x, y);
            // The hole's alpha works as an eraser: at 1 the frame vanishes, at 0.75 on a soft edge
            // a quarter of it stays.
            float a = static_cast<float>(px[3]) / 255.0f * (1 - (cut.r > 0.5f ? cut.a : 0));
            // Taking the larger alpha, not the sum, keeps the overlap of pointer and band at 1 or
            // below.
            a = std::max(a, point.a);
            // Transparent pixels get the gold too, so smoothing at the edges when the picture is
            // scaled blends in no other colour.
            px[0] = static_cast<std::uint8_t>(gold.r * 255);
            px[1] = static_cast<std::uint8_t>(gold.g * 255);
            px[2] = static_cast<std::uint8_t>(gold.b * 255);
            px[3] = static_cast<std::uint8_t>(a * 255);
        }
    return picture;
}

std::shared_ptr<engine::Asset> Claimed() {
    PictureCanvas c(128, 128);
    c.Circle(64, 66, 54, Rgba(10, 60, 24, 160));
    c.Circle(64, 64, 52, Vertical(12, Rgba(110, 230, 120), 116, Rgba(30, 150, 64)));
    c.Ring(64, 64, 44, 48, Rgba(255, 255, 255, 150));
    c.Line({38, 66}, {56, 84}, 12, Color::white());
    // Both strokes meet at (56, 84), which makes the corner of the tick.
    c.Line({56, 84}, {92, 44}, 12, Color::white());
    return c.ToPicture(kSignClaimed);
}

// A wrapped gift box; later days get warmer, richer colours and more sparkle.
std::shared_ptr<engine::Asset> DayBox(int day) {
    // Indexed by day without a check, so callers must pass 0 to kSignDays - 1. If kSignDays grows,
    // a colour is needed here for each new day.
    static const Color kBoxes[kSignDays] = {Rgba(60, 150, 240), Rgba(80, 190, 110), Rgba(200, 90, 220),
                                            Rgba(240, 120, 40)};
    const Color box = kBoxes[day];
    PictureCanvas c(160, 160);
    c.Ellipse(80, 146, 58, 10, Rgba(0, 0, 0, 90));
    // Body and lid.
    c.RoundRect(28, 70, 132, 142, 8, Vertical(70, box, 142, Shade(box, 0.62f)));
    // The lid overhangs the body by 8 pixels on each side and covers its top 8 rows, hiding the
    // seam.
    c.RoundRect(20, 52, 140, 78, 8, Vertical(52, Shade(box, 1.15f), 78, Shade(box, 0.8f)));
    // Ribbon across both, and the bow.
    const Paint ribbon = Vertical(52, Rgba(255, 236, 140), 142, Rgba(230, 170, 30));
    c.RoundRect(70, 52, 90, 142, 3, ribbon);
    c.Ellipse(62, 42, 18, 11, Rgba(255, 220, 90));
    c.Ellipse(98, 42, 18, 11, Rgba(255, 220, 90));
    c.Circle(80, 46, 9, Rgba(240, 180, 40));
    // Day 0 gets one star and day 3 four, at x 26, 62, 98 and 134, alternating between y 26 and
    // 18.
    for (int i = 0; i <= day; ++i) {
        const float x = 26 + 36.0f * static_cast<float>(i), y = i % 2 ? 18 : 26;
        c.Polygon(Star(x, y, 9, 3), Rgba(255, 250, 210, 230));
    }
    return c.ToPicture(SignDay(day));
}

}  // namespace

std::string SignDay(int day) {
    return "UI/sign_day" + std::to_string(day >= 0 && day < kSignDays ? day : 0);
}

// This list has to be kept in step with RegisterRewardPictures by hand.
std::vector<std::string> RewardPaths() {
    std::vector<std::string> paths = {kSignClaimed,   kBonusMarker,  kPrizeCoins,
                                      kPrizeCoinPile, kPrizeDiamond, kPrizeDiamonds};
    for (int i = 0; i < kSignDays; ++i) paths.push_back(SignDay(i));
    return paths;
}

void RegisterRewardPictures() {
    engine::Resources::Register(kSignClaimed, Claimed);
    engine::Resources::Register(kBonusMarker, Marker);
    engine::Resources::Register(kPrizeCoins, Coins);
    engine::Resources::Register(kPrizeCoinPile, CoinPile);
    engine::Resources::Register(kPrizeDiamond, OneDiamond);
    engine::Resources::Register(kPrizeDiamonds, Diamonds);
    // The day is captured by value because the drawing runs later, when the loop variable is gone.
    for (int i = 0; i < kSignDays; ++i) engine::Resources::Register(SignDay(i), [i] { return DayBox(i); });
}

}  // namespace content::pictures
