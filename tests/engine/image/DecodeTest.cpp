// Decoding untrusted picture bytes: every PNG colour type and depth and both JPEG kinds to the right
// RGBA, and every kind of broken or hostile input refused with a message, leaving the picture alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/image/Decode.h"
#include "tests/engine/image/PictureFiles.h"

namespace {

using engine::image::Decode;
using engine::image::DecodeLimits;
using imagetest::Bytes;

struct Rgba {
    int r, g, b, a;
};

Rgba At(const engine::Picture& p, int x, int y) {
    // Rows are stored without padding, four bytes to a pixel: (1, 1) in a picture 3 wide starts at
    // byte (1 × 3 + 1) × 4 = 16. The sizes are widened before multiplying. Nothing checks the
    // bounds here, so x and y must lie inside the picture.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4;
    return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2], p.rgba[i + 3]};
}

::testing::AssertionResult Near(Rgba got, Rgba want, int tolerance) {
    // The tolerance applies to each channel on its own, so a large error in one cannot hide behind
    // exact matches in the others.
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.r << ", " << got.g << ", " << got.b << ", " << got.a << "), want (" << want.r
           << ", " << want.g << ", " << want.b << ", " << want.a << ")";
}

// PNG: 3 x 2 pictures, one per colour type and depth ----------------------------------------------

struct PngCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    int colorType;
    int bitDepth;
    Bytes rows;                      // raw samples, 2 rows
    std::vector<png_color> palette;  // PLTE, for palette pictures
    Bytes trns;                      // tRNS alpha per palette entry
    std::vector<Rgba> want;          // 6 pixels, row by row
};

// Samples of 16 bits are written as two bytes, high byte first. Scaling them to 8 bits divides by
// 257: 0x1EFF is 7935, which gives 30.9 and so 31, where the high byte alone would give 30. The
// pixels with little or no alpha keep their colour in the expected values; premultiplied output
// would darken them and fail.
std::vector<PngCase> PngCases() {
    return {
        {"Grey8",
         PNG_COLOR_TYPE_GRAY,
         8,
         {0, 128, 255, 10, 20, 30},
         {},
         {},
         {{0, 0, 0, 255},
          {128, 128, 128, 255},
          {255, 255, 255, 255},
          {10, 10, 10, 255},
          {20, 20, 20, 255},
          {30, 30, 30, 255}}},
        {"Grey16",
         PNG_COLOR_TYPE_GRAY,
         16,
         {0x00, 0x00, 0x80, 0x10, 0xFF, 0xFF, 0x0A, 0x00, 0x14, 0x00, 0x1E, 0xFF},
         {},
         {},
         {{0, 0, 0, 255},
          {128, 128, 128, 255},
          {255, 255, 255, 255},
          {10, 10, 10, 255},
          {20, 20, 20, 255},
          {31, 31, 31, 255}}},
        {"GreyAlpha8",
         PNG_COLOR_TYPE_GRAY_ALPHA,
         8,
         {50, 0, 60, 128, 70, 255, 80, 1, 90, 2, 100, 3},
         {},
         {},
         {{50, 50, 50, 0},
          {60, 60, 60, 128},
          {70, 70, 70, 255},
          {80, 80, 80, 1},
          {90, 90, 90, 2},
          {100, 100, 100, 3}}},
        {"Palette",
         PNG_COLOR_TYPE_PALETTE,
         8,
         {0, 1, 2, 2, 1, 0},
         {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
         {255, 128},  // entry 2 has no tRNS value: opaque
         {{255, 0, 0, 255},
          {0, 255, 0, 128},
          {0, 0, 255, 255},
          {0, 0, 255, 255},
          {0, 255, 0, 128},
          {255, 0, 0, 255}}},
        {"Rgb8",
         PNG_COLOR_TYPE_RGB,
         8,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 250, 251, 252, 0, 0, 0, 255, 255, 255},
         {},
         {},
         {{1, 2, 3, 255},
          {4, 5, 6, 255},
          {7, 8, 9, 255},
          {250, 251, 252, 255},
          {0, 0, 0, 255},
          {255, 255, 255, 255}}},
        {"Rgba8",
         PNG_COLOR_TYPE_RGB_ALPHA,
         8,
         {1, 2, 3, 0, 4, 5, 6, 64, 7, 8, 9, 128, 10, 11, 12, 192, 13, 14, 15, 255, 200, 100, 50, 25},
         {},
         {},
         {{1, 2, 3, 0},
          {4, 5, 6, 64},
          {7, 8, 9, 128},
          {10, 11, 12, 192},
          {13, 14, 15, 255},
          {200, 100, 50, 25}}},
        {"Rgba16",
         PNG_COLOR_TYPE_RGB_ALPHA,
         16,
         {0xFF, 0xFF, 0x00, 0x00, 0x80, 0x00, 0xFF, 0xFF, 0x10, 0x00, 0x20, 0x00, 0x30, 0x00, 0x40, 0x00,
          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
          0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0xC8, 0x00, 0x64, 0x00, 0x32, 0x00, 0x19, 0x00},
         {},
         {},
         {{255, 0, 128, 255},
          {16, 32, 48, 64},
          {0, 0, 0, 0},
          {255, 255, 255, 255},
          {1, 2, 3, 4},
          {200, 100, 50, 25}}},
    };
}

