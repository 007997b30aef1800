// The widget draw list: where quads land in window pixels, their order against the hit test, fills,
// state tints, text layout from the font atlas, and bad text data.

#include <gtest/gtest.h>
#include <functional>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/ui/Dropdown.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/UiDrawListBuilder.h"
#include "engine/ui/UiImages.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui_test {
namespace {

// A quad reduced to two opposite corners, the form most checks compare. It can't describe a turned
// quad or a fan, so the rotation and radial tests read the vertices themselves.
struct Box {
    float x0, y0, x1, y1;  // window pixels
    float u0, v0, u1, v1;  // uv at the top-left and bottom-right corners
    Color color;
    // Half-open on both axes, so two quads that share an edge never both claim a point on it: of x
    // 100..200 and x 200..300, only the second contains 200.
    bool Contains(Vector2 p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
};

class DrawListTest : public UiTest {
public:
    UiImages images;
    // Built from the images member, which must stay declared above it: members are constructed in
    // declaration order.
    UiDrawListBuilder builder{images};
    UiDrawList list;

    // Tests build again and again into the same list and count its quads exactly, so each build
    // has to replace the earlier content, not add to it.
    void Build() { builder.Build(list); }

    // The quads of every command whose texture passes `want`, in draw order.
    template <typename Want>
    std::vector<Box> Quads(Want want) const {
        // Relies on each quad being six indices, with the top-left corner first and the
        // bottom-right third. The colour comes from the top-left vertex alone. Indices left over
        // after the last full six are ignored, and a command that holds a fan would be misread as
        // quads.
        std::vector<Box> out;
        for (const UiDrawCommand& c : list.commands) {
            if (!want(c.texture)) continue;
            for (std::uint32_t i = c.firstIndex; i + 6 <= c.firstIndex + c.indexCount; i += 6) {
                const UiVertex& tl = list.vertices[list.indices[i]];
                const UiVertex& br = list.vertices[list.indices[i + 2]];
                out.push_back({tl.x, tl.y, br.x, br.y, tl.u, tl.v, br.u, br.v, tl.color});
            }
        }
        return out;
    }
    // An image without a sprite is drawn with an empty texture name, which is how the panels in
    // these tests are told apart from glyphs and sprites.
    std::vector<Box> PlainQuads() const {
        return Quads([](const std::string& t) { return t.empty(); });
    }
    // Searching from position 0 only makes this a prefix test, so glyphs are found on whichever
    // atlas page they sit.
    std::vector<Box> Glyphs() const {
        return Quads([](const std::string& t) { return t.rfind("font:", 0) == 0; });
    }
    // Starts inside out, so the first box sets all four limits. With no boxes the result stays
    // inside out, x0 at 1e9 and x1 at -1e9, so callers check the glyph count first where an empty
    // list could mislead them.
    static Box Bounds(const std::vector<Box>& boxes) {
        Box b{1e9f, 1e9f, -1e9f, -1e9f, 0, 0, 0, 0, {}};
        for (const Box& q : boxes) {
            b.x0 = std::min(b.x0, q.x0);
            b.y0 = std::min(b.y0, q.y0);
            b.x1 = std::max(b.x1, q.x1);
            b.y1 = std::max(b.y1, q.y1);
        }
        return b;
    }
    Text* Label(const std::string& content, const Layout& l, TextAnchor anchor = TextAnchor::UpperLeft,
                int size = 20) {
        auto* t = Widget("Label", l)->AddComponent<Text>();
        t->text = content;
        t->alignment = anchor;
        t->fontSize = size;
        return t;
    }
};

// ---------------------------------------------------------------------------------------------
// Placement

TEST_F(DrawListTest, AnchoredWidgetsLandOnWindowPixelsAtEveryWindowSize) {
    struct Case {
        int width, height;
        Layout layout;
        Box expected;  // x0, y0, x1, y1 only
    };
    // Worked for 1280x720: the right edge is 1280 - 10 = 1270 and the left 1270 - 100 = 1170;
    // window y runs down, so the top is 10 and the bottom 60. At 1920x1080 the canvas scale is
    // 1.5, giving 1755..1905 and 15..90. The stretched panel is 40 smaller than its parent, 20 on
    // each side, which becomes 10 at 640x360.
    const Layout topRight{{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}};
    const Layout bottomLeft{{0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50}};
    const Layout stretched{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}};
    const Case cases[] = {
        {1280, 720, topRight, {1170, 10, 1270, 60, 0, 0, 0, 0, {}}},
        {1280, 720, bottomLeft, {20, 640, 120, 690, 0, 0, 0, 0, {}}},
        {1280, 720, stretched, {20, 20, 1260, 700, 0, 0, 0, 0, {}}},
        {1920, 1080, topRight, {1755, 15, 1905, 90, 0, 0, 0, 0, {}}},
        {1920, 1080, bottomLeft, {30, 960, 180, 1035, 0, 0, 0, 0, {}}},
        {640, 360, stretched, {10, 10, 630, 350, 0, 0, 0, 0, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine.screen.width = c.width;
        engine.screen.height = c.height;
        GameObject* go = Widget("Panel", c.layout);
        go->AddComponent<Image>();
        Build();
        const std::vector<Box> quads = PlainQuads();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_NEAR(quads[0].x0, c.expected.x0, 0.01f);
        EXPECT_NEAR(quads[0].y0, c.expected.y0, 0.01f);
        EXPECT_NEAR(quads[0].x1, c.expected.x1, 0.01f);
        EXPECT_NEAR(quads[0].y1, c.expected.y1, 0.01f);
        // The panel has to be gone before the next size is tried, or the next build would hold two
        // quads and the count of one would fail. The frame lets the destruction finish.
        Destroy(go);
        Frame();
    }
}

// ---------------------------------------------------------------------------------------------
// Order

TEST_F(DrawListTest, TheWidgetThatTakesAClickIsTheLastDrawnThere) {
    // Siblings, a child over its parent, a later sibling over an earlier one's child, a nested canvas
    // with a higher order, and a second root canvas tying with the first (later live is on top).
    GameObject* a = Panel("A", {300, 300}, 200);
    GameObject* aChild = Panel("AChild", {350, 350}, 100, a);
    GameObject* b = Panel("B", {420, 420}, 200);
    GameObject* nested = Panel("Nested", {250, 250}, 100, a);
    nested->AddComponent<Canvas>()->sortOrder = 5;
    GameObject* otherRoot = GameObject::Create("Canvas2");
    otherRoot->AddComponent<Canvas>();
    otherRoot->AddComponent<RectTransform>();
    // Tie covers canvas x 450..550 and Under x 440..560 around the same centre, so the grid below
    // samples both the overlap and the rim where only Under can be hit.
    GameObject* tie = Widget("Tie", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {500, 250}, {100, 100}}, otherRoot);
    tie->AddComponent<Image>();
    GameObject* under = Panel("Under", {500, 250}, 120);  // first canvas, under "Tie"
    std::vector<GameObject*> all = {a, aChild, b, nested, tie, under};
    // The red channel doubles as an identity: AChild gets 0.1 and Under 0.5. A quad carries no
    // link back to its widget, so the colours must stay distinct for the comparison below to mean
    // anything.
    for (size_t i = 0; i < all.size(); ++i)
        all[i]->GetComponent<Image>()->color = Color(static_cast<float>(i) / 10.0f, 0, 0, 1);
    Build();
    const std::vector<Box> quads = PlainQuads();
    ASSERT_EQ(quads.size(), all.size());
    // The grid crosses the overlaps and also bare canvas, such as the point 150, 150, where both
    // the hit test and the draw list must come up with nothing.
    for (int x = 150; x < 600; x += 17)
        for (int y = 150; y < 560; y += 19) {
            const Vector2 p = Px({static_cast<float>(x), static_cast<float>(y)});
            GameObject* hit = events->RaycastAt(p);
            const Box* top = nullptr;
            // No break on a match: quads are in draw order, so the last one that contains the
            // point is the one seen on top.
            for (const Box& q : quads)
                if (q.Contains(p)) top = &q;
            SCOPED_TRACE("canvas point " + std::to_string(x) + "," + std::to_string(y));
            // Checked before the colours, because past this line a hit means that top is not null
            // either.
            ASSERT_EQ(hit != nullptr, top != nullptr);
            if (hit) {
                EXPECT_EQ(top->color, hit->GetComponent<Image>()->color) << hit->name;
            }
        }
}

// ---------------------------------------------------------------------------------------------
// Fills

TEST_F(DrawListTest, LinearFillsCutTheQuadAndItsUvs) {
    struct Case {
        Image::FillMethod method;
        Image::FillOrigin origin;
        float amount;
        bool drawn;
        Box expected;
    };
    // The image spans canvas x 100..300, y 100..200: window x 100..300, y 520..620.
    using M = Image::FillMethod;
    using O = Image::FillOrigin;
    // Filling from the right by 0.5 keeps x from 300 - 0.5 * 200 = 200 to 300 and u from 0.5 to 1,
    // so the picture is cut and not squeezed. Filling from the bottom by 0.5 starts at y 620 - 50
    // = 570 with v 0.5, since v grows downwards from the top row.
    const Case cases[] = {
        {M::Horizontal, O::Left, 0, false, {}},
        {M::Horizontal, O::Left, 0.5f, true, {100, 520, 200, 620, 0, 0, 0.5f, 1, {}}},
        {M::Horizontal, O::Left, 1, true, {100, 520, 300, 620, 0, 0, 1, 1, {}}},
        {M::Horizontal, O::Right, 0.5f, true, {200, 520, 300, 620, 0.5f, 0, 1, 1, {}}},
        {M::Vertical, O::Bottom, 0, false, {}},
        {M::Vertical, O::Bottom, 0.5f, true, {100, 570, 300, 620, 0, 0.5f, 1, 1, {}}},
        {M::Vertical, O::Top, 0.5f, true, {100, 520, 300, 570, 0, 0, 1, 0.5f, {}}},
        {M::Vertical, O::Top, 1, true, {100, 520, 300, 620, 0, 0, 1, 1, {}}},
    };
    auto* image = Widget("Gauge", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}})->AddComponent<Image>();
    // The fill settings count only for this type, so it is set once, before the cases vary them.
    image->type = Image::Type::Filled;
    for (const Case& c : cases) {
        SCOPED_TRACE("method " + std::to_string(static_cast<int>(c.method)) + " origin " +
                     std::to_string(static_cast<int>(c.origin)) + " amount " + std::to_string(c.amount));
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->SetFillAmount(c.amount);
        Build();
        const std::vector<Box> quads = PlainQuads();
        // An amount of 0 must give no quad at all, not one of zero width or height.
        ASSERT_EQ(quads.size(), c.drawn ? 1u : 0u);
        if (!c.drawn) continue;
        const Box& q = quads[0];
        EXPECT_NEAR(q.x0, c.expected.x0, 0.01f);
        EXPECT_NEAR(q.y0, c.expected.y0, 0.01f);
        EXPECT_NEAR(q.x1, c.expected.x1, 0.01f);
        EXPECT_NEAR(q.y1, c.expected.y1, 0.01f);
        EXPECT_NEAR(q.u0, c.expected.u0, 1e-5f);
        EXPECT_NEAR(q.v0, c.expected.v0, 1e-5f);
        EXPECT_NEAR(q.u1, c.expected.u1, 1e-5f);
        EXPECT_NEAR(q.v1, c.expected.v1, 1e-5f);
    }
}

