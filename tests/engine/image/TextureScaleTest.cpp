// The threaded picture scaler: the bilinear and nearest formulas on small pictures with values worked
// out by hand, how rows are split over cores, and what big rescales keep.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/image/TextureScale.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::image::TextureScale;
using Slice = TextureScale::ThreadData;

struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

engine::Picture Make(int width, int height, const std::vector<Rgba>& pixels) {
    engine::Picture p("fixture", width, height);
    for (size_t i = 0; i < pixels.size(); ++i) {
        p.rgba[i * 4] = static_cast<std::uint8_t>(pixels[i].r);
        p.rgba[i * 4 + 1] = static_cast<std::uint8_t>(pixels[i].g);
        p.rgba[i * 4 + 2] = static_cast<std::uint8_t>(pixels[i].b);
        p.rgba[i * 4 + 3] = static_cast<std::uint8_t>(pixels[i].a);
    }
    return p;
}

Rgba At(const engine::Picture& p, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4;
    return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2], p.rgba[i + 3]};
}

// A picture in four flat quadrants: red, green / blue, white (alpha 200 in the last).
engine::Picture Quadrants(int side) {
    std::vector<Rgba> pixels;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int q = (y < side / 2 ? 0 : 2) + (x < side / 2 ? 0 : 1);
            static const Rgba colours[4] = {
                {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 200}};
            pixels.push_back(colours[q]);
        }
    return Make(side, side, pixels);
}

class TextureScaleTest : public ::testing::Test {
protected:
    void TearDown() override { engine::StaticReset::RunAll(); }
    testsupport::LogCapture logCapture;
};

// 3 x 3 to 5 x 5: ratios 2/5 = 0.4, so destination column x samples source column 0.4 x.
// Red is 30 x + 90 y on the source, a plane bilinear filtering reproduces: 12 x + 36 y.
// Green is 255 at the source's centre only: 255 times the centre's weight in x and in y, where the
// weight at source position s is s below 1 and 2 - s from 1 on (0, .4, .8, .8, .4 for x = 0..4).
// Blue is 255 on the source's last column, which the shifted ratios never quite reach: its weight is
// s - 1 from 1 on (0, 0, 0, .2, .6), so the last destination column shows 255 x .6.
TEST_F(TextureScaleTest, BilinearThreeByThreeToFiveByFive) {
    std::vector<Rgba> src;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            src.push_back({30 * x + 90 * y, x == 1 && y == 1 ? 255 : 0, x == 2 ? 255 : 0, 255});
    engine::Picture p = Make(3, 3, src);
    const std::uint64_t before = p.version;
    TextureScale::Bilinear(p, 5, 5);
    EXPECT_NE(p.version, before);  // the new pixels are announced
    ASSERT_EQ(p.width, 5);
    ASSERT_EQ(p.height, 5);
    ASSERT_TRUE(p.valid());
    const float weight[5] = {0, 0.4f, 0.8f, 0.8f, 0.4f};
    const float last[5] = {0, 0, 0, 0.2f, 0.6f};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            const Rgba want{12 * x + 36 * y, static_cast<int>(255 * weight[x] * weight[y] + 0.5f),
                            static_cast<int>(255 * last[x] + 0.5f), 255};
            EXPECT_EQ(At(p, x, y), want) << "at " << x << ", " << y;
        }
    // A few of the same by hand, so the table above cannot drift with the code.
    EXPECT_EQ(At(p, 2, 2).g, 163);  // 255 x .64
    EXPECT_EQ(At(p, 1, 1).g, 41);   // 255 x .16
    EXPECT_EQ(At(p, 4, 4).r, 192);  // 48 + 144
    EXPECT_EQ(At(p, 4, 0).b, 153);  // 255 x .6
}

TEST_F(TextureScaleTest, PointSamplesTheNearestSourcePixel) {
    // 4 x 4 numbered 0..15 in red: halving picks every other pixel from the top-left.
    std::vector<Rgba> src;
    for (int i = 0; i < 16; ++i) src.push_back({i, 0, 0, 255});
    engine::Picture down = Make(4, 4, src);
    TextureScale::Point(down, 2, 2);
    EXPECT_EQ(At(down, 0, 0).r, 0);
    EXPECT_EQ(At(down, 1, 0).r, 2);
    EXPECT_EQ(At(down, 0, 1).r, 8);
    EXPECT_EQ(At(down, 1, 1).r, 10);

    // 2 x 2 to 3 x 3: ratio 2/3, so columns and rows 0, 1 read source 0 and 2 reads source 1.
    engine::Picture up = Make(2, 2, {{10, 0, 0, 255}, {20, 0, 0, 255}, {30, 0, 0, 255}, {40, 0, 0, 254}});
    TextureScale::Point(up, 3, 3);
    const int want[9] = {10, 10, 20, 10, 10, 20, 30, 30, 40};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(At(up, i % 3, i / 3).r, want[i]) << "pixel " << i;
    EXPECT_EQ(At(up, 2, 2).a, 254);
}

