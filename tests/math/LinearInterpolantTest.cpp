/*
 * Checks a straight line through two points as a mapping in both directions, including values
 * outside the two points. A vertical line has no value for x and a flat one no inverse, so each
 * throws std::domain_error in that direction while the other still works. Comparison goes through
 * the Interpolant base, which is why a second implementation is defined here.
 */
#include "math/LinearInterpolant.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace zor::math;

namespace {
// Identity mapping that serves as an interpolant of another kind, so isEqual on a line can be
// given something that is not a line.
class OtherInterpolant : public Interpolant
{
public:
    double at(double x) const override { return x; }
    double inverseAt(double y) const override { return y; }
    double slopeAt(double) const override { return 1; }
    bool isEqual(const Interpolant*) const override { return false; }
};
} // namespace

TEST(LinearInterpolantTest, mapsBothWaysAndExtrapolates)
{
    const LinearInterpolant line(Vector2d(0, 0), Vector2d(10, 20));
    EXPECT_DOUBLE_EQ(line.at(5), 10);
    EXPECT_DOUBLE_EQ(line.at(-5), -10);
    EXPECT_DOUBLE_EQ(line.inverseAt(10), 5);
    EXPECT_DOUBLE_EQ(line.slopeAt(123), 2);
}

TEST(LinearInterpolantTest, verticalAndFlatLinesRefuseTheUndefinedDirection)
{
    const LinearInterpolant vertical(Vector2d(3, 0), Vector2d(3, 5));
    try {
        vertical.at(1);
        // FAIL returns from the test rather than throwing, so the handler below cannot swallow it.
        FAIL();
    } catch (const std::domain_error& e) {
        // The text is compared word for word, including the qualified signature of at.
        EXPECT_STREQ(e.what(), "virtual double zor::math::LinearInterpolant::at(double) const Unable to calculate "
                               "value because of infinite slope.");
    }
    // On the line x = 3 each y has the same x, so the inverse is defined although at is not.
    EXPECT_DOUBLE_EQ(vertical.inverseAt(2.5), 3);

    const LinearInterpolant flat(Vector2d(0, 4), Vector2d(8, 4));
    EXPECT_THROW(flat.inverseAt(1), std::domain_error);
    EXPECT_DOUBLE_EQ(flat.at(100), 4);
}

TEST(LinearInterpolantTest, equalityIsByValueAndKind)
{
    const auto a = std::make_unique<LinearInterpolant>(Vector2d(1, 2), Vector2d(3, 4));
    const LinearInterpolant b(Vector2d(1, 2), Vector2d(3, 4));
    // Differs from the first line in one coordinate, which is enough to make them unequal.
    const LinearInterpolant c(Vector2d(1, 2), Vector2d(3, 4.5));
    const OtherInterpolant other;
    EXPECT_TRUE(a->isEqual(&b));
    EXPECT_FALSE(a->isEqual(&c));
    EXPECT_FALSE(a->isEqual(nullptr));
    EXPECT_FALSE(a->isEqual(&other));
    // Heap objects honour the alignment of their vectors.
    EXPECT_EQ(reinterpret_cast<quintptr>(a.get()) % 16, 0u);
}