// Only the fractional part of an offset matters. With x 0.25 the seam falls 0.75 of the way
// across, at 100 + 150 = 250: the left piece shows u 0.25..1 and the right piece u 0..0.25. An
// offset of -0.25 acts as 0.75 and puts the seam at 150. With y 0.25 the seam is 75 above the
// bottom, at 620 - 75 = 545. A seam on both axes makes two by two pieces.
TEST_F(DrawListTest, ATextureOffsetWrapsThePictureAcrossUpToFourQuads) {
    struct Case {
        Vector2 offset;
        std::vector<Box> expected;  // in draw order: rows bottom up, columns left to right
    };
    // The image spans canvas x 100..300, y 100..200: window x 100..300, y 520..620. A rect point at
    // fraction (s, t) from the bottom-left shows the picture at (s + x, t + y) mod 1, v measured up,
    // so uv v (rows top first) is 1 minus that.
    const Case cases[] = {
        {{0, 0}, {{100, 520, 300, 620, 0, 0, 1, 1, {}}}},
        {{2, -3}, {{100, 520, 300, 620, 0, 0, 1, 1, {}}}},  // whole turns land where they started
        {{0.25f, 0}, {{100, 520, 250, 620, 0.25f, 0, 1, 1, {}}, {250, 520, 300, 620, 0, 0, 0.25f, 1, {}}}},
        {{1.25f, 0}, {{100, 520, 250, 620, 0.25f, 0, 1, 1, {}}, {250, 520, 300, 620, 0, 0, 0.25f, 1, {}}}},
        {{-0.25f, 0}, {{100, 520, 150, 620, 0.75f, 0, 1, 1, {}}, {150, 520, 300, 620, 0, 0, 0.75f, 1, {}}}},
        {{0, 0.25f}, {{100, 545, 300, 620, 0, 0, 1, 0.75f, {}}, {100, 520, 300, 545, 0, 0.75f, 1, 1, {}}}},
        {{0, 1.25f}, {{100, 545, 300, 620, 0, 0, 1, 0.75f, {}}, {100, 520, 300, 545, 0, 0.75f, 1, 1, {}}}},
        {{0, -0.25f}, {{100, 595, 300, 620, 0, 0, 1, 0.25f, {}}, {100, 520, 300, 595, 0, 0.25f, 1, 1, {}}}},
        {{0.25f, 0.25f},
         {{100, 545, 250, 620, 0.25f, 0, 1, 0.75f, {}},
          {250, 545, 300, 620, 0, 0, 0.25f, 0.75f, {}},
          {100, 520, 250, 545, 0.25f, 0.75f, 1, 1, {}},
          {250, 520, 300, 545, 0, 0.75f, 0.25f, 1, {}}}},
        {{-0.25f, 1.25f},
         {{100, 545, 150, 620, 0.75f, 0, 1, 0.75f, {}},
          {150, 545, 300, 620, 0, 0, 0.75f, 0.75f, {}},
          {100, 520, 150, 545, 0.75f, 0.75f, 1, 1, {}},
          {150, 520, 300, 545, 0, 0.75f, 0.75f, 1, {}}}},
    };
    // Two by two pixels of four bytes each make the 16 bytes. The registered name comes back as
    // the texture of the draw command, which is what the filter below looks for.
    images.sprites.Register("tile", UiImage{2, 2, std::vector<std::uint8_t>(16, 255), 0, {}});
    auto* image = Widget("Backdrop", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}})->AddComponent<Image>();
    image->sprite = "tile";
    for (const Case& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.offset.x) + ", " + std::to_string(c.offset.y));
        image->textureOffset = c.offset;
        Build();
        const std::vector<Box> quads = Quads([](const std::string& t) { return t == "tile"; });
        // The exact count also rules out slivers of no width when an offset is zero or a whole
        // number.
        ASSERT_EQ(quads.size(), c.expected.size());
        for (size_t i = 0; i < quads.size(); ++i) {
            SCOPED_TRACE("quad " + std::to_string(i));
            const Box &q = quads[i], &e = c.expected[i];
            EXPECT_NEAR(q.x0, e.x0, 0.01f);
            EXPECT_NEAR(q.y0, e.y0, 0.01f);
            EXPECT_NEAR(q.x1, e.x1, 0.01f);
            EXPECT_NEAR(q.y1, e.y1, 0.01f);
            EXPECT_NEAR(q.u0, e.u0, 1e-5f);
            EXPECT_NEAR(q.v0, e.v0, 1e-5f);
            EXPECT_NEAR(q.u1, e.u1, 1e-5f);
            EXPECT_NEAR(q.v1, e.v1, 1e-5f);
        }
    }
}

