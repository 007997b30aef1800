/*
 * Paints the garage's pictures in code and registers each painter under the resource path it draws
 * for. A painter opens a PictureCanvas, lays down shapes from back to front because later shapes
 * cover earlier ones, and returns the result of ToPicture under the same path. The map cards share
 * one perspective, held in Road, and the sibling games' icons and banners share Emblem. Scattered
 * details take their positions from Hash01 of a loop index and a salt. The path functions at the
 * end replace an index out of range with 0, while the painters expect the valid indices that the
 * registration loops hand them.
 */
#include "content/garage/GaragePictures.h"
#include "content/Hash.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <tuple>

#include "content/race/MapLayout.h"
#include "content/ui/PaintKit.h"
#include "content/ui/PictureCanvas.h"
#include "engine/core/Resources.h"
#include "game/progress/Map.h"
#include "game/progress/MapManager.h"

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

// ---- Small icons --------------------------------------------------------------------------------

std::shared_ptr<engine::Asset> Coin() {
    PictureCanvas c(96, 96);
    // The dark disc gives the coin its thickness. Both discs have their top at y 3 (49 - 46 and 47
    // - 44), but the dark one ends at 95 and the bright one at 91, so 4 pixels of edge show at the
    // foot and none at the top.
    c.Circle(48, 49, 46, Rgba(150, 92, 10));
    c.Circle(48, 47, 44, Vertical(4, Rgba(255, 226, 110), 92, Rgba(232, 150, 20)));
    c.Ring(48, 47, 31, 35, Rgba(196, 120, 16));
    c.Circle(48, 47, 31, Vertical(16, Rgba(255, 210, 80), 78, Rgba(242, 170, 30)));
    // The same star is drawn dark and then light, 2 pixels higher, so the dark one remains as a
    // lower edge and the star looks raised.
    c.Polygon(Star(48, 49, 20, 9), Rgba(186, 108, 12));
    c.Polygon(Star(48, 47, 20, 9), Rgba(255, 238, 150));
    c.Ellipse(34, 24, 14, 7, Rgba(255, 255, 255, 90));
    return c.ToPicture(kCoin);
}

// The facets are built from shared corner points: the girdle l, m1, m2, r at y 36, the crown's top
// at y 16 and the tip at y 88. Moving a named point moves each facet and edge line that uses it,
// so the stone doesn't open up.
std::shared_ptr<engine::Asset> Diamond() {
    PictureCanvas c(96, 96);
    const Vector2 l{10, 36}, r{86, 36}, tl{28, 16}, tr{68, 16}, bottom{48, 88};
    const Vector2 m1{34, 36}, m2{62, 36}, t1{42, 16}, t2{54, 16};
    // A translucent copy of the whole outline, 2 pixels lower, that must come before the facets so
    // that just its lower rim stays visible.
    c.Polygon({{l.x, l.y + 2}, {tl.x, tl.y + 2}, {tr.x, tr.y + 2}, {r.x, r.y + 2}, {bottom.x, bottom.y + 2}},
              Rgba(10, 60, 120, 150));
    // Crown facets.
    c.Polygon({l, tl, t1, m1}, Rgba(150, 235, 255));
    c.Polygon({m1, t1, t2, m2}, Rgba(210, 250, 255));
    c.Polygon({m2, t2, tr, r}, Rgba(110, 205, 250));
    // Pavilion facets.
    c.Polygon({l, m1, bottom}, Rgba(60, 170, 240));
    c.Polygon({m1, m2, bottom}, Rgba(100, 200, 250));
    c.Polygon({m2, r, bottom}, Rgba(30, 130, 220));
    // Facet edges and a glint.
    for (auto [a, b] : {std::pair{l, r}, {m1, bottom}, {m2, bottom}, {t1, m1}, {t2, m2}})
        c.Line(a, b, 1.5f, Rgba(255, 255, 255, 120));
    c.Polygon(Star(30, 28, 9, 2.5f), Rgba(255, 255, 255, 230));
    return c.ToPicture(kDiamond);
}

std::shared_ptr<engine::Asset> Lock() {
    PictureCanvas c(96, 96);
    // The shackle is a pair of full rings reaching down to y 65. The body, painted afterwards from
    // y 40, hides the lower halves and leaves an arch, so the body has to stay second.
    c.Ring(48, 40, 15, 25, Rgba(90, 96, 108));
    c.Ring(48, 39, 17, 23, Vertical(14, Rgba(220, 226, 236), 60, Rgba(150, 158, 172)));
    c.RoundRect(16, 42, 80, 90, 10, Rgba(120, 72, 8));
    c.RoundRect(16, 40, 80, 88, 10, Vertical(40, Rgba(255, 214, 90), 88, Rgba(226, 140, 20)));
    c.RoundRect(22, 46, 74, 52, 3, Rgba(255, 240, 180, 120));
    c.Circle(48, 61, 8, Rgba(70, 40, 6));
    // The slot starts at y 63, inside the round hole that ends at y 69, so the two shapes join
    // into one keyhole.
    c.Polygon({{44, 63}, {52, 63}, {54, 78}, {42, 78}}, Rgba(70, 40, 6));
    return c.ToPicture(kLock);
}