class PngDecode : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngDecode, GivesStraightRgba) {
    const PngCase& c = GetParam();
    const Bytes file = imagetest::WritePng(3, 2, c.colorType, c.bitDepth, c.rows, c.palette, c.trns);
    engine::Picture picture("p", 0, 0);
    // Read before decoding, since the check below is that the number moves when the pixels do.
    const std::uint64_t before = picture.version;
    std::string error;
    ASSERT_TRUE(Decode(file, picture, error)) << error;
    EXPECT_NE(picture.version, before);  // whoever holds a copy of the old pixels takes the new
    // The size is asserted before pixels are read, because At trusts the picture's width and
    // height.
    ASSERT_EQ(picture.width, 3);
    ASSERT_EQ(picture.height, 2);
    ASSERT_TRUE(picture.valid());
    // Index i runs row by row: pixel 4 is x = 1, y = 1. The tolerance of 1 leaves room for
    // rounding from 16 bits to 8.
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(Near(At(picture, i % 3, i / 3), c.want[static_cast<size_t>(i)], 1)) << "pixel " << i;
}

INSTANTIATE_TEST_SUITE_P(Formats, PngDecode, ::testing::ValuesIn(PngCases()),
                         [](const auto& param) { return std::string(param.param.name); });

// JPEG: flat areas keep their colour within the codec's loss ---------------------------------------

TEST(JpegDecode, RgbQuadrantsKeepTheirColours) {
    // 32 x 32 in four flat 16 x 16 quadrants, aligned to the 4:2:0 blocks so chroma does not bleed
    // into the sampled centres.
    const Rgba quadrant[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    Bytes samples;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Integer division gives the quadrant: x = 20, y = 5 yields 0 × 2 + 1, the green one
            // at the top right.
            const Rgba& q = quadrant[(y / 16) * 2 + x / 16];
            samples.insert(samples.end(), {static_cast<std::uint8_t>(q.r), static_cast<std::uint8_t>(q.g),
                                           static_cast<std::uint8_t>(q.b)});
        }
    engine::Picture picture("p", 0, 0);
    std::string error;
    ASSERT_TRUE(Decode(imagetest::WriteJpeg(32, 32, 3, samples), picture, error)) << error;
    ASSERT_EQ(picture.width, 32);
    ASSERT_EQ(picture.height, 32);
    // Samples the middle of each quadrant, 8 pixels from its edges: quadrant 3 is read at (24,
    // 24). The tolerance of 6 allows for the lossy coding.
    for (int q = 0; q < 4; ++q)
        EXPECT_TRUE(Near(At(picture, (q % 2) * 16 + 8, (q / 2) * 16 + 8), quadrant[q], 6))
            << "quadrant " << q;
}