// Covers precision after long growth as well as wrapping, which is why it follows one fixed point
// of the rect instead of comparing whole quads.
TEST_F(DrawListTest, AGrowingOffsetScrollsThePictureWithoutEnd) {
    // The picture column seen at one point of the rect moves steadily left to right through the
    // picture and wraps, however far the offset has grown (a backdrop scrolling for an hour).
    images.sprites.Register("tile", UiImage{2, 2, std::vector<std::uint8_t>(16, 255), 0, {}});
    auto* image = Widget("Backdrop", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}})->AddComponent<Image>();
    image->sprite = "tile";
    const float pointX = 150;  // a quarter of the way across
    // The second base is 180, a whole number of turns, so both rounds must show the same columns.
    // Eight steps of 0.125 take the picture through one full turn.
    for (float base : {0.0f, 3600.0f * 0.05f}) {
        for (int step = 0; step < 8; ++step) {
            const float offset = base + 0.125f * static_cast<float>(step);
            image->textureOffset = {offset, 0};
            Build();
            // Stays at -1 if no quad covers the point, which no expected value can match, so a gap
            // between the pieces fails too.
            float u = -1;
            // Finds the piece over the point and interpolates its u. With offset 0.125 the first
            // piece is x 100..275 with u 0.125..1, so at 150 u is 0.125 + 0.875 * 50 / 175 =
            // 0.375, the expected 0.25 + 0.125.
            for (const Box& q : Quads([](const std::string& t) { return t == "tile"; }))
                if (pointX >= q.x0 && pointX < q.x1)
                    u = q.u0 + (q.u1 - q.u0) * (pointX - q.x0) / (q.x1 - q.x0);
            EXPECT_NEAR(u, std::fmod(0.25f + 0.125f * static_cast<float>(step), 1.0f), 1e-3f)
                << "offset " << offset;
        }
    }
}