// The flag picks both the drawing and the path it is stored under, so the two registrations of
// this painter must pass the value that belongs to their path.
std::shared_ptr<engine::Asset> Indicator(bool on) {
    PictureCanvas c(64, 64);
    if (on) {
        c.Circle(32, 33, 29, Rgba(20, 90, 40));
        c.Circle(32, 32, 28, Vertical(4, Rgba(110, 230, 120), 60, Rgba(34, 160, 70)));
        c.Line({18, 33}, {28, 43}, 7, Color::white());
        // Starts at the point where the first stroke ended, (28, 43), so the two lines meet as one
        // tick.
        c.Line({28, 43}, {47, 22}, 7, Color::white());
    } else {
        c.Circle(32, 33, 29, Rgba(60, 20, 24));
        c.Circle(32, 32, 28, Vertical(4, Rgba(236, 110, 100), 60, Rgba(176, 44, 44)));
        c.Line({21, 21}, {43, 43}, 7, Color::white());
        c.Line({43, 21}, {21, 43}, 7, Color::white());
    }
    c.Ellipse(24, 15, 11, 5, Rgba(255, 255, 255, 70));
    return c.ToPicture(on ? kOn : kOff);
}

// A car seen from the front on a red badge, its windscreen cracked from one impact and a burst at
// its corner: what ended the run, readable at the results page's 90 pixels.
std::shared_ptr<engine::Asset> Crashed() {
    PictureCanvas c(128, 128);
    c.RoundRect(4, 7, 124, 127, 22, Rgba(90, 14, 14));
    c.RoundRect(4, 4, 124, 124, 22, Vertical(4, Rgba(242, 84, 72), 124, Rgba(172, 32, 30)));
    c.Ellipse(64, 108, 46, 7, Rgba(0, 0, 0, 70));
    // Wheels, then the body over them, the cabin and its glass.
    c.RoundRect(28, 90, 44, 108, 4, Rgba(30, 30, 36));
    c.RoundRect(84, 90, 100, 108, 4, Rgba(30, 30, 36));
    c.RoundRect(22, 64, 106, 98, 10, Vertical(64, Rgba(250, 250, 252), 98, Rgba(196, 200, 210)));
    c.Polygon({{34, 66}, {44, 36}, {84, 36}, {94, 66}}, Rgba(226, 228, 236));
    // The point of impact, shared by the cracks, the ring and the white dot so that they stay
    // centred on each other.
    const Vector2 hit{58, 50};
    c.Polygon({{40, 64}, {48, 41}, {80, 41}, {88, 64}},
              Vertical(41, Rgba(70, 96, 130), 64, Rgba(36, 50, 74)));
    // The ends lie on the glass polygon's border or just inside it, which keeps the cracks off the
    // cabin's frame. If the windscreen's corners move, these points have to move with them.
    for (Vector2 end : {Vector2{49, 42}, {70, 41}, {84, 56}, {86, 63}, {66, 63}, {42, 61}, {45, 50}})
        c.Line(hit, end, 1.6f, Rgba(235, 242, 255, 220));
    c.Ring(hit.x, hit.y, 5, 6.5f, Rgba(235, 242, 255, 200));
    c.Circle(hit.x, hit.y, 2.5f, Rgba(255, 255, 255));
    // Lamps, grille and a dent.
    c.Circle(36, 76, 6, Rgba(255, 236, 150));
    c.Circle(92, 76, 6, Rgba(255, 236, 150));
    c.RoundRect(50, 74, 78, 84, 3, Rgba(60, 62, 72));
    c.Line({74, 88}, {96, 84}, 2, Rgba(120, 124, 136));
    // The impact: a jagged burst of uneven points, not a star.
    auto burst = [](float cx, float cy, float scale) {
        std::vector<Vector2> points;
        // Radii as fractions of the scale, with long tips at even places and short notches at odd
        // ones, which makes nine spikes of differing length.
        const float reach[18] = {1.0f,  0.45f, 0.8f, 0.5f, 0.95f, 0.4f,  0.7f, 0.5f,  1.0f,
                                 0.45f, 0.75f, 0.4f, 0.9f, 0.5f,  0.65f, 0.4f, 0.85f, 0.5f};
        for (int i = 0; i < 18; ++i) {
            // Starts straight up, since y grows downward, and turns 20 degrees per point, so 18
            // points close the circle. The table's length, the loop's limit and this step depend
            // on each other.
            const float a = -kPi / 2 + static_cast<float>(i) * kPi / 9;
            points.push_back({cx + scale * reach[i] * std::cos(a), cy + scale * reach[i] * std::sin(a)});
        }
        return points;
    };
    // The dark burst is one unit larger and sits slightly lower and to the right, outlining the
    // orange one. The pale core uses the same reach table at about half scale, so its spikes line
    // up with the outer ones.
    c.Polygon(burst(102, 31, 22), Rgba(150, 40, 10));
    c.Polygon(burst(101, 29, 21), Rgba(255, 176, 40));
    c.Polygon(burst(101, 29, 11), Rgba(255, 246, 190));
    return c.ToPicture(kCrashed);
}

