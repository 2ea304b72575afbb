#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "gfx/Geometry.h"

namespace geometry_test {

using namespace gfx;

namespace {

void expectNear(Point a, Point b) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
}

}  // namespace

TEST(GeometryTest, RectEdgesAndMembership) {
    const Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.minX(), 10);
    EXPECT_EQ(r.midX(), 25);
    EXPECT_EQ(r.maxX(), 40);
    EXPECT_EQ(r.minY(), 20);
    EXPECT_EQ(r.midY(), 40);
    EXPECT_EQ(r.maxY(), 60);

    // A negative size covers the same area as its standardized form.
    const Rect flipped{40, 60, -30, -40};
    EXPECT_EQ(flipped.standardized(), r);
    EXPECT_EQ(flipped.minX(), 10);

    struct Case {
        Point p;
        bool inside;
    } cases[] = {
        {{10, 20}, true}, {{39.9, 59.9}, true}, {{40, 30}, false}, {{20, 60}, false}, {{9.9, 30}, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(r.contains(c.p), c.inside) << c.p.x << "," << c.p.y;
        EXPECT_EQ(flipped.contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    }
    EXPECT_TRUE(r.contains(Rect{10, 20, 30, 40}));
    EXPECT_FALSE(r.contains(Rect{11, 20, 30, 40}));
    EXPECT_TRUE((Rect{0, 0, 0, 5}).isEmpty());
    EXPECT_TRUE((Size{3, 0}).isEmpty());
}

TEST(GeometryTest, IntersectionUnionInsetOffsetIntegral) {
    const Rect a{0, 0, 100, 50};
    EXPECT_EQ(a.intersection({50, 25, 100, 100}), (Rect{50, 25, 50, 25}));
    // Touching edges share no area.
    EXPECT_FALSE(a.intersects({100, 0, 10, 10}));
    EXPECT_FALSE(a.intersection({0, 50, 10, 10}).has_value());
    EXPECT_FALSE(a.intersects({10, 10, 0, 0}));

    EXPECT_EQ(a.unionWith({150, -10, 10, 10}), (Rect{0, -10, 160, 60}));
    EXPECT_EQ(a.unionWith({}), a);
    EXPECT_EQ(Rect{}.unionWith(a), a);

    EXPECT_EQ(a.inset(10, 5), (Rect{10, 5, 80, 40}));
    EXPECT_EQ(a.inset(-10, -5), (Rect{-10, -5, 120, 60}));
    EXPECT_EQ(a.inset(60, 0).size.width, 0);  // never a negative size
    EXPECT_EQ(a.offset(5, -5), (Rect{5, -5, 100, 50}));
    EXPECT_EQ((Rect{0.5, 1.2, 10.2, 3.5}).integral(), (Rect{0, 1, 11, 4}));
    EXPECT_EQ(insetRect(a, {1, 2, 3, 4}), (Rect{2, 1, 94, 46}));
}

TEST(GeometryTest, TransformsApplyInTheOrderTheyAreStacked) {
    const auto t = AffineTransform::identity().translated(10, 20).scaled(2, 3);
    // The scale is applied to the point first, then the translation.
    expectNear(t.apply(Point{1, 1}), {12, 23});
    EXPECT_EQ(t.apply(Size{4, 5}), (Size{8, 15}));

    const auto quarter = AffineTransform::rotation(std::numbers::pi / 2);
    expectNear(quarter.apply(Point{1, 0}), {0, 1});
    const Rect box = quarter.apply(Rect{0, 0, 10, 20});
    EXPECT_NEAR(box.minX(), -20, 1e-9);
    EXPECT_NEAR(box.width(), 20, 1e-9);
    EXPECT_NEAR(box.height(), 10, 1e-9);

    // concat: the left-hand transform acts first.
    const auto moveThenDouble = AffineTransform::translation(1, 0).concat(AffineTransform::scaling(2, 2));
    expectNear(moveThenDouble.apply(Point{0, 0}), {2, 0});
    const auto doubleThenMove = AffineTransform::scaling(2, 2).concat(AffineTransform::translation(1, 0));
    expectNear(doubleThenMove.apply(Point{0, 0}), {1, 0});
}

TEST(GeometryTest, InverseUndoesTheTransform) {
    const auto t = AffineTransform::identity().translated(7, -3).rotated(0.7).scaled(2, 0.5);
    const auto inv = t.inverted();
    for (Point p : {Point{0, 0}, Point{12.5, -4}, Point{-100, 33}}) expectNear(inv.apply(t.apply(p)), p);
    const auto both = t.concat(inv);
    EXPECT_NEAR(both.a, 1, 1e-12);
    EXPECT_NEAR(both.b, 0, 1e-12);
    EXPECT_NEAR(both.tx, 0, 1e-12);
    EXPECT_NEAR(both.ty, 0, 1e-12);

    const auto singular = AffineTransform::scaling(0, 1);
    EXPECT_EQ(singular.inverted(), singular);
    EXPECT_TRUE(AffineTransform::identity().isIdentity());
}

}  // namespace geometry_test