// Half of the 200 wide rect ends at x 200 with u 0..0.5. Had the offset been applied, u would
// start at 0.25 and the picture would be split into several quads.
TEST_F(DrawListTest, AFilledImageIgnoresTheTextureOffset) {
    auto* image = Widget("Gauge", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}})->AddComponent<Image>();
    image->type = Image::Type::Filled;
    image->SetFillAmount(0.5f);
    image->textureOffset = {0.25f, 0.25f};
    Build();
    const std::vector<Box> quads = PlainQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].x1, 200, 0.01f);
    EXPECT_NEAR(quads[0].u0, 0, 1e-5f);
    EXPECT_NEAR(quads[0].u1, 0.5f, 1e-5f);
    EXPECT_NEAR(quads[0].v0, 0, 1e-5f);
}

// For 90 degrees, the top-left corner lies 50 above the pivot and swings to 50 left of it, at 50,
// 570. The top-right corner lies 200 right and 50 above, and ends 50 left and 200 above, at 50,
// 370.
TEST_F(DrawListTest, ASimpleImageTurnsAboutItsPivotAndLeavesItsChildrenAndFillsStraight) {
    struct Case {
        float degrees;
        Vector2 corners[4];  // window pixels of the picture's top-left, top-right, bottom-right, bottom-left
    };
    // A needle over canvas x 100..300, y 100..200 (window y 520..620), pivot at its left middle
    // (canvas 100, 150: window 100, 570). Positive angles turn it counterclockwise on screen.
    const Case cases[] = {
        {0, {{100, 520}, {300, 520}, {300, 620}, {100, 620}}},
        {360, {{100, 520}, {300, 520}, {300, 620}, {100, 620}}},
        {90, {{50, 570}, {50, 370}, {150, 370}, {150, 570}}},
        {-90, {{150, 570}, {150, 770}, {50, 770}, {50, 570}}},
        {180, {{100, 620}, {-100, 620}, {-100, 520}, {100, 520}}},
    };
    auto* needle =
        Widget("Needle", {{0, 0}, {0, 0}, {0, 0.5f}, {100, 150}, {200, 100}})->AddComponent<Image>();
    // As a child the cap is drawn after the needle, so the first four vertices belong to the
    // needle and the second quad is the cap.
    auto* child = Widget("Cap", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {20, 20}}, &needle->gameObject())
                      ->AddComponent<Image>();
    child->color = Color(1, 0, 0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE("degrees " + std::to_string(c.degrees));
        needle->transform().localRotation = Quaternion::Euler(0, 0, c.degrees);
        Build();
        ASSERT_EQ(list.indices.size(), 12u) << "the needle and its cap";
        // Reads the needle's vertices directly, in the order top-left, top-right, bottom-right,
        // bottom-left of the unturned picture. The same index therefore names the same picture
        // corner at each angle.
        for (int corner = 0; corner < 4; ++corner) {
            const UiVertex& v = list.vertices[static_cast<size_t>(corner)];
            EXPECT_NEAR(v.x, c.corners[corner].x, 0.01f) << "corner " << corner;
            EXPECT_NEAR(v.y, c.corners[corner].y, 0.01f) << "corner " << corner;
            // The two right-hand picture corners keep u 1 wherever they end up on screen; if the
            // uvs followed the screen instead, the picture would stand still inside a turning
            // frame.
            EXPECT_FLOAT_EQ(v.u, corner == 1 || corner == 2 ? 1.0f : 0.0f) << "the picture turns with it";
        }
        const Box cap = Quads([](const std::string& t) { return t.empty(); })[1];
        // The differences are signed, so a cap that turned with its parent would be noticed: at 90
        // degrees its height would come out as -20.
        EXPECT_NEAR(cap.x1 - cap.x0, 20, 0.01f) << "a child keeps its own, straight rect";
        EXPECT_NEAR(cap.y1 - cap.y0, 20, 0.01f);
    }
    needle->type = Image::Type::Filled;
    needle->SetFillAmount(1);
    // A full fill covers the whole rect, so its right edge stays at 300. A turned quad would have
    // its bottom-right corner at x 150.
    needle->transform().localRotation = Quaternion::Euler(0, 0, 90);
    Build();
    EXPECT_NEAR(PlainQuads()[0].x1, 300, 0.01f) << "a filled gauge stays straight";
}

