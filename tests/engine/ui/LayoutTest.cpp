/*
 * Builds small trees of widgets under a canvas and compares the rectangle each one reports with
 * numbers worked out by hand, in canvas units with y pointing up. The first tests vary a child's
 * layout fields and the scales of parent and child, then objects without a rect of their own and
 * the canvas object itself. The later ones vary the window size and the canvas's match value. No
 * frame is run: rectangles are read straight after fields are set, so a result kept from before a
 * change would fail.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Screen.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui_test {
namespace {

// The rect's x and y are its lower-left corner. Callers run in loops over tables, so the case's
// name goes into each failure message.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    constexpr float kTolerance = 1e-3f;
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.width, expected.width, kTolerance) << what;
    EXPECT_NEAR(actual.height, expected.height, kTolerance) << what;
}

using LayoutTest = UiTest;

// The parent sits at (100, 50), 400 x 200: its centre is (300, 150), its top-right (500, 250).
struct ChildCase {
    const char* name;
    // Order of the values: lower anchor, upper anchor, pivot, offset of the pivot from the
    // anchors, and size added to the span between the anchors.
    Layout layout;
    Rect expected;
};

TEST_F(LayoutTest, ChildRectFollowsAnchorsPivotAndOffsetInsideItsParent) {
    // Size is the anchor span times the parent's size plus the size value; the pivot then lands at
    // the anchor point plus the offset. With the inset: 400 - 20 = 380 wide, centred on 300, so x
    // = 300 - 190 = 110. Pinned top-right: 500 - 10 - 50 = 440 and 250 - 10 - 30 = 210.
    const ChildCase cases[] = {
        {"centre anchor, centre pivot",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}},
         {250, 130, 100, 40}},
        {"centre anchor, lower-left pivot, offset",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, -5}, {100, 40}},
         {310, 145, 100, 40}},
        {"stretched over the parent", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {100, 50, 400, 200}},
        {"stretched with an inset", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}}, {110, 55, 380, 190}},
        {"pinned to the top-right corner",
         {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 30}},
         {440, 210, 50, 30}},
        {"a bar along the bottom edge", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 20}}, {100, 55, 400, 20}},
        {"the right half", {{0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}}, {300, 50, 200, 200}},
    };
    GameObject* parent = Widget("Parent", {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {400, 200}});
    // Checked first, since the expected values of the children rest on it.
    ExpectRect(parent->GetComponent<RectTransform>()->WorldRect(), {100, 50, 400, 200}, "parent");
    for (const ChildCase& c : cases) {
        GameObject* child = Widget(c.name, c.layout, parent);
        ExpectRect(child->GetComponent<RectTransform>()->WorldRect(), c.expected, c.name);
    }
}

struct ScaleCase {
    const char* name;
    Vector3 parentScale;
    Vector3 childScale;
    Vector2 childPivot;
    Rect expected;
};

// The child is 100 x 40 centred in the parent of the case above; the parent's pivot is its
// lower-left corner (100, 50).
TEST_F(LayoutTest, ScaleActsAboutThePivotAndCarriesDownTheTree) {
    // Parent doubled: the child's centre is (200, 100) from the parent's pivot, so it moves to
    // (100 + 400, 50 + 200) = (500, 250), and a 200 x 80 rect around it starts at (400, 210).
    // Mirrored: the child runs left from x = 250 to 150, and the rect still has a positive width.
    // A scale of 0 leaves a point at the pivot of the object scaled.
    const ScaleCase cases[] = {
        {"no scale", {1, 1, 1}, {1, 1, 1}, {0.5f, 0.5f}, {250, 130, 100, 40}},
        {"child halved about its centre", {1, 1, 1}, {0.5f, 0.5f, 1}, {0.5f, 0.5f}, {275, 140, 50, 20}},
        {"child doubled about its lower-left", {1, 1, 1}, {2, 2, 1}, {0, 0}, {250, 130, 200, 80}},
        {"parent doubled about its lower-left", {2, 2, 1}, {1, 1, 1}, {0.5f, 0.5f}, {400, 210, 200, 80}},
        {"parent doubled, child halved", {2, 2, 1}, {0.5f, 0.5f, 1}, {0.5f, 0.5f}, {450, 230, 100, 40}},
        {"child mirrored about its lower-left", {1, 1, 1}, {-1, 1, 1}, {0, 0}, {150, 130, 100, 40}},
        {"child of scale 0", {1, 1, 1}, {0, 0, 0}, {0.5f, 0.5f}, {300, 150, 0, 0}},
        {"parent of scale 0", {0, 0, 0}, {1, 1, 1}, {0.5f, 0.5f}, {100, 50, 0, 0}},
    };
    for (const ScaleCase& c : cases) {
        GameObject* parent = Widget("Parent", {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {400, 200}});
        parent->transform().localScale = c.parentScale;
        GameObject* child =
            Widget("Child", {{0.5f, 0.5f}, {0.5f, 0.5f}, c.childPivot, {0, 0}, {100, 40}}, parent);
        // The pivot changes where a centred child sits: keep it centred whatever the case's pivot.
        child->GetComponent<RectTransform>()->anchoredPosition = {(c.childPivot.x - 0.5f) * 100,
                                                                  (c.childPivot.y - 0.5f) * 40};
        child->transform().localScale = c.childScale;
        ExpectRect(child->GetComponent<RectTransform>()->WorldRect(), c.expected, c.name);
        // Each case builds its own parent; the finished one is switched off, not destroyed.
        parent->SetActive(false);
    }
}

TEST_F(LayoutTest, ObjectsWithoutARectTransformPassTheirParentRectThrough) {
    GameObject* panel = Widget("Panel", {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {400, 200}});
    // The group gets no RectTransform, so the stretched child has to look past it to the panel for
    // its anchors.
    GameObject* group = GameObject::Create("Group", &panel->transform());
    GameObject* fill = Widget("Fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, group);
    ExpectRect(fill->GetComponent<RectTransform>()->WorldRect(), {100, 50, 400, 200}, "fill under a group");
}

TEST_F(LayoutTest, TheCanvasObjectIsTheWholeCanvasWhateverItsOwnFields) {
    auto* rt = canvasObject->GetComponent<RectTransform>();
    // Values that would show clearly if they were used: a scale of 3 alone would give 3840 x 2160.
    rt->sizeDelta = {10, 10};
    rt->anchoredPosition = {300, 300};
    canvasObject->transform().localScale = {3, 3, 1};
    ExpectRect(rt->WorldRect(), {0, 0, 1280, 720}, "canvas");
    GameObject* fill = Widget("Fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    ExpectRect(fill->GetComponent<RectTransform>()->WorldRect(), {0, 0, 1280, 720}, "fill");
}

struct WindowCase {
    int width;
    int height;
    float match;
    // Window size divided by the scale factor.
    Vector2 canvasSize;  // canvas units
};

TEST_F(LayoutTest, OtherWindowSizesBlendWidthAndHeightInLogSpace) {
    // The reference is 1280 x 720. Match 0 scales by the width ratio and match 1 by the height
    // ratio: at 1024 x 768 that is 1024 / 0.8 = 1280 wide, or 768 / (16/15) = 720 high. The even
    // blend has a factor of about 0.924, hence about 1108.5 x 831.4.
    const WindowCase cases[] = {
        {1280, 720, 0.5f, {1280, 720}},
        {1920, 1080, 0.5f, {1280, 720}},
        {640, 360, 0.0f, {1280, 720}},
        // 1024 x 768: width ratio 0.8, height ratio 16/15; the blend is their geometric mean.
        {1024, 768, 0.5f, {1024 / std::sqrt(0.8f * 16 / 15.0f), 768 / std::sqrt(0.8f * 16 / 15.0f)}},
        {1024, 768, 0.0f, {1280, 960}},
        {1024, 768, 1.0f, {960, 720}},
        {2560, 1080, 1.0f, {1706.6667f, 720}},
    };
    // Both widgets are made once, before the loop, so they must follow each new window size and
    // match.
    GameObject* corner = Widget("Corner", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}});
    GameObject* fill = Widget("Fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    for (const WindowCase& c : cases) {
        const std::string what =
            std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match);
        Screen::SetSize(c.width, c.height);
        canvas->matchWidthOrHeight = c.match;
        const Vector2 size = canvas->size();
        EXPECT_NEAR(size.x, c.canvasSize.x, 1e-2f) << what;
        EXPECT_NEAR(size.y, c.canvasSize.y, 1e-2f) << what;
        // The factor is window pixels per canvas unit, the same for both axes.
        EXPECT_NEAR(canvas->scaleFactor(), c.width / c.canvasSize.x, 1e-4f) << what;
        ExpectRect(fill->GetComponent<RectTransform>()->WorldRect(), {0, 0, size.x, size.y}, what + " fill");
        ExpectRect(corner->GetComponent<RectTransform>()->WorldRect(), {size.x - 100, size.y - 50, 100, 50},
                   what + " corner");

        // The window's corners are the canvas's, with y flipped.
        const Vector2 topLeft = canvas->ScreenToCanvas({0, 0});
        const Vector2 bottomRight =
            canvas->ScreenToCanvas({static_cast<float>(c.width), static_cast<float>(c.height)});
        EXPECT_NEAR(topLeft.x, 0, 1e-3f) << what;
        EXPECT_NEAR(topLeft.y, size.y, 1e-2f) << what;
        EXPECT_NEAR(bottomRight.x, size.x, 1e-2f) << what;
        EXPECT_NEAR(bottomRight.y, 0, 1e-3f) << what;
        // A point away from the corners and the centre must survive the trip there and back, so
        // the two conversions have to be inverses.
        const Vector2 back = canvas->CanvasToScreen(canvas->ScreenToCanvas({123, 456}));
        EXPECT_NEAR(back.x, 123, 1e-3f) << what;
        EXPECT_NEAR(back.y, 456, 1e-3f) << what;
    }
}

TEST_F(LayoutTest, BadWindowAndMatchFallBackWithOneLogLinePerCanvas) {
    LogCapture log;
    engine.screen.width = 0;
    EXPECT_EQ(canvas->size(), (Vector2{1280, 720})) << "a window of no area uses the reference";
    EXPECT_EQ(canvas->size(), (Vector2{1280, 720}));
    // Two reads of the size, one warning: the canvas does not repeat it on each call.
    EXPECT_EQ(log.Count(LogLevel::Warning, "ui"), 1);

    engine.screen.width = 1024;
    engine.screen.height = 768;
    // A second canvas has its own warning to give, although the first has already used its one.
    Canvas* other = GameObject::Create("Other")->AddComponent<Canvas>();
    other->matchWidthOrHeight = 3;
    EXPECT_NEAR(other->size().x, 960, 1e-2f) << "a match above 1 follows the height";
    other->matchWidthOrHeight = std::numeric_limits<float>::quiet_NaN();
    // The factor is sqrt(0.8 * 16/15), about 0.92376, and 1024 / 0.92376 is about 1108.51, as for
    // a match of 0.5.
    EXPECT_NEAR(other->size().x, 1108.51f, 1e-2f) << "NaN uses the even blend";
    // One warning from each canvas: the second had two bad match values but reported once.
    EXPECT_EQ(log.Count(LogLevel::Warning, "ui"), 2);
}

}  // namespace
}  // namespace engine::ui_test