// Light greys: the race tints the wheel, so the picture carries shape, not colour.
std::shared_ptr<engine::Asset> SteeringWheel() {
    PictureCanvas c(256, 256);
    const float cx = 128, cy = 128;
    c.Ring(cx, cy + 3, 98, 124, Rgba(0, 0, 0, 90));
    c.Ring(cx, cy, 100, 122, Vertical(6, Rgba(250, 250, 252), 250, Rgba(170, 172, 180)));
    // Grips where the hands go.
    for (float side : {-1.0f, 1.0f})
        for (int k = -3; k <= 3; ++k) {
            // Seven notches 0.12 radians apart, fanned about 20 degrees above and below the
            // wheel's left (pi) and right (0). They run from radius 101 to 121, one pixel inside
            // the rim's 100 to 122.
            const float a = (side < 0 ? kPi : 0) + static_cast<float>(k) * 0.12f;
            c.Line({cx + 101 * std::cos(a), cy + 101 * std::sin(a)},
                   {cx + 121 * std::cos(a), cy + 121 * std::sin(a)}, 3, Rgba(120, 122, 130));
        }
    // Three spokes: left, right and down (screen y grows downward).
    for (float a : {kPi, 0.0f, kPi / 2})
        c.Line({cx, cy}, {cx + 104 * std::cos(a), cy + 104 * std::sin(a)}, 26, Rgba(200, 202, 210));
    // The hub comes after the spokes because they all start at the centre: this disc hides where
    // they cross. At the other end they reach radius 104, 4 pixels into the rim, so no gap shows
    // there.
    c.Circle(cx, cy, 40, Rgba(150, 152, 160));
    c.Circle(cx, cy, 34, Vertical(94, Rgba(235, 236, 240), 162, Rgba(190, 192, 200)));
    c.Ring(cx, cy, 14, 18, Rgba(150, 152, 160));
    // The top mark shows how far the wheel is turned.
    c.RoundRect(cx - 9, 4, cx + 9, 30, 4, Rgba(255, 150, 40));
    return c.ToPicture(kSteeringWheel);
}

// ---- Map cards ----------------------------------------------------------------------------------

// The road in perspective: depth z from 1 at the card's bottom edge toward the horizon.
struct Road {
    // In pixels: `bottom` is the height of depth 1, `horizon` the height that depths approach as
    // they grow, and `halfWidth` half the road's width at depth 1.
    float cx, horizon, bottom, halfWidth;
    // Both the sideways offset and the drop below the horizon are divided by z, so doubling the
    // depth halves them. On the 384 x 216 card At(1, 1) is about (361, 216) and At(1, 2) about
    // (276, 158). z must be above 0, and |u| above 1 is ground beside the road.
    Vector2 At(float u, float z) const {  // u: -1 left edge .. 1 right edge
        return {cx + u * halfWidth / z, horizon + (bottom - horizon) / z};
    }
};

void Trees(PictureCanvas& c, const Road& road, const Color& leaf, const Color& trunk) {
    // Counts down so that the farthest trees, at depth 11.1, are painted first and nearer ones
    // cover them.
    for (int k = 9; k >= 0; --k) {
        const float z = 1.2f + static_cast<float>(k) * 1.1f;
        for (float side : {-1.0f, 1.0f}) {
            // The comparison passes 0 or 1 as the salt, which gives the left and right trees of a
            // pair different distances from the road.
            const Vector2 p = road.At(side * (1.7f + 0.6f * Hash01(k, side > 0)), z);
            // Size falls with depth in the same way as the road's width, about 22 pixels at depth
            // 1.2 and 2 at depth 11.1. The other measures of the tree are fractions of it.
            const float s = 26.0f / z;
            c.RoundRect(p.x - s * 0.12f, p.y - s * 1.1f, p.x + s * 0.12f, p.y, s * 0.1f, trunk);
            c.Circle(p.x, p.y - s * 1.4f, s * 0.62f, Mix(leaf, Color::black(), 0.25f));
            c.Circle(p.x - s * 0.12f, p.y - s * 1.5f, s * 0.5f, leaf);
        }
    }
}

void Cacti(PictureCanvas& c, const Road& road) {
    const Color green = Rgba(64, 118, 62);
    for (int k = 7; k >= 0; --k) {
        const float z = 1.3f + static_cast<float>(k) * 1.4f;
        for (float side : {-1.0f, 1.0f}) {
            // Leaves gaps in the row. The salts 5 and 9 used here differ from the 1 and 2 used for
            // the position below, so whether a cactus appears isn't tied to where it would stand.
            if (Hash01(k, side > 0 ? 5 : 9) < 0.35f) continue;
            const Vector2 p = road.At(side * (1.6f + 1.2f * Hash01(k, side > 0 ? 1 : 2)), z);
            const float s = 30.0f / z;
            c.RoundRect(p.x - s * 0.1f, p.y - s, p.x + s * 0.1f, p.y, s * 0.1f, green);
            // Each arm is an upright and then a crossbar that reaches to the trunk's centre line.
            // The right arm sits a tenth of the height above the left.
            c.RoundRect(p.x - s * 0.34f, p.y - s * 0.7f, p.x - s * 0.22f, p.y - s * 0.35f, s * 0.06f, green);
            c.RoundRect(p.x - s * 0.34f, p.y - s * 0.44f, p.x, p.y - s * 0.34f, s * 0.05f, green);
            c.RoundRect(p.x + s * 0.2f, p.y - s * 0.8f, p.x + s * 0.32f, p.y - s * 0.45f, s * 0.06f, green);
            c.RoundRect(p.x, p.y - s * 0.54f, p.x + s * 0.32f, p.y - s * 0.44f, s * 0.05f, green);
        }
    }
}