// A fan is made of triangles and not quads, so this test walks the indices in threes and checks
// total area, side, bounds and uvs instead of exact vertices. How finely the fan is divided is
// left free above a minimum.
TEST_F(DrawListTest, RadialFillIsAFanSweptFromTheOrigin) {
    struct Case {
        float amount;
        bool clockwise;
        float areaFraction;
        float signX;  // the side of the centre every vertex lies on (0: any)
    };
    const Case cases[] = {
        {0.25f, true, 0.25f, 1},    // top to right: the upper-right quarter
        {0.25f, false, 0.25f, -1},  // top to left: the upper-left quarter
        {0.5f, true, 0.5f, 1},     {1, true, 1, 0}, {0, true, 0, 0},
    };
    // Window pixels x 100..300, y 520..620, centre (200, 570).
    auto* image = Widget("Dial", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}})->AddComponent<Image>();
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Radial360;
    image->fillOrigin = Image::FillOrigin::Top;
    for (const Case& c : cases) {
        SCOPED_TRACE("amount " + std::to_string(c.amount) + (c.clockwise ? " clockwise" : " anticlockwise"));
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.amount);
        Build();
        double area = 0;
        bool sides = true, inside = true;
        for (size_t i = 0; i + 3 <= list.indices.size(); i += 3) {
            const UiVertex& p = list.vertices[list.indices[i]];
            const UiVertex& q = list.vertices[list.indices[i + 1]];
            const UiVertex& r = list.vertices[list.indices[i + 2]];
            // Half the cross product of two edges is the triangle's area, and abs makes the
            // winding irrelevant. Overlapping triangles would push the sum too high and gaps too
            // low: a quarter of the 200 by 100 rect has to total 5000.
            area += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2.0;
            for (const UiVertex* v : {&p, &q, &r}) {
                // Multiplying by the sign lets one test serve both sides. The small margin admits
                // the vertices on the dividing line itself, such as the centre at x 200.
                if (c.signX != 0 && (v->x - 200) * c.signX < -0.01f) sides = false;
                if (c.amount <= 0.25f && v->y > 570.01f) sides = false;  // a quarter stays in the top half
                if (v->x < 99.99f || v->x > 300.01f || v->y < 519.99f || v->y > 620.01f) inside = false;
                // The uvs follow the position within the full rect, so a growing fill uncovers the
                // picture without stretching it.
                EXPECT_NEAR(v->u, (v->x - 100) / 200, 1e-4f);
                EXPECT_NEAR(v->v, (v->y - 520) / 100, 1e-4f);
            }
        }
        EXPECT_NEAR(area, c.areaFraction * 200 * 100, 1.0);
        EXPECT_TRUE(sides);
        EXPECT_TRUE(inside);
        if (c.amount > 0) {
            // At least twelve triangles for a full turn: 3 for a quarter and 6 for a half. An
            // amount of 0 is left out, since it may well produce none.
            EXPECT_GE(list.indices.size() / 3, static_cast<size_t>(std::ceil(c.amount * 12)));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// What draws nothing

TEST_F(DrawListTest, HiddenWidgetsDrawNothing) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; the two widgets
        // are passed in fresh for each case.
        void (*hide)(GameObject* parent, GameObject* child);
    };
    const Case cases[] = {
        {"inactive", [](GameObject*, GameObject* c) { c->SetActive(false); }},
        {"inactive parent", [](GameObject* p, GameObject*) { p->SetActive(false); }},
        {"zero scale",
         [](GameObject*, GameObject* c) {
             c->transform().localScale = {0, 0, 1};
         }},
        {"zero parent scale",
         [](GameObject* p, GameObject*) {
             // Only y is zero here: flattening a parent along one axis is enough to hide the
             // child.
             p->transform().localScale = {1, 0, 1};
         }},
        {"disabled", [](GameObject*, GameObject* c) { c->GetComponent<Image>()->enabled = false; }},
        {"zero size",
         [](GameObject*, GameObject* c) {
             // The height stays 40, so this checks that one empty side is enough to drop the quad.
             c->GetComponent<RectTransform>()->sizeDelta = {0, 40};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The parent has no image, so the single quad counted below can only be the child's.
        GameObject* parent = Widget("Parent", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        GameObject* child = Panel("Child", {300, 300}, 100, parent);
        // Built once before hiding, to prove the child was visible; otherwise the empty list
        // afterwards could have some other cause.
        Build();
        ASSERT_EQ(PlainQuads().size(), 1u);
        c.hide(parent, child);
        Build();
        EXPECT_TRUE(list.empty());
        Destroy(parent);
        Frame();
    }
}

// ---------------------------------------------------------------------------------------------
// State tints

TEST_F(DrawListTest, ButtonStateTintsItsTargetGraphic) {
    struct Case {
        const char* state;
        bool interactable;
        bool hover;  // the mouse over it
        bool press;  // a finger held on it
        Color expected;
    };
    // The expected colours are computed from the builder's own constants, so changing a tint
    // doesn't break the test. The first two states multiply only red, green and blue, while the
    // disabled tint also scales alpha, from 1 to d.
    const float h = UiDrawListBuilder::kHighlightedTint, p = UiDrawListBuilder::kPressedTint,
                d = UiDrawListBuilder::kDisabledTint;
    const Case cases[] = {
        {"normal", true, false, false, {0.5f, 0.5f, 0.5f, 1}},
        {"highlighted", true, true, false, {0.5f * h, 0.5f * h, 0.5f * h, 1}},
        {"pressed", true, false, true, {0.5f * p, 0.5f * p, 0.5f * p, 1}},
        {"not interactable", false, false, false, {0.5f * d, 0.5f * d, 0.5f * d, d}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Button* button = MakeButton("Button", {400, 400});
        button->targetGraphic->color = Color(0.5f, 0.5f, 0.5f, 1);
        button->interactable = c.interactable;
        // Order matters: input is queued first, Frame lets the event system turn it into button
        // state, and Build then reads that state. Hover uses the mouse pointer and press uses
        // finger 0, so each case exercises one state only.
        if (c.hover) Push(PointerInput::Kind::Move, Px({400, 400}), EventSystem::kMousePointerId);
        if (c.press) Push(PointerInput::Kind::Down, Px({400, 400}), 0);
        Frame();
        Build();
        const std::vector<Box> quads = PlainQuads();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_NEAR(quads[0].color.r, c.expected.r, 1e-5f);
        EXPECT_NEAR(quads[0].color.b, c.expected.b, 1e-5f);
        EXPECT_NEAR(quads[0].color.a, c.expected.a, 1e-5f);
        // The finger is lifted and the mouse moved well away from the button before it is
        // destroyed, so that neither a held press nor a hover carries over to the next case's
        // button in the same place.
        if (c.press) Push(PointerInput::Kind::Up, Px({900, 100}), 0);
        if (c.hover) Push(PointerInput::Kind::Move, Px({900, 100}), EventSystem::kMousePointerId);
        Frame();
        Destroy(&button->gameObject());
        Frame();
    }
}

// ---------------------------------------------------------------------------------------------
// Text

TEST_F(DrawListTest, OneGlyphQuadPerVisibleCharacterTintedByTheTextColour) {
    Text* t = Label("Speed 120 km/h", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {600, 60}});
    t->color = Color(1, 0.5f, 0, 1);
    Build();
    const std::vector<Box> glyphs = Glyphs();
    // Five letters, three digits and the four characters of the unit make 12.
    EXPECT_EQ(glyphs.size(), 12u);  // the spaces have no ink
    for (const Box& g : glyphs) EXPECT_EQ(g.color, t->color);
    const Box b = Bounds(glyphs);
    EXPECT_GE(b.x0, 100);
    // The rect spans canvas y 100..160, so its top edge is window y 720 - 160 = 560, and no glyph
    // may rise above it.
    EXPECT_GE(b.y0, 720 - 160);
}

// The bounds measure ink and not the line box, so they never sit exactly on the rect's edges. That
// is why each check has a margin, and a wider one vertically, where the space above and below the
// letters counts.
TEST_F(DrawListTest, AlignmentMovesTheGlyphBlock) {
    struct Case {
        TextAnchor anchor;
        int column;  // 0 left, 1 centre, 2 right
        int row;     // 0 upper, 1 middle, 2 lower
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},  {TextAnchor::UpperCenter, 1, 0},  {TextAnchor::UpperRight, 2, 0},
        {TextAnchor::MiddleLeft, 0, 1}, {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::LowerRight, 2, 2},
    };
    // The rect spans window x 100..700, y 320..520.
    Text* t = Label("Hello", {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {600, 200}});
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        t->alignment = c.anchor;
        Build();
        const std::vector<Box> glyphs = Glyphs();
        ASSERT_EQ(glyphs.size(), 5u);
        const Box b = Bounds(glyphs);
        // The rect's own centre is 400, 420, which is what the middle column and row are compared
        // with.
        const float centreX = (b.x0 + b.x1) / 2, centreY = (b.y0 + b.y1) / 2;
        if (c.column == 0) {
            EXPECT_NEAR(b.x0, 100, 4);
        }
        if (c.column == 1) {
            EXPECT_NEAR(centreX, 400, 4);
        }
        if (c.column == 2) {
            EXPECT_NEAR(b.x1, 700, 4);
        }
        if (c.row == 0) {
            EXPECT_NEAR(b.y0, 320, 8);
        }
        if (c.row == 1) {
            EXPECT_NEAR(centreY, 420, 8);
        }
        if (c.row == 2) {
            EXPECT_NEAR(b.y1, 520, 8);
        }
    }
}