TEST(JpegDecode, GreyBecomesOpaqueGreyRgba) {
    Bytes samples;
    // Four 8 x 8 squares with the levels 0, 80, 160 and 240. They line up with the blocks JPEG
    // transforms, so each block is flat and loses little. The highest level still fits in a byte.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) samples.push_back(static_cast<std::uint8_t>(((y / 8) * 2 + x / 8) * 80));
    engine::Picture picture("p", 0, 0);
    std::string error;
    ASSERT_TRUE(Decode(imagetest::WriteJpeg(16, 16, 1, samples), picture, error)) << error;
    for (int b = 0; b < 4; ++b) {
        const int v = b * 80;
        // JPEG carries no alpha, so 255 has to be filled in by the decoder, and the single grey
        // level has to be repeated in red, green and blue.
        EXPECT_TRUE(Near(At(picture, (b % 2) * 8 + 4, (b / 2) * 8 + 4), {v, v, v, 255}, 3)) << "block " << b;
    }
}

// Refusals -----------------------------------------------------------------------------------------

Bytes SmallPng() {
    Bytes rows(16 * 16 * 3);
    // The product runs past 255 and wraps in the cast, which gives a varied pattern that is the
    // same on each run.
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<std::uint8_t>(i * 7);
    return imagetest::WritePng(16, 16, PNG_COLOR_TYPE_RGB, 8, rows);
}

// Its 64 x 64 size gives 4096 pixels, which the limits in the refusal table are measured against.
Bytes SmallJpeg() {
    Bytes samples(64 * 64 * 3);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>((i * 13) ^ (i >> 5));
    return imagetest::WriteJpeg(64, 64, 3, samples);
}

// Takes the bytes by value, so the caller's file stays whole for the next row. `keep` must not
// exceed the size, or the result would be padded with zeros instead of shortened.
Bytes Cut(Bytes b, size_t keep) {
    b.resize(keep);
    return b;
}

// Follows a genuine signature with 200 bytes of fixed nonsense, so the input gets past format
// detection and has to be refused by the decoder proper. The formula makes a failure repeatable.
Bytes AfterSignature(Bytes signature) {
    for (int i = 0; i < 200; ++i) signature.push_back(static_cast<std::uint8_t>(i * 37 + 11));
    return signature;
}

