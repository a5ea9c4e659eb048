// Transforms, bounds and hit tests: what the cover rule and the touch
// handling of the views stand on.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"

using namespace platform::display;

namespace {

// Checks the geometry that drawing and touch share: matrices, rectangles, hit tests, bounds and
// coordinate conversion. The tests build small trees under a Stage, change one property at a time
// and compare the results with numbers worked out by hand. State carries over from one check to
// the next inside a test, so moving or removing a setter changes what the later lines prove.
// Rectangles are compared field by field through one helper, within a tolerance of 1e-9 unless the
// caller gives another, because turned objects bring in sines and cosines.
void expectRect(const Rectangle& r, double x, double y, double w, double h, double eps = 1e-9) {
    EXPECT_NEAR(r.x, x, eps);
    EXPECT_NEAR(r.y, y, eps);
    EXPECT_NEAR(r.width, w, eps);
    EXPECT_NEAR(r.height, h, eps);
}

TEST(Matrix, ConcatInvertAndCompose) {
    // The arguments are position, pivot, scale and rotation, as the step-by-step build below
    // confirms. Scaling by 2 and -3 gives a determinant of -6, so the inverse is tried on a
    // mirroring matrix too.
    Matrix m = Matrix::compose(10, 20, 5, 5, 2, -3, 0.7);
    Matrix inv = m.inverted();
    Point p = inv.transformPoint(m.transformPoint(3.25, -8.5));
    EXPECT_NEAR(p.x, 3.25, 1e-12);
    EXPECT_NEAR(p.y, -8.5, 1e-12);
    // compose = translate(-pivot), scale, rotate, translate(position)
    Matrix steps;
    steps.translate(-5, -5).scale(2, -3).rotate(0.7).translate(10, 20);
    EXPECT_NEAR(steps.a, m.a, 1e-12);
    EXPECT_NEAR(steps.c, m.c, 1e-12);
    EXPECT_NEAR(steps.tx, m.tx, 1e-12);
    EXPECT_NEAR(steps.ty, m.ty, 1e-12);
    // All four linear parts are zero, so the determinant is zero and no inverse exists, although
    // the translation (1, 1) is not zero. The return value of invert() is how a caller learns of
    // this.
    Matrix flat(0, 0, 0, 0, 1, 1);
    EXPECT_FALSE(flat.invert());
}

TEST(Rectangle, EdgesAndOverlap) {
    // Spans x 10 to 40 and y 20 to 60. The left and top edges belong to it, the right and bottom
    // ones do not, so rectangles side by side never both contain a point on their common edge.
    Rectangle r(10, 20, 30, 40);
    EXPECT_TRUE(r.contains(10, 20));
    EXPECT_FALSE(r.contains(40, 30));
    EXPECT_FALSE(r.contains(20, 60));
    EXPECT_TRUE(r.contains(39.999, 59.999));
    EXPECT_FALSE(r.intersects({40, 20, 10, 10}));  // touching edges do not overlap
    EXPECT_TRUE(r.intersects({39, 59, 10, 10}));
    // x runs from 30 to the smaller right edge 40, and y from 50 to the smaller bottom edge 60,
    // which leaves 10 by 10.
    expectRect(r.intersection({30, 50, 100, 100}), 30, 50, 10, 10);
    expectRect(r.unionWith({0, 0, 1, 1}), 0, 0, 40, 60);
}

struct HitCase {
    double x, y;
    bool hit;
};

// A quad at (100, 100), 80 x 120, turned by 90 degrees about its centre:
// its own frame still counts left/top in, right/bottom out.
TEST(HitTest, LeftAndTopEdgesCountRightAndBottomDoNot) {
    auto stage = std::make_shared<Stage>(400, 400);
    auto q = std::make_shared<Quad>(80, 120);
    q->setPosition(100, 100);
    stage->addChild(q);
    const HitCase cases[] = {
        {100, 100, true}, {179.999, 219.999, true}, {180, 150, false}, {150, 220, false},
        {99.999, 150, false}, {150, 99.999, false}, {100, 219, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        DisplayObject* hit = stage->hitTest({c.x, c.y});
        // Only whether the quad was hit is compared. A miss inside the stage, such as (180, 150),
        // may return another object, so it must not be tested against null.
        EXPECT_EQ(hit == q.get(), c.hit);
    }
    // Turned: the local frame decides, checked through localToGlobal.
    q->setPivot(40, 60);
    q->setPosition(100, 100);
    // After a quarter turn, one of the two edges that count as inside lies on the quad's right or
    // bottom side as seen on the stage. A half-open test made in stage coordinates would therefore
    // get that edge wrong.
    q->setRotation(M_PI / 2);
    // (0, 0), (80, 60) and (40, 120) lie exactly on edges, so rounding that carried a point across
    // an edge would fail here.
    for (const auto& c : std::initializer_list<HitCase>{{0, 0, true}, {79.9, 119.9, true}, {80, 60, false},
                                                        {40, 120, false}, {-0.1, 10, false}}) {
        Point g = q->localToGlobal({c.x, c.y});
        EXPECT_EQ(stage->hitTest(g) == q.get(), c.hit) << c.x << "," << c.y;
    }
}

TEST(HitTest, SkipsHiddenAndUntouchableSubtreesButNotTransparentOnes) {
    auto stage = std::make_shared<Stage>(200, 200);
    auto bottom = std::make_shared<Quad>(100, 100);
    auto group = std::make_shared<Sprite>();
    auto top = std::make_shared<Quad>(100, 100);
    stage->addChild(bottom);
    stage->addChild(group);
    group->addChild(top);
    // Both quads cover the point. The one in the group wins because the group was added to the
    // stage last and so lies on top.
    EXPECT_EQ(stage->hitTest({50, 50}), top.get());
    top->setAlpha(0);
    EXPECT_EQ(stage->hitTest({50, 50}), top.get());  // invisible by alpha still takes touches
    // The flag is set on the parent, while `top` itself stays visible and touchable: an ancestor's
    // state must be enough to let the touch fall through to `bottom`.
    group->setVisible(false);
    EXPECT_EQ(stage->hitTest({50, 50}), bottom.get());
    group->setVisible(true);
    group->setTouchable(false);
    EXPECT_EQ(stage->hitTest({50, 50}), bottom.get());
    bottom->setTouchable(false);
    EXPECT_EQ(stage->hitTest({50, 50}), stage.get());  // empty stage area
    EXPECT_EQ(stage->hitTest({250, 50}), nullptr);     // outside the stage
    // A zero scale makes an object unhittable rather than hit everywhere.
    bottom->setTouchable(true);
    // The quad shrinks to the line x = 0 and its matrix can no longer be inverted; the point
    // tested lies on that line. The group is still untouchable from above, so `top` cannot answer
    // in its place and the stage is what remains.
    bottom->setScaleX(0);
    EXPECT_EQ(stage->hitTest({0, 0}), stage.get());
}

// Bounds of a turned and of a mirrored card-sized image in the frame of a
// board container, and through a scaled, moved ancestor.
TEST(Bounds, RotatedAndMirroredInAnotherObjectsFrame) {
    auto stage = std::make_shared<Stage>(1000, 1000);
    auto board = std::make_shared<Sprite>();
    board->setPosition(50, 30);
    board->setScale(2);
    stage->addChild(board);
    auto card = std::make_shared<Sprite>();
    card->setPosition(100, 100);
    board->addChild(card);
    auto image = std::make_shared<Quad>(80, 120);
    image->setPivot(40, 60);
    card->addChild(image);

    // The pivot puts the image at -40 to 40 by -60 to 60 around the card's origin. With the card
    // at (100, 100) that is 60 to 140 by 40 to 160 on the board. The board's own position and
    // scale must not enter, as the result is in its frame.
    expectRect(image->getBounds(board.get()), 60, 40, 80, 120);
    card->setRotation(M_PI / 2);
    expectRect(image->getBounds(board.get()), 40, 60, 120, 80);
    card->setRotation(M_PI / 4);
    // At 45 degrees the box around a w by h rectangle is (w + h) / sqrt(2) on each side, here
    // about 141.42, so it reaches about 70.71 from the card's position.
    double half = (80 + 120) / std::sqrt(2.0) / 2;
    expectRect(image->getBounds(board.get()), 100 - half, 100 - half, 2 * half, 2 * half);
    card->setRotation(0);
    image->setScaleX(-1);
    image->setPivot(0, 0);
    expectRect(image->getBounds(board.get()), 20, 100, 80, 120);  // mirrored about x 100
    // With no target object the board's transform counts as well: x is 20 * 2 + 50 = 90, y is 100
    // * 2 + 30 = 230, and the size doubles.
    expectRect(image->getBounds(nullptr), 50 + 40, 30 + 200, 160, 240);
    // In its own frame the image's mirroring plays no part, so the plain size comes back.
    expectRect(image->getBounds(image.get()), 0, 0, 80, 120);
    // A sibling's frame, across the common ancestor.
    auto other = std::make_shared<Sprite>();
    other->setPosition(100, 0);
    other->setRotation(M_PI);
    board->addChild(other);
    // `other` is turned by half a turn at (100, 0), so a board point (x, y) becomes (100 - x, -y).
    // The image's 20 to 100 by 100 to 220 turns into 0 to 80 by -220 to -100.
    expectRect(image->getBounds(other.get()), 0, -220, 80, 120);
    // A container's bounds are its children's.
    expectRect(card->getBounds(board.get()), 20, 100, 80, 120);
}

TEST(Bounds, TrimmedImageUsesItsFrame) {
    auto tex = Texture::solid(64, 64, 0xFFFFFFFF);
    // The negative frame origin places the 30 by 40 region 5 right and 10 down inside a 50 by 60
    // picture. Layout must see the full 50 by 60, or trimming a texture would shift and shrink
    // what is built on it.
    auto trimmed = Texture::fromTexture(tex, {0, 0, 30, 40}, Rectangle(-5, -10, 50, 60));
    Image img(trimmed);
    EXPECT_DOUBLE_EQ(img.width(), 50);
    EXPECT_DOUBLE_EQ(img.height(), 60);
    expectRect(img.getBounds(&img), 0, 0, 50, 60);
}

TEST(Transform, LocalToGlobalRoundTripsAndMatricesBetweenObjects) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto a = std::make_shared<Sprite>();
    a->setPosition(12.5, -3);
    a->setRotation(0.3);
    a->setScaleX(-1.5);
    stage->addChild(a);
    auto b = std::make_shared<Sprite>();
    b->setPivot(4, 7);
    b->setScaleY(0.25);
    b->setRotation(-2.1);
    a->addChild(b);
    auto c = std::make_shared<Sprite>();
    c->setPosition(-40, 9);
    c->setRotation(1.1);
    stage->addChild(c);
    for (Point p : {Point(0, 0), Point(123.456, -78.9), Point(-1e4, 3e3)}) {
        Point back = b->globalToLocal(b->localToGlobal(p));
        // The tolerance grows with the coordinate, since double rounding does: it is 1e-9 for 0
        // but 1e-5 for -1e4.
        EXPECT_NEAR(back.x, p.x, 1e-9 * std::max(1.0, std::abs(p.x)));
        EXPECT_NEAR(back.y, p.y, 1e-9 * std::max(1.0, std::abs(p.y)));
        // b's frame into c's frame agrees with going through the stage.
        Point viaMatrix = b->getTransformationMatrix(c.get()).transformPoint(p);
        Point viaStage = c->globalToLocal(b->localToGlobal(p));
        EXPECT_NEAR(viaMatrix.x, viaStage.x, 1e-8 * std::max(1.0, std::abs(p.x)));
        EXPECT_NEAR(viaMatrix.y, viaStage.y, 1e-8 * std::max(1.0, std::abs(p.y)));
    }
    // Compared exactly, without a tolerance: an object's matrix to itself has to be the identity,
    // not a matrix multiplied by its rounded inverse.
    EXPECT_EQ(b->getTransformationMatrix(b.get()), Matrix());
    Matrix up = b->getTransformationMatrix(a.get()), down = a->getTransformationMatrix(b.get());
    // Going from b to its parent and back must cancel out.
    up.concat(down);
    EXPECT_NEAR(up.a, 1, 1e-12);
    EXPECT_NEAR(up.tx, 0, 1e-12);
}

}  // namespace