TEST_F(DrawListTest, TextWiderThanItsRectWrapsAtASpace) {
    Text* t = Label("Hello World", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {600, 200}});
    Build();
    // One line in a rect of ample width, kept as the measure for the wrapped version.
    const Box wide = Bounds(Glyphs());
    t->gameObject().GetComponent<RectTransform>()->sizeDelta = {80, 200};
    Build();
    const std::vector<Box> glyphs = Glyphs();
    // Five letters on each line; the space at the break adds no quad. Index 5 below is therefore
    // the W that opens the second line.
    EXPECT_EQ(glyphs.size(), 10u);
    const Box narrow = Bounds(glyphs);
    // Each word is roughly half of the full line, and the second line adds its whole height. The
    // factors leave room for letter widths, but neither can be met by text that stayed on one
    // line.
    EXPECT_LT(narrow.x1 - narrow.x0, (wide.x1 - wide.x0) * 0.7f);
    EXPECT_GT(narrow.y1 - narrow.y0, (wide.y1 - wide.y0) * 1.7f);
    // The second line starts where the first did.
    EXPECT_NEAR(glyphs[5].x0, glyphs[0].x0, 3);
    EXPECT_GT(glyphs[5].y0, glyphs[0].y1);
}

TEST_F(DrawListTest, GlyphsSampleInkFromTheAtlas) {
    // Large and bold, so the letter fills a good part of its rect and the ink threshold below is
    // met comfortably.
    Text* t = Label("A", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}}, TextAnchor::UpperLeft, 40);
    t->bold = true;
    Build();
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, "font:0");
    const UiImage* page = images.Find(list.commands[0].texture);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isMask());
    // A mask page holds one alpha byte per pixel and no colour, because the tint comes from the
    // vertices.
    EXPECT_TRUE(page->rgba.empty());
    const Box g = Glyphs().at(0);
    int inked = 0;
    // The uvs are fractions of the page, so multiplying by its size gives the pixel rect the glyph
    // is sampled from.
    const int x0 = static_cast<int>(g.u0 * page->width), x1 = static_cast<int>(g.u1 * page->width);
    const int y0 = static_cast<int>(g.v0 * page->height), y1 = static_cast<int>(g.v1 * page->height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) inked += page->alpha[static_cast<size_t>(y * page->width + x)] > 0;
    EXPECT_GT(inked, (x1 - x0) * (y1 - y0) / 4);
    EXPECT_EQ(page->alpha[0], 0);  // outside every glyph
}

