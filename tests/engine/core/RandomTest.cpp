/*
 * Exercises the seeded generator and the process-wide one that the engine owns. Seeds are fixed,
 * so the statistical checks give the same result on each run. Int ranges leave out their maximum
 * while float ranges include it, and separate tests hold each rule.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine::core_test {
namespace {

// Takes the generator by reference, so the rolls advance the caller's state. That is why a second
// run on the same generator needs a reseed to repeat the first.
std::vector<std::uint32_t> Rolls(Rng& rng, int n) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(rng.NextU32());
    return out;
}

TEST(RngTest, SameSeedGivesTheSameSequence) {
    Rng a(42), b(42), c(43);
    const auto first = Rolls(a, 64);
    EXPECT_EQ(first, Rolls(b, 64));
    EXPECT_NE(first, Rolls(c, 64));
    a.Seed(42);
    EXPECT_EQ(Rolls(a, 64), first) << "reseeding restarts the sequence";
}

TEST(RngTest, IntRangeExcludesItsMaximumAndCoversTheRest) {
    struct Case {
        int min, max;
    };
    // The range from 7 to 8 has a single legal result, and two of the others check that negative
    // bounds work.
    for (const Case c : {Case{0, 3}, Case{-2, 2}, Case{7, 8}, Case{-1000, -990}}) {
        SCOPED_TRACE(::testing::Message() << "[" << c.min << ", " << c.max << ")");
        Rng rng(7);
        // One counter for each legal value: -2 to 2 gives four slots, and a roll of -2 lands in
        // slot 0.
        std::vector<int> hits(static_cast<size_t>(c.max - c.min), 0);
        for (int i = 0; i < 10000; ++i) {
            const int r = rng.Range(c.min, c.max);
            ASSERT_GE(r, c.min);
            ASSERT_LT(r, c.max);
            ++hits[static_cast<size_t>(r - c.min)];
        }
        // With at most ten values and 10000 rolls, each expects 1000 hits or more, so a zero means
        // the value cannot be reached.
        for (size_t v = 0; v < hits.size(); ++v)
            EXPECT_GT(hits[v], 0) << "value " << c.min + static_cast<int>(v);
    }
}

TEST(RngTest, EmptyOrReversedRangesGiveTheirMinimum) {
    Rng rng(1);
    EXPECT_EQ(rng.Range(5, 5), 5);
    // A reversed range returns its first argument, 5, and not the smaller 4.
    EXPECT_EQ(rng.Range(5, 4), 5);
    EXPECT_EQ(rng.Range(5.0f, 5.0f), 5.0f);
}

TEST(RngTest, ExtremeIntRangeStaysInsideIt) {
    Rng rng(3);
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 2^32 - 1, which does not fit in an int, so computing it as a
        // signed difference would overflow.
        const int r = rng.Range(INT32_MIN, INT32_MAX);
        ASSERT_LT(r, INT32_MAX);
        sawNegative |= r < 0;
        sawPositive |= r > 0;
    }
    EXPECT_TRUE(sawNegative);
    EXPECT_TRUE(sawPositive);
}

// Value() divides the top 24 bits by 2^24 - 1, so both ends come up about once in 16.7 million rolls;
// the roll limit leaves a wide margin over that.
TEST(RngTest, FloatRangeIncludesBothEndsAndNeverLeavesThem) {
    struct Case {
        float min, max;
    };
    // 2^28 rolls are 16 times 2^24, so each end is expected about 16 times before the limit. The
    // loop stops as soon as both have been seen.
    constexpr long kRollLimit = 1L << 28;
    for (const Case c : {Case{2.0f, 3.0f}, Case{-5.0f, 0.3f}}) {
        SCOPED_TRACE(::testing::Message() << "[" << c.min << ", " << c.max << "]");
        Rng rng(11);
        bool sawMin = false, sawMax = false;
        long outside = 0;
        long rolls = 0;
        for (; rolls < kRollLimit && !(sawMin && sawMax); ++rolls) {
            const float r = rng.Range(c.min, c.max);
            outside += (r < c.min || r > c.max) ? 1 : 0;
            sawMin |= r == c.min;
            sawMax |= r == c.max;
        }
        EXPECT_EQ(outside, 0);
        EXPECT_TRUE(sawMin);
        EXPECT_TRUE(sawMax);
    }
}

TEST(RngTest, ValueCoversTheUnitInterval) {
    Rng rng(5);
    std::array<int, 10> buckets{};
    for (int i = 0; i < 10000; ++i) {
        const float v = rng.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        // The factor stays below 10 because Value() can return exactly 1, which would then index
        // slot 10, one past the array.
        ++buckets[static_cast<size_t>(v * 9.999f)];
    }
    for (int b : buckets) EXPECT_GT(b, 800) << "a tenth of the rolls each, give or take";
}

using RandomTest = EngineTest;

TEST_F(RandomTest, ProcessGeneratorIsSeedableAndBelongsToTheEngine) {
    Random::InitState(99);
    const int a = Random::Range(0, 1000);
    const float b = Random::value();
    // Both calls draw from one shared state, so they must repeat in the same order after the
    // reseed.
    Random::InitState(99);
    EXPECT_EQ(Random::Range(0, 1000), a);
    EXPECT_EQ(Random::value(), b);
    EXPECT_EQ(&Random::generator(), &engine.random);
}

}  // namespace
}  // namespace engine::core_test