void StreetLights(PictureCanvas& c, const Road& road) {
    for (int k = 7; k >= 0; --k) {
        const float z = 1.1f + static_cast<float>(k) * 1.3f;
        for (float side : {-1.0f, 1.0f}) {
            // The foot stands just outside the asphalt, which MapCardPicture paints out to 1.05.
            const Vector2 foot = road.At(side * 1.12f, z);
            const float s = 70.0f / z;
            const Vector2 top{foot.x, foot.y - s};
            // Subtracting `side` turns the arm inward, so lamps on both sides hang over the road.
            const Vector2 arm{foot.x - side * s * 0.22f, foot.y - s};
            // Beyond a depth of about 2.5 the scaled width drops under a pixel, so it is held at 1
            // to keep far posts visible. The 0.6 added to the bulb's radius below does the same
            // for the lamps.
            c.Line(foot, top, std::max(1.0f, s * 0.035f), Rgba(70, 74, 86));
            c.Line(top, arm, std::max(1.0f, s * 0.03f), Rgba(70, 74, 86));
            c.Circle(arm.x, arm.y + s * 0.03f, s * 0.22f, Rgba(255, 200, 110, 50));
            c.Circle(arm.x, arm.y + s * 0.03f, s * 0.05f + 0.6f, Rgba(255, 236, 180));
            // The pool of light on the road under the lamp.
            const Vector2 pool = road.At(side * 0.75f, z);
            c.Ellipse(pool.x, pool.y, s * 0.35f, s * 0.06f, Rgba(255, 210, 130, 40));
        }
    }
}

// Works from far to near: sky, distant scenery, ground, road, then roadside objects. Expects a
// valid map id, because any id other than 0 or 1 is drawn as the night city while MapCard would
// name it map 0.
std::shared_ptr<engine::Asset> MapCardPicture(int mapId) {
    const MapLayout& look = LayoutOf(mapId);
    const int W = 384, H = 216;
    PictureCanvas c(W, H);
    const float horizon = H * 0.46f;
    const Road road{W * 0.5f, horizon, static_cast<float>(H), W * 0.44f};

    // Sky and far scenery.
    c.Fill(
        Vertical(0, Mix(look.skyColor, Color::black(), mapId == 2 ? 0.3f : 0.12f), horizon, look.fogColor));
    // The scenery in these branches may reach below the horizon, since the ground painted
    // afterwards covers whatever lies under it.
    if (mapId == 0) {
        c.Circle(W * 0.8f, H * 0.16f, 34, Rgba(255, 250, 220, 60));
        c.Circle(W * 0.8f, H * 0.16f, 16, Rgba(255, 250, 226));
        for (int k = 0; k < 3; ++k) {
            const float x = W * (0.12f + 0.3f * static_cast<float>(k)),
                        y = H * (0.12f + 0.05f * static_cast<float>(k % 2));
            for (int b = 0; b < 4; ++b)
                c.Circle(x + static_cast<float>(b) * 13, y + (b % 2 ? -5.0f : 0.0f), 10,
                         Rgba(255, 255, 255, 200));
        }
        // Hill centres are 96 pixels apart and each hill reaches 77 to either side, so neighbours
        // overlap into an unbroken ridge that runs past both edges.
        for (int k = 0; k < 5; ++k)
            c.Ellipse(W * (static_cast<float>(k) / 4.0f), horizon + 4, W * 0.2f, 22,
                      Mix(look.groundColor, look.fogColor, 0.45f));
    } else if (mapId == 1) {
        c.Circle(W * 0.3f, horizon - 6, 46, Rgba(255, 220, 150, 70));
        c.Circle(W * 0.3f, horizon - 6, 28, Rgba(255, 214, 130));
        const Color mesa = Mix(Rgba(150, 80, 60), look.fogColor, 0.3f);
        // The mesas end one pixel below the horizon so that no line of sky shows between their
        // feet and the ground.
        c.Polygon({{W * 0.52f, horizon + 1},
                   {W * 0.58f, horizon - 40},
                   {W * 0.76f, horizon - 40},
                   {W * 0.82f, horizon + 1}},
                  mesa);
        c.Polygon({{W * 0.02f, horizon + 1},
                   {W * 0.06f, horizon - 22},
                   {W * 0.16f, horizon - 22},
                   {W * 0.2f, horizon + 1}},
                  mesa);
        c.Polygon({{W * 0.84f, horizon + 1},
                   {W * 0.87f, horizon - 18},
                   {W * 0.95f, horizon - 18},
                   {W * 0.98f, horizon + 1}},
                  Mix(mesa, look.fogColor, 0.3f));
    } else {
        for (int k = 0; k < 40; ++k)
            c.Circle(Hash01(k, 1) * W, Hash01(k, 2) * horizon * 0.7f, 0.6f + Hash01(k, 3),
                     Rgba(255, 255, 255, 200));
        c.Circle(W * 0.85f, H * 0.12f, 13, Rgba(236, 236, 220));
        // Bites a crescent out of the moon with a disc of sky colour. That colour has to stay
        // close to the sky gradient at this height, or the bite shows as a disc of its own.
        c.Circle(W * 0.85f + 5, H * 0.12f - 3, 11, Mix(look.skyColor, Color::black(), 0.2f));
        for (int k = 0; k < 14; ++k) {
            // Towers start about 29.5 pixels apart from x -10, so the first crosses the left edge
            // and the last, starting at 374, crosses the right.
            const float x0 = static_cast<float>(k) * W / 13.0f - 10, bw = 22 + 14 * Hash01(k, 7);
            const float top = horizon - 20 - 60 * Hash01(k, 8);
            c.RoundRect(x0, top, x0 + bw, horizon + 1, 1, Rgba(30, 34, 52));
            // The grid stops 4 pixels short of the horizon and of the tower's right side, which
            // keeps the 3 x 4 windows inside the wall. Each window's own position decides whether
            // it is lit, so towers get different patterns.
            for (float wy = top + 6; wy < horizon - 4; wy += 8)
                for (float wx = x0 + 4; wx < x0 + bw - 4; wx += 6)
                    if (Hash01(static_cast<int>(wx * 3), static_cast<int>(wy * 5)) > 0.55f)
                        c.RoundRect(wx, wy, wx + 3, wy + 4, 0.5f, Rgba(255, 214, 130, 220));
        }
    }

    // Ground, road, edge lines and lane dashes.
    c.RoundRect(-2, horizon, W + 2, H + 2, 0,
                Vertical(horizon, Mix(look.groundColor, look.fogColor, 0.5f), H,
                         Mix(look.groundColor, Color::black(), 0.15f)));
    const Color asphalt = look.roadColor;
    // Depth 60 stands for the far end: there the road is about 3 pixels wide to each side and 2
    // below the horizon. The asphalt goes out to 1.05 so that a strip remains outside the edge
    // lines at 0.92 to 0.96.
    c.Polygon({road.At(-1.05f, 1), road.At(-1.05f, 60), road.At(1.05f, 60), road.At(1.05f, 1)},
              Vertical(horizon, Mix(asphalt, look.fogColor, 0.4f), H, asphalt));
    const Color paint = mapId == 2 ? Rgba(230, 220, 180) : Rgba(240, 240, 232);
    for (float side : {-1.0f, 1.0f})
        c.Polygon({road.At(side * 0.96f, 1), road.At(side * 0.96f, 60), road.At(side * 0.92f, 60),
                   road.At(side * 0.92f, 1)},
                  paint);
    for (float u : {-0.5f, 0.0f, 0.5f})
        for (float z = 1.0f; z < 40.0f; z *= 1.5f) {
            // Both the dash and the step to the next are ratios of depth: 1 to 1.22, then 1.5 to
            // 1.83, and so on for ten dashes a line. On the card each is two thirds the height of
            // the one before, about 21 pixels and then 14.
            const float z1 = z * 1.22f;
            c.Polygon({road.At(u - 0.02f, z), road.At(u - 0.02f, z1), road.At(u + 0.02f, z1),
                       road.At(u + 0.02f, z)},
                      paint);
        }

    // The near scenery of the map's own character.
    if (mapId == 0) Trees(c, road, Rgba(70, 150, 62), Rgba(96, 66, 40));
    if (mapId == 1) Cacti(c, road);
    if (mapId == 2) StreetLights(c, road);
    return c.ToPicture(MapCard(mapId));
}