// Guards against stale glyphs: each case alters one property of a text that has already been drawn
// and looks for the matching change in its first glyph.
TEST_F(DrawListTest, ATextRebuildsItsGlyphsWhenAnythingItIsLaidOutFromChanges) {
    const Layout at{{0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 100}};
    Text* t = Label("Score 10", at, TextAnchor::MiddleCenter, 20);
    Build();
    const std::vector<Box> first = Glyphs();
    ASSERT_EQ(first.size(), 7u);
    Build();  // nothing changed: the same quads
    const std::vector<Box> again = Glyphs();
    ASSERT_EQ(again.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        // Compared exactly, since an unchanged text has to give the very same numbers and not just
        // close ones.
        EXPECT_EQ(again[i].x0, first[i].x0);
        EXPECT_EQ(again[i].u0, first[i].u0);
    }
    struct Case {
        const char* name;
        std::function<void(Text&)> change;
        size_t glyphs;
        std::function<bool(const Box& now, const Box& was)> moved;  // on the first glyph
    };
    const Case cases[] = {
        {"string", [](Text& x) { x.text = "Score 100"; }, 8,
         [](const Box& now, const Box& was) { return now.x0 < was.x0; }},  // centred: wider starts left
        {"size", [](Text& x) { x.fontSize = 40; }, 7,
         [](const Box& now, const Box& was) { return now.x1 - now.x0 > was.x1 - was.x0; }},
        {"bold", [](Text& x) { x.bold = true; }, 7,
         [](const Box& now, const Box& was) { return now.u0 != was.u0; }},
        {"alignment", [](Text& x) { x.alignment = TextAnchor::UpperLeft; }, 7,
         [](const Box& now, const Box& was) { return now.y0 < was.y0; }},
        {"rect",
         [](Text& x) {
             // The canvas scale is 1 here, so moving the rect from 100 to 150 shifts the glyph by
             // exactly 50 pixels.
             x.gameObject().GetComponent<RectTransform>()->anchoredPosition = {150, 100};
         },
         7, [](const Box& now, const Box& was) { return now.x0 == was.x0 + 50; }},
        {"colour only", [](Text& x) { x.color = Color::red(); }, 7,
         [](const Box& now, const Box& was) { return now.x0 == was.x0 && now.color == Color::red(); }},
    };
    for (const Case& c : cases) {
        // Every case starts from its own unaltered label, so changes don't pile up. The previous
        // label is hidden first, or its glyphs would be counted and could come first in the list.
        Text* fresh = Label("Score 10", at, TextAnchor::MiddleCenter, 20);
        t->gameObject().SetActive(false);
        // This build must come before the change: it lays the text out with the old values, so
        // that there is something outdated to hold on to.
        Build();
        const Box was = Glyphs().at(0);
        c.change(*fresh);
        Build();
        const std::vector<Box> now = Glyphs();
        ASSERT_EQ(now.size(), c.glyphs) << c.name;
        EXPECT_TRUE(c.moved(now[0], was)) << c.name;
        // Remembered so that the next round can hide it.
        t = fresh;
    }
}

TEST_F(DrawListTest, TextScalesWithTheCanvas) {
    Label("W", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}}, TextAnchor::UpperLeft, 20);
    Build();
    const Box small = Glyphs().at(0);
    // Twice the size used for the first build, so the font is rasterised at double size as well.
    engine.screen.width = 2560;
    engine.screen.height = 1440;
    Build();
    // Both sizes share the atlas's page; the larger glyph is a rect of its own in it.
    EXPECT_EQ(list.commands[0].texture, "font:0");
    const Box large = Glyphs().at(0);
    // A different place on the page shows that the large glyph was drawn anew and not stretched
    // from the small one. The widths may differ from an exact doubling by 2 pixels, since glyph
    // rects are rounded separately.
    EXPECT_NE(large.u0, small.u0);
    EXPECT_NEAR(large.x1 - large.x0, 2 * (small.x1 - small.x0), 2);
}