// A tiny file whose header claims 2147483647 pixels a side, the largest the PNG format permits.
// That is about 4.6 × 10^18 pixels, and at four bytes each the total no longer fits a signed
// 64-bit number, so the size must be refused before it is used to allocate.
Bytes HugeHeader() {
    Bytes out = imagetest::PngSignature();
    imagetest::AppendChunk(out, "IHDR", imagetest::GreyIhdr(0x7fffffffu, 0x7fffffffu));
    imagetest::AppendChunk(out, "IDAT", {0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    imagetest::AppendChunk(out, "IEND", {});
    return out;
}

struct Refusal {
    const char* name;
    Bytes bytes;
    // The longest side allowed, then the most pixels allowed. Rows with empty braces take the
    // defaults.
    DecodeLimits limits;
    const char* errorHas;  // a piece of the expected message
};

std::vector<Refusal> Refusals() {
    const Bytes png = SmallPng(), jpeg = SmallJpeg();
    // Each limit row breaks one limit and satisfies the other: the PNG has 256 pixels against a
    // limit of 100 but sides well under 4096, and the JPEG's 4096 pixels just exceed 64 × 63 =
    // 4032. PngWithoutEnd drops 12 bytes, exactly the closing IEND chunk: length, type and
    // checksum at four bytes each, with no data.
    return {
        {"Empty", {}, {}, "no picture data"},
        {"UnknownFormat", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, {}, "unknown picture format"},
        {"PngSignatureOnly", imagetest::PngSignature(), {}, "PNG"},
        {"PngTruncated", Cut(png, png.size() / 2), {}, "PNG"},
        {"PngWithoutEnd", Cut(png, png.size() - 12), {}, "PNG"},
        {"PngGarbage", AfterSignature(imagetest::PngSignature()), {}, "PNG"},
        {"PngHugeHeader", HugeHeader(), {}, "PNG"},
        {"PngOverSideLimit", png, {8, 1u << 20}, "PNG"},
        {"PngOverPixelLimit", png, {4096, 100}, "exceeds the limit"},
        {"JpegTruncated", Cut(jpeg, jpeg.size() / 2), {}, "JPEG"},
        {"JpegGarbage", AfterSignature({0xFF, 0xD8, 0xFF}), {}, "JPEG"},
        {"JpegOverSideLimit", jpeg, {32, 1u << 20}, "exceeds the limit"},
        {"JpegOverPixelLimit", jpeg, {4096, 64 * 63}, "exceeds the limit"},
    };
}

class DecodeRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(DecodeRefuses, WithAMessageAndThePictureUntouched) {
    const Refusal& c = GetParam();
    engine::Picture picture("p", 2, 1);
    // Known pixels for a 2 x 1 picture, so a decoder that resizes or overwrites its target before
    // it fails would be noticed. The version is read only after this, as the state to compare
    // with.
    picture.rgba = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::uint64_t before = picture.version;
    std::string error;
    EXPECT_FALSE(Decode(c.bytes, picture, error, c.limits));
    EXPECT_EQ(picture.version, before);
    // Only a fragment is matched, so the rest of the message may change its wording.
    EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
    EXPECT_EQ(picture.width, 2);
    EXPECT_EQ(picture.height, 1);
    EXPECT_EQ(picture.rgba, (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
}

INSTANTIATE_TEST_SUITE_P(BadInput, DecodeRefuses, ::testing::ValuesIn(Refusals()),
                         [](const auto& param) { return std::string(param.param.name); });

// The parameterised cases are registered with the prefix BadInput, so plain tests can use the same
// suite name without a clash.
TEST(DecodeRefuses, TheSmallFixturesDecodeWhole) {
    // The refusal table cuts and limits these: whole and unlimited they must decode.
    engine::Picture picture("p", 0, 0);
    std::string error;
    EXPECT_TRUE(Decode(SmallPng(), picture, error)) << error;
    // Decodes into the picture that already holds the PNG, so a filled target has to be accepted
    // as well as an empty one.
    EXPECT_TRUE(Decode(SmallJpeg(), picture, error)) << error;
}

TEST(DecodeRefuses, APngBombBeforeAllocatingIt) {
    // 20000 x 20000 grey: 400 MB once decoded, from a file of a few hundred KB.
    const Bytes bomb = imagetest::GreyBomb(20000);
    // Confirms that the file itself is small, under 1 MiB, so that its length gives no hint of the
    // decoded size.
    ASSERT_LT(bomb.size(), 1u << 20);
    engine::Picture picture("p", 0, 0);
    std::string error;
    // No limits are passed, so the defaults alone have to stop it.
    EXPECT_FALSE(Decode(bomb, picture, error));
    // Refused by the header's size, not by running out of anything while inflating.
    EXPECT_NE(error.find("exceeds user limit"), std::string::npos) << error;
    EXPECT_TRUE(picture.rgba.empty());
}

TEST(DecodeRefuses, NothingButTheSignaturesCount) {
    EXPECT_TRUE(engine::image::LooksLikePicture(SmallPng()));
    EXPECT_TRUE(engine::image::LooksLikePicture(SmallJpeg()));
    EXPECT_FALSE(engine::image::LooksLikePicture(Bytes{'<', 'h', 't', 'm', 'l', '>'}));
    // The first two bytes of a JPEG are not enough: the JPEG signature used in the refusal table
    // has a third, 0xFF.
    EXPECT_FALSE(engine::image::LooksLikePicture(Bytes{0xFF, 0xD8}));
}

}  // namespace