TEST_F(TextureScaleTest, RowsAreSplitOverTheCores) {
    struct Case {
        const char* name;
        int processors;
        int newHeight;
        std::vector<Slice> want;  // the workers' slices, then the caller's
    };
    const std::vector<Case> cases = {
        {"OneCoreRunsAllOnTheCaller", 1, 7, {{0, 7}}},
        {"CallerTakesTheRemainder", 3, 7, {{0, 2}, {2, 4}, {4, 7}}},
        {"EvenSplit", 4, 8, {{0, 2}, {2, 4}, {4, 6}, {6, 8}}},
        {"FewerRowsThanCoresGiveOneRowEach", 8, 3, {{0, 1}, {1, 2}, {2, 3}}},
        {"OneRowOneCore", 8, 1, {{0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextureScale::processorCount = c.processors;
        engine::Picture p = Quadrants(8);
        TextureScale::Bilinear(p, 5, c.newHeight);
        EXPECT_EQ(TextureScale::lastSlices(), c.want);
        EXPECT_EQ(p.height, c.newHeight);
        EXPECT_TRUE(p.valid());
    }
}

TEST_F(TextureScaleTest, ThreadedResultEqualsTheSingleCoreResult) {
    engine::Picture gradient("g", 37, 29);
    for (size_t i = 0; i < gradient.rgba.size(); ++i)
        gradient.rgba[i] = static_cast<std::uint8_t>((i * 31) % 251);
    for (bool bilinear : {true, false}) {
        engine::Picture one = gradient, many = gradient;
        TextureScale::processorCount = 1;
        bilinear ? TextureScale::Bilinear(one, 101, 67) : TextureScale::Point(one, 101, 67);
        TextureScale::processorCount = 12;
        bilinear ? TextureScale::Bilinear(many, 101, 67) : TextureScale::Point(many, 101, 67);
        EXPECT_EQ(TextureScale::lastSlices().size(), 12u);
        EXPECT_EQ(one.rgba, many.rgba) << (bilinear ? "bilinear" : "point");
    }
}

TEST_F(TextureScaleTest, BigRescalesKeepTheCornerColours) {
    struct Case {
        int side, newWidth, newHeight;
        bool bilinear;
    };
    for (const Case& c : {Case{256, 1280, 720, true}, Case{256, 7, 5, true}, Case{64, 2048, 2048, true},
                          Case{256, 1280, 720, false}, Case{512, 3, 3, false}}) {
        SCOPED_TRACE(std::to_string(c.side) + " to " + std::to_string(c.newWidth) + "x" +
                     std::to_string(c.newHeight));
        engine::Picture p = Quadrants(c.side);
        c.bilinear ? TextureScale::Bilinear(p, c.newWidth, c.newHeight)
                   : TextureScale::Point(p, c.newWidth, c.newHeight);
        ASSERT_EQ(p.width, c.newWidth);
        ASSERT_EQ(p.height, c.newHeight);
        EXPECT_EQ(At(p, 0, 0), (Rgba{255, 0, 0, 255}));
        EXPECT_EQ(At(p, c.newWidth - 1, 0), (Rgba{0, 255, 0, 255}));
        EXPECT_EQ(At(p, 0, c.newHeight - 1), (Rgba{0, 0, 255, 255}));
        EXPECT_EQ(At(p, c.newWidth - 1, c.newHeight - 1), (Rgba{255, 255, 255, 200}));
    }
}

TEST_F(TextureScaleTest, ImpossibleTargetsLeaveThePictureAlone) {
    for (auto [w, h] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-3, 4}}) {
        engine::Picture p = Quadrants(4);
        const std::vector<std::uint8_t> before = p.rgba;
        const std::uint64_t version = p.version;
        TextureScale::Bilinear(p, w, h);
        TextureScale::Point(p, w, h);
        EXPECT_EQ(p.version, version);
        EXPECT_EQ(p.width, 4);
        EXPECT_EQ(p.height, 4);
        EXPECT_EQ(p.rgba, before);
    }
    engine::Picture empty("empty", 0, 0);
    TextureScale::Bilinear(empty, 8, 8);
    EXPECT_EQ(empty.width, 0);
    EXPECT_TRUE(logCapture.HasContaining("image", "left as it is"));
}

TEST_F(TextureScaleTest, BilinearOfAOnePixelLineStretchesIt) {
    // 1 x 3: no right neighbour, so each row keeps its colour across; rows blend as usual.
    engine::Picture column = Make(1, 3, {{0, 0, 0, 255}, {100, 0, 0, 255}, {200, 0, 0, 255}});
    TextureScale::Bilinear(column, 4, 5);
    ASSERT_TRUE(column.valid());
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(At(column, x, 0).r, 0);
        EXPECT_EQ(At(column, x, 1).r, 40);   // source row 0.4
        EXPECT_EQ(At(column, x, 4).r, 160);  // source row 1.6
    }
    engine::Picture dot = Make(1, 1, {{9, 8, 7, 6}});
    TextureScale::Bilinear(dot, 3, 2);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(At(dot, i % 3, i / 3), (Rgba{9, 8, 7, 6}));
}

}  // namespace