// ---- Mode icons ---------------------------------------------------------------------------------

void Arrow(PictureCanvas& c, float x, float y, float size, bool up, const Color& colour) {
    // (x, y) is the middle of the arrow's length, where head and shaft meet. With y 64 and size 26
    // an upward arrow has its tip at 38 and its tail at 90, and a downward one swaps them.
    const float d = up ? -1.0f : 1.0f;
    c.Polygon({{x, y + d * size},
               {x - size * 0.6f, y},
               {x - size * 0.22f, y},
               {x - size * 0.22f, y - d * size},
               {x + size * 0.22f, y - d * size},
               {x + size * 0.22f, y},
               {x + size * 0.6f, y}},
              colour);
}

std::shared_ptr<engine::Asset> ModeIconPicture(int type) {
    PictureCanvas c(128, 128);
    // One row per mode type, upper colour then lower. A new type needs a row here and its own case
    // in the switch, or it gets the shield of the default branch.
    static const Color kBadges[Map::kTypeCount][2] = {
        {Rgba(90, 170, 255), Rgba(30, 90, 200)},
        {Rgba(255, 170, 80), Rgba(210, 90, 20)},
        {Rgba(110, 220, 130), Rgba(30, 140, 70)},
        {Rgba(200, 130, 255), Rgba(110, 50, 190)},
    };
    // Keeps the table read in bounds for any type. The switch below still sees the unclamped
    // value, so anything outside 0 to 2 draws the shield.
    const Color* badge = kBadges[std::clamp(type, 0, Map::kTypeCount - 1)];
    c.Circle(64, 66, 60, Rgba(0, 0, 0, 80));
    c.Circle(64, 64, 58, Vertical(6, badge[0], 122, badge[1]));
    c.Ring(64, 64, 52, 56, Rgba(255, 255, 255, 70));
    const Color w = Color::white();
    switch (type) {
        case 0:  // every car keeps its lane
            for (float x : {44.0f, 84.0f}) c.Line({x, 28}, {x, 100}, 3, Rgba(255, 255, 255, 150));
            for (float x : {26.0f, 64.0f, 102.0f}) Arrow(c, x, 64, 20, true, w);
            break;
        case 1:  // half of the traffic comes the other way
            c.Line({64, 26}, {64, 102}, 3, Rgba(255, 255, 255, 150));
            Arrow(c, 42, 64, 26, true, w);
            Arrow(c, 86, 64, 26, false, w);
            break;
        case 2:  // against the clock
            c.RoundRect(56, 14, 72, 26, 3, w);
            c.Ring(64, 70, 32, 40, w);
            c.Line({64, 70}, {64, 46}, 6, w);
            c.Line({64, 70}, {80, 78}, 5, w);
            c.Circle(64, 70, 5, w);
            break;
        default:  // traffic never ends the run
            c.Polygon({{64, 18}, {100, 32}, {96, 72}, {64, 108}, {32, 72}, {28, 32}}, w);
            // The inner shield leaves a white border of the outer one around it, and its colour
            // comes from the badge so that it suits each type's palette.
            c.Polygon({{64, 28}, {90, 38}, {87, 70}, {64, 96}}, Mix(badge[1], w, 0.25f));
            c.Line({48, 62}, {60, 74}, 7, badge[1]);
            c.Line({60, 74}, {82, 48}, 7, badge[1]);
            break;
    }
    return c.ToPicture(ModeIcon(type));
}