// One replacement stands for each byte that can't be decoded, and decoding resumes at the very
// next byte. A lead byte followed by '(' therefore loses only itself, while a surrogate written in
// three bytes gives three replacements. The embedded zero needs an explicit length, as the literal
// alone would end there.
TEST(Utf8Test, DecodesValidTextAndReplacesEveryBadSequence) {
    const char32_t bad = FontAtlas::kReplacement;
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    const Case cases[] = {
        {"Ab", U"Ab"},
        {"\xc3\xa9\xe2\x9c\x93\xf0\x9f\x98\x80", U"\u00e9\u2713\U0001F600"},
        {"\xff", {bad}},
        {"A\xc3(", {U'A', bad, U'('}},
        {"\xe2\x82", {bad, bad}},                    // cut short
        {"\xc0\xaf", {bad, bad}},                    // overlong '/'
        {"\xed\xa0\x80", {bad, bad, bad}},           // a surrogate
        {"\xf4\x90\x80\x80", {bad, bad, bad, bad}},  // above U+10FFFF
        {std::string("a\0b", 3), {U'a', 0, U'b'}},
    };
    for (const Case& c : cases) {
        const std::vector<char32_t> got = FontAtlas::DecodeUtf8(c.bytes);
        EXPECT_EQ(std::u32string(got.begin(), got.end()), c.expected);
    }
}

TEST_F(DrawListTest, InvalidUtf8DrawsReplacementGlyphs) {
    // The literal is split because B is a hexadecimal digit and would otherwise be read as part of
    // the escape before it.
    Text* t = Label(
        "A\xff"
        "B",
        {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {600, 100}});
    Build();
    EXPECT_EQ(Glyphs().size(), 3u);
    // Random bytes, many times: never a crash, never more glyphs than bytes.
    std::mt19937 dice(7);
    // The fixed seed makes every run try the same 300 strings, of 0 to 23 bytes, so a failure can
    // be repeated.
    for (int round = 0; round < 300; ++round) {
        std::string bytes(static_cast<size_t>(dice() % 24), '\0');
        for (char& b : bytes) b = static_cast<char>(dice() & 0xFF);
        t->text = bytes;
        Build();
        // A byte yields at most one character and a character at most one quad, so this bound
        // holds for any input. Spaces and multi-byte sequences only lower the count.
        EXPECT_LE(Glyphs().size(), bytes.size());
    }
}

TEST_F(DrawListTest, MissingFontLogsOneErrorAndSkipsTexts) {
    LogCapture log;
    UiImages noFonts("/nonexistent/fonts");
    // A builder of its own, since the fixture's one is tied to images that do have the font.
    UiDrawListBuilder lonely(noFonts);
    Panel("Panel", {300, 300});
    Label("One", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 50}});
    Label("Two", {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {200, 50}});
    lonely.Build(list);
    // Two texts built twice give four occasions to complain, yet one line is expected. The panel
    // must still be drawn, so the missing font costs only the texts.
    lonely.Build(list);
    EXPECT_EQ(PlainQuads().size(), 1u);
    EXPECT_TRUE(Glyphs().empty());
    // Counted at any level first and as errors next; together they show that the single line is
    // the error.
    ASSERT_EQ(log.Count("font"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "font"), 1);
    EXPECT_TRUE(log.HasContaining("font", "/nonexistent/fonts/DejaVuSans.ttf")) << "names the file";
    EXPECT_TRUE(log.HasContaining("font", "fonts-dejavu-core")) << "names the package that has it";
}

// ---------------------------------------------------------------------------------------------
// Dropdown lists

TEST_F(DrawListTest, AnOpenDropdownListDrawsOnTopWhereItTakesClicks) {
    GameObject* go = Panel("Quality", {300, 500}, 100);
    // Panels are square, so the height is cut down here. The list opens downwards from canvas y
    // 480 in three rows of 40, ending at 360.
    go->GetComponent<RectTransform>()->sizeDelta = {200, 40};  // canvas y 480..520
    auto* dropdown = go->AddComponent<Dropdown>();
    dropdown->targetGraphic = go->GetComponent<Image>();
    dropdown->AddOptions({"Low", "Medium", "High"});
    // Makes "Medium" the current option, so the second row, quads[3] below, has the colour of the
    // current row.
    dropdown->SetValueWithoutNotify(1);
    // Spans canvas y 340..500, so it lies behind all three rows. Being a later sibling it would
    // normally cover the dropdown's drawing, which makes the list's place on top a real test.
    GameObject* later = Panel("Later", {300, 420}, 160);  // a later sibling under the list
    later->GetComponent<Image>()->color = Color::black();
    Tap({300, 500});
    ASSERT_TRUE(dropdown->isExpanded());
    Build();
    const std::vector<Box> quads = PlainQuads();
    ASSERT_EQ(quads.size(), 5u);  // the dropdown, "Later", three rows
    EXPECT_EQ(quads[2].color, builder.listRowColor);
    EXPECT_EQ(quads[3].color, builder.listCurrentRowColor);
    // The dropdown's lower edge is window y 720 - 480 = 240, and two rows of 40 further down the
    // third begins at 320.
    EXPECT_NEAR(quads[4].y0, 720 - 480 + 2 * 40, 0.01f);  // the third row
    // 13 letters, from the rows alone: this dropdown has no label of its own.
    EXPECT_EQ(Glyphs().size(), std::string("LowMediumHigh").size());

    // Rows take the hit over "Later" and a click on one picks it.
    const Vector2 third = Px({300, 480 - 2.5f * 40});
    // The point is two and a half rows below 480, at canvas y 380, the middle of the third row. A
    // hit on a row reports the dropdown's own object, and quads[4] confirms that the drawing
    // agrees.
    EXPECT_EQ(events->RaycastAt(third), go);
    EXPECT_TRUE(quads[4].Contains(third));
    Tap({300, 480 - 2.5f * 40});
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    // With the list closed the same point falls through to the panel behind it, so hit area and
    // drawing vanish together.
    EXPECT_EQ(events->RaycastAt(third), later);
    Build();
    EXPECT_EQ(PlainQuads().size(), 2u);
}

}  // namespace
}  // namespace engine::ui_test