// ---- The maker's other games --------------------------------------------------------------------

struct Game {
    const char* name;
    Color top, bottom;  // background gradient
};
// The position in this table is the game's index everywhere: Emblem, the banner's scenery and the
// resource paths use the same numbers, so reordering rows puts names and colours on the wrong
// pictures.
const Game kGames[kSiblingGames] = {
    {"SKY HOPPER", Rgba(110, 200, 255), Rgba(40, 110, 220)},
    {"TIDE RIDER", Rgba(60, 220, 200), Rgba(10, 90, 140)},
    {"MOON MINER", Rgba(120, 70, 200), Rgba(30, 16, 70)},
};

// Each game's emblem, centred on (cx, cy) and `s` pixels across.
void Emblem(PictureCanvas& c, int game, float cx, float cy, float s) {
    // The emblems are laid out in units of a hundredth of `s`, so one drawing serves the icon at
    // 96 (k 0.96) and the banner at 150 (k 1.5).
    const float k = s / 100.0f;
    if (game == 0) {  // a hot-air balloon
        // Ropes and basket go first, because the balloon's lower cone reaches 22 units down and
        // covers the rope ends that start at 18.
        c.Line({cx - 14 * k, cy + 18 * k}, {cx - 9 * k, cy + 34 * k}, 2 * k, Rgba(90, 60, 40));
        c.Line({cx + 14 * k, cy + 18 * k}, {cx + 9 * k, cy + 34 * k}, 2 * k, Rgba(90, 60, 40));
        c.RoundRect(cx - 10 * k, cy + 32 * k, cx + 10 * k, cy + 44 * k, 2 * k, Rgba(150, 96, 50));
        c.Polygon({{cx - 34 * k, cy - 6 * k},
                   {cx + 34 * k, cy - 6 * k},
                   {cx + 14 * k, cy + 22 * k},
                   {cx - 14 * k, cy + 22 * k}},
                  Rgba(230, 60, 60));
        c.Circle(cx, cy - 14 * k, 36 * k, Rgba(240, 70, 64));
        // The stripes are ellipses as tall as the balloon but narrower, so they taper to its top
        // and bottom like the seams of a sphere.
        c.Ellipse(cx, cy - 14 * k, 14 * k, 36 * k, Rgba(255, 210, 70));
        c.Ellipse(cx, cy - 14 * k, 5 * k, 36 * k, Rgba(240, 70, 64));
        c.Ellipse(cx - 16 * k, cy - 30 * k, 8 * k, 12 * k, Rgba(255, 255, 255, 80));
    } else if (game == 1) {  // a surfboard riding the waves under the sun
        c.Circle(cx + 20 * k, cy - 22 * k, 24 * k, Rgba(255, 240, 160, 90));
        c.Circle(cx + 20 * k, cy - 22 * k, 16 * k, Rgba(255, 220, 90));
        const Color bands[3] = {Rgba(235, 255, 255), Rgba(110, 220, 235), Rgba(20, 120, 170)};
        for (int row = 0; row < 3; ++row) {
            // Rows are 14 units apart but 16 tall, so each later row overlaps the one above and no
            // background shows between them. Odd rows shift their crests by 8 units so that the
            // waves don't stack.
            const float y = cy + (4 + 14 * static_cast<float>(row)) * k;
            c.RoundRect(cx - 44 * k, y, cx + 44 * k, y + 16 * k, 0, bands[row]);
            for (int n = 0; n < 4; ++n)
                c.Circle(cx + (-33 + 22 * static_cast<float>(n) + 8 * static_cast<float>(row % 2)) * k, y,
                         11 * k, bands[row]);
        }
        c.Polygon({{cx - 34 * k, cy + 2 * k},
                   {cx + 18 * k, cy - 14 * k},
                   {cx + 34 * k, cy - 12 * k},
                   {cx + 22 * k, cy - 4 * k},
                   {cx - 30 * k, cy + 8 * k}},
                  Rgba(255, 130, 50));
        c.Line({cx - 28 * k, cy + 3 * k}, {cx + 26 * k, cy - 11 * k}, 2 * k, Rgba(255, 255, 255, 200));
    } else {  // a full moon with its craters, and a pickaxe
        c.Circle(cx - 6 * k, cy - 6 * k, 40 * k, Rgba(255, 250, 220, 50));
        c.Circle(cx - 6 * k, cy - 6 * k, 34 * k,
                 Vertical(cy - 40 * k, Rgba(255, 248, 214), cy + 28 * k, Rgba(226, 210, 160)));
        // Crater offsets are measured from the moon's centre, which sits 6 units up and left of
        // the emblem's, hence the -6 in the circle below. Each crater stays within the moon's
        // radius of 34.
        for (auto [dx, dy, r] : {std::tuple{-18.0f, -14.0f, 8.0f},
                                 {6.0f, 6.0f, 10.0f},
                                 {-14.0f, 14.0f, 5.0f},
                                 {10.0f, -20.0f, 5.0f}})
            c.Circle(cx + (dx - 6) * k, cy + (dy - 6) * k, r * k, Rgba(206, 188, 136));
        c.Line({cx + 4 * k, cy + 42 * k}, {cx + 36 * k, cy + 2 * k}, 6 * k, Rgba(150, 100, 62));
        c.Polygon({{cx + 14 * k, cy - 8 * k},
                   {cx + 40 * k, cy - 4 * k},
                   {cx + 52 * k, cy + 16 * k},
                   {cx + 36 * k, cy + 4 * k}},
                  Rgba(196, 206, 222));
        c.Polygon(Star(cx - 40 * k, cy - 36 * k, 7 * k, 3 * k), Rgba(255, 240, 150));
    }
}

std::shared_ptr<engine::Asset> GameIconPicture(int game) {
    PictureCanvas c(128, 128);
    // The table is read without a range check, here and in GameBannerPicture, so `game` must be
    // from 0 to kSiblingGames - 1.
    const Game& g = kGames[game];
    c.RoundRect(2, 4, 126, 128, 24, Rgba(0, 0, 0, 90));
    c.RoundRect(2, 2, 126, 126, 24, Vertical(2, g.top, 126, g.bottom));
    c.RoundRect(8, 8, 120, 40, 16, Rgba(255, 255, 255, 36));
    Emblem(c, game, 64, 62, 96);
    return c.ToPicture(GameIcon(game));
}

std::shared_ptr<engine::Asset> GameBannerPicture(int game) {
    const int W = 512, H = 200;
    PictureCanvas c(W, H);
    const Game& g = kGames[game];
    c.Fill(Vertical(0, g.top, H, g.bottom));
    // A scene strip of the game's world behind the emblem.
    if (game == 0) {
        for (int k = 0; k < 6; ++k) {
            const float x = 30 + static_cast<float>(k) * 90, y = 40 + 90 * Hash01(k, 4);
            for (int b = 0; b < 3; ++b)
                c.Circle(x + static_cast<float>(b) * 18, y - (b == 1 ? 8.0f : 0.0f), 14,
                         Rgba(255, 255, 255, 170));
        }
        c.Ellipse(W * 0.5f, H + 40, W * 0.7f, 80, Rgba(90, 180, 90));
    } else if (game == 1) {
        // Circles of radius 30 stand 48 apart and overlap. Each row moves right by 20, so the
        // columns begin at -1: without that one the last row would start at x 40 and leave the
        // left edge bare.
        for (int row = 0; row < 3; ++row)
            for (int k = -1; k < 12; ++k)
                c.Circle(static_cast<float>(k) * 48 + row * 20, 140 + row * 24, 30,
                         Mix(Rgba(120, 230, 230), g.bottom, static_cast<float>(row) * 0.35f));
    } else {
        for (int k = 0; k < 60; ++k)
            c.Circle(Hash01(k, 11) * W, Hash01(k, 12) * H * 0.8f, 0.7f + 1.2f * Hash01(k, 13),
                     Rgba(255, 255, 255, 210));
        c.Ellipse(W * 0.5f, H + 30, W * 0.8f, 70, Rgba(80, 60, 110));
        for (int k = 0; k < 8; ++k)
            c.Circle(Hash01(k, 21) * W, H - 16 - 10 * Hash01(k, 22), 8, Rgba(60, 44, 90));
    }
    // A faint disc lifts the emblem off the busy scene, so it must come after the scenery and
    // before the emblem.
    c.Circle(W * 0.5f, H * 0.5f, 86, Rgba(255, 255, 255, 40));
    Emblem(c, game, W * 0.5f, H * 0.5f, 150);
    return c.ToPicture(GameBanner(game));
}

// ---- The garage's backdrop ----------------------------------------------------------------------

// A night skyline that repeats sideways: a building that crosses the right edge is drawn again one
// width to the left. Transparent above the roofs, and fading out at the foot so the band melts into
// the showroom under it.
std::shared_ptr<engine::Asset> Backdrop() {
    const int W = 1024, H = 256;
    PictureCanvas c(W, H);
    // The glow starts at zero alpha, so its upper border doesn't show as a line across the sky.
    c.RoundRect(-2, H * 0.45f, W + 2, H + 2, 0,
                Vertical(H * 0.45f, Rgba(90, 60, 160, 0), H, Rgba(90, 60, 160, 150)));
    struct Layer {
        int count;
        // Building heights in pixels, measured up from the picture's bottom edge.
        float minH, maxH;
        Color body, window;
        // First of four consecutive salts, for width, offset, height and antenna. The layers use 3
        // to 6 and 8 to 11, so a new layer needs a range that doesn't overlap these to look
        // unrelated.
        int seed;
    };
    // The far layer comes first, with taller, paler buildings, and the darker, lower near row is
    // painted over it.
    const Layer layers[2] = {
        {26, 60, 150, Rgba(52, 46, 100, 200), Rgba(255, 200, 140, 110), 3},
        {18, 40, 110, Rgba(24, 22, 52, 240), Rgba(255, 214, 130, 220), 8},
    };
    for (const Layer& layer : layers) {
        for (int k = 0; k < layer.count; ++k) {
            const float bw = 30 + 40 * Hash01(k, layer.seed);
            const float x0 =
                static_cast<float>(k) * W / static_cast<float>(layer.count) + 10 * Hash01(k, layer.seed + 1);
            const float top = H - layer.minH - (layer.maxH - layer.minH) * Hash01(k, layer.seed + 2);
            // Draws each building where it belongs and again one width to the left. One spanning
            // 990 to 1050 also appears from -34 to 26, which supplies the part cut off at the
            // right edge.
            for (float shift : {0.0f, -static_cast<float>(W)}) {
                const float x = x0 + shift;
                // Drops copies that lie wholly left of the picture, which is the case for
                // buildings that don't reach the right edge.
                if (x + bw < 0) continue;
                c.RoundRect(x, top, x + bw, H + 2, 2, layer.body);
                if (Hash01(k, layer.seed + 3) > 0.6f)  // an antenna with a red light
                    c.Line({x + bw * 0.5f, top}, {x + bw * 0.5f, top - 16}, 2, layer.body);
                // The lighting test takes `shift` back out of wx, so a building and its wrapped
                // copy light the same windows. Hashing the shifted position would break the
                // pattern at the seam.
                for (float wy = top + 8; wy < H - 6; wy += 11)
                    for (float wx = x + 5; wx < x + bw - 6; wx += 8)
                        if (Hash01(static_cast<int>(wx - shift) * 7 + k, static_cast<int>(wy) * 3) > 0.58f)
                            c.RoundRect(wx, wy, wx + 4, wy + 6, 1, layer.window);
                // Repeats the antenna's test with the same salt, so a lamp appears exactly where
                // an antenna was drawn, on its tip.
                if (Hash01(k, layer.seed + 3) > 0.6f)
                    c.Circle(x + bw * 0.5f, top - 17, 2.5f, Rgba(255, 80, 70));
            }
        }
    }
    // The fade works on finished pixels, so the canvas is turned into a picture first: it has to
    // thin the glow, walls and windows together.
    auto picture = c.ToPicture(kBackdrop);
    // The fade at the foot: the lowest fifth goes to transparent.
    for (int y = H * 4 / 5; y < H; ++y) {
        // Falls from 1 at row 204 to 0 at row 255. Both divisions are in integers, 1024 / 5 = 204
        // and 256 / 5 = 51, and so the last row comes out fully transparent.
        const float keep = 1.0f - static_cast<float>(y - H * 4 / 5) / static_cast<float>(H / 5);
        for (int x = 0; x < W; ++x) {
            // Pixels are stored row by row in four bytes with alpha last. Colour is left as it is
            // and just the alpha is scaled.
            std::uint8_t& a = picture->rgba[(static_cast<size_t>(y) * W + static_cast<size_t>(x)) * 4 + 3];
            a = static_cast<std::uint8_t>(static_cast<float>(a) * keep);
        }
    }
    return picture;
}

std::string Indexed(const char* prefix, int i, int count) {
    // An index out of range gives the path of item 0, so with a count of 3 both -1 and 7 become 0
    // and the path still names a registered picture.
    return prefix + std::to_string(i >= 0 && i < count ? i : 0);
}

}  // namespace

std::string MapCard(int mapId) {
    return Indexed("UI/map", mapId, MapManager::kMapCount);
}
std::string ModeIcon(int type) {
    return Indexed("UI/mode", type, Map::kTypeCount);
}
std::string GameIcon(int game) {
    return Indexed("UI/game_icon", game, kSiblingGames);
}
std::string GameBanner(int game) {
    return Indexed("UI/game_banner", game, kSiblingGames);
}
const char* GameName(int game) {
    // Uses the same fallback as the paths, so a bad index yields the name that matches the picture
    // shown. The text is a string literal and the caller must not free it.
    return kGames[game >= 0 && game < kSiblingGames ? game : 0].name;
}

// Has to list the same paths that RegisterPictures registers. A picture added to one must be added
// to the other.
std::vector<std::string> AllPaths() {
    std::vector<std::string> paths = {kCoin, kDiamond, kLock, kOn, kOff, kSteeringWheel, kBackdrop, kCrashed};
    for (int i = 0; i < MapManager::kMapCount; ++i) paths.push_back(MapCard(i));
    for (int i = 0; i < Map::kTypeCount; ++i) paths.push_back(ModeIcon(i));
    for (int i = 0; i < kSiblingGames; ++i) {
        paths.push_back(GameIcon(i));
        paths.push_back(GameBanner(i));
    }
    return paths;
}

void RegisterPictures() {
    engine::Resources::Register(kCoin, Coin);
    engine::Resources::Register(kDiamond, Diamond);
    engine::Resources::Register(kLock, Lock);
    // The two indicators share a painter that takes an argument, so each is wrapped in a lambda
    // that fixes its state.
    engine::Resources::Register(kOn, [] { return Indicator(true); });
    engine::Resources::Register(kOff, [] { return Indicator(false); });
    engine::Resources::Register(kSteeringWheel, SteeringWheel);
    engine::Resources::Register(kBackdrop, Backdrop);
    engine::Resources::Register(kCrashed, Crashed);
    for (int i = 0; i < MapManager::kMapCount; ++i)
        engine::Resources::Register(MapCard(i), [i] { return MapCardPicture(i); });
    for (int i = 0; i < Map::kTypeCount; ++i)
        engine::Resources::Register(ModeIcon(i), [i] { return ModeIconPicture(i); });
    for (int i = 0; i < kSiblingGames; ++i) {
        // The index is captured by copy, giving each painter its own value. A reference would
        // dangle once the loop is over.
        engine::Resources::Register(GameIcon(i), [i] { return GameIconPicture(i); });
        engine::Resources::Register(GameBanner(i), [i] { return GameBannerPicture(i); });
    }
}

}  // namespace content::pictures
