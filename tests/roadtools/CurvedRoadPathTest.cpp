/*
 * Tests an editable path of cubic Bezier segments kept as one flat point list, and the curve
 * evaluation beneath it. Indices divisible by 3 are anchors and the two points between
 * neighbouring anchors are their controls, so an open path of n segments has 3n + 1 points and a
 * closed one has 3n, its last segment ending on point 0. The tests follow that layout through
 * closing, adding, splitting, deleting and moving, with controls placed by hand or computed. The
 * spacing tests then walk the finished curve at a fixed distance. Exact comparison is used where
 * the arithmetic comes out exact, and a tolerance elsewhere.
 */
#include "roadtools/CurvedRoadPath.h"

#include "roadtools/CurvedRoadBezier.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace BezierCurvedRoad;
using Platform::Vector2;
using Platform::Vector3;
using Points = std::vector<Vector2>;

namespace {

void ExpectPoints(const CurvedRoadPath& path, const Points& expected) {
    // Indexing past the end throws, so the counts must match before the loop. A failed ASSERT
    // leaves only this helper; the calling test goes on.
    ASSERT_EQ(path.NumPoints(), static_cast<int>(expected.size()));
    for (int i = 0; i < path.NumPoints(); ++i) {
        EXPECT_NEAR(path[i].x, expected[static_cast<size_t>(i)].x, 1e-4f) << "point " << i;
        EXPECT_NEAR(path[i].y, expected[static_cast<size_t>(i)].y, 1e-4f) << "point " << i;
    }
}

// Anchors (0,0), (2,0), (2,2) with manual controls.
CurvedRoadPath Bend() {
    // The constructor takes a centre and puts the end anchors one unit to either side, so (1, 0)
    // gives (0, 0) and (2, 0).
    CurvedRoadPath path(Vector2(1, 0));
    path.AddSegment({2, 2});
    return path;
}

TEST(CurvedRoadPath, NewClosedAndReopened) {
    CurvedRoadPath path(Vector2(0, 0));
    const Points fresh{{-1, 0}, {-0.5f, 0.5f}, {0.5f, -0.5f}, {1, 0}};
    ExpectPoints(path, fresh);
    EXPECT_EQ(path.NumSegments(), 1);

    path.SetIsClosed(true);
    // Closing appends two controls and no anchor. Each mirrors the existing control through its
    // anchor: 2 * (1, 0) - (0.5, -0.5) = (1.5, 0.5), and 2 * (-1, 0) - (-0.5, 0.5) = (-1.5, -0.5).
    ExpectPoints(path, {{-1, 0}, {-0.5f, 0.5f}, {0.5f, -0.5f}, {1, 0}, {1.5f, 0.5f}, {-1.5f, -0.5f}});
    EXPECT_EQ(path.NumSegments(), 2);
    // Closing a closed path has to change nothing; a second pair of controls would break the 3n
    // layout.
    path.SetIsClosed(true);
    EXPECT_EQ(path.NumPoints(), 6);

    path.SetIsClosed(false);
    ExpectPoints(path, fresh);
    // Index 4 was valid while the path was closed. It is refused now that reopening has removed
    // the two closing controls.
    EXPECT_THROW(path[4], std::out_of_range);
    EXPECT_THROW(path[-1], std::out_of_range);
    CurvedRoadPath offset(Vector2(3, -2));
    EXPECT_EQ(offset[3], Vector2(4, -2));
}

TEST(CurvedRoadPath, ClosedSegmentsWrapAroundToPointZero) {
    CurvedRoadPath path(Vector2(0, 0));
    path.SetIsClosed(true);
    // With 6 points, segment 1 is made of points 3, 4, 5 and then 0.
    const auto last = path.GetPointsInSegment(1);
    EXPECT_EQ(last[0], Vector2(1, 0));
    EXPECT_EQ(last[3], Vector2(-1, 0));
    // Moving anchor 0 carries its incoming control, the last point of the list, along.
    path.MovePoint(0, {0, 0});
    EXPECT_EQ(path[5], Vector2(-0.5f, -0.5f));
    EXPECT_EQ(path[1], Vector2(0.5f, 0.5f));

    // The overload takes another list that runs parallel to the path's own points and applies the
    // same wrap, so entry 3 of segment 1 is element 0. A list of 4 is too short, because the
    // segment also needs element 5.
    const std::vector<Vector3> lifted{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}};
    EXPECT_EQ(path.GetPointsInSegment(1, lifted)[3], Vector3(0, 0, 0));
    EXPECT_THROW(path.GetPointsInSegment(1, std::vector<Vector3>(4)), std::out_of_range);
}

TEST(CurvedRoadPath, AddAndSplitSegments) {
    CurvedRoadPath path(Vector2(0, 0));
    path.AddSegment({3, 0});
    // Point 4 mirrors point 2 through the old end anchor (1, 0), and point 5 is the midpoint
    // between point 4 and the new anchor: ((1.5 + 3) / 2, (0.5 + 0) / 2) = (2.25, 0.25).
    ExpectPoints(path, {{-1, 0}, {-0.5f, 0.5f}, {0.5f, -0.5f}, {1, 0}, {1.5f, 0.5f}, {2.25f, 0.25f}, {3, 0}});

    // The new anchor's controls lie along the bisector at half the distance to each neighbour.
    path.SplitSegment({1, 2}, 1);
    // Three points go in, a control, the anchor and a control, so 7 becomes 10. The new anchor
    // lands on index 6 and the old end anchor moves from 6 to 9.
    ASSERT_EQ(path.NumPoints(), 10);
    EXPECT_EQ(path[6], Vector2(1, 2));
    EXPECT_NEAR(glm::distance(path[5], path[6]), 0.5f * glm::distance(path[6], path[3]), 1e-5f);
    EXPECT_NEAR(glm::distance(path[7], path[6]), 0.5f * glm::distance(path[6], path[9]), 1e-5f);
    // A dot product of -1 between unit vectors means that the controls lie on exactly opposite
    // sides of the anchor.
    EXPECT_NEAR(glm::dot(glm::normalize(path[5] - path[6]), glm::normalize(path[7] - path[6])), -1.0f, 1e-5f);
    EXPECT_EQ(path[9], Vector2(3, 0));
    // The path now has segments 0 to 2, so 3 is the first index out of range.
    EXPECT_THROW(path.SplitSegment({0, 0}, 3), std::out_of_range);

    // On a loop the new anchor joins the closing segment and the layout stays whole.
    CurvedRoadPath loop(Vector2(0, 0));
    loop.SetIsClosed(true);
    loop.AddSegment({0, -2});
    ASSERT_EQ(loop.NumPoints(), 9);
    EXPECT_EQ(loop.NumSegments(), 3);
    EXPECT_EQ(loop[3], Vector2(1, 0));
    EXPECT_EQ(loop[6], Vector2(0, -2));
    EXPECT_EQ(loop.GetPointsInSegment(2)[3], Vector2(-1, 0));
}

TEST(CurvedRoadPath, DeleteSegment) {
    struct Case {
        const char* name;
        bool closed;
        int segments;
        int anchor;
        int expectedPoints;
    };
    // An open path of one segment and a loop of two are the smallest allowed, so those deletions
    // leave the count as it was. Elsewhere one deletion takes three points: 10 becomes 7 when
    // open, 9 becomes 6 when closed.
    const Case cases[] = {
        {"open, one segment", false, 1, 0, 4},   {"closed, two segments", true, 2, 3, 6},
        {"open, first anchor", false, 3, 0, 7},  {"open, last anchor", false, 3, 9, 7},
        {"open, middle anchor", false, 3, 3, 7}, {"closed, first anchor", true, 3, 0, 6},
        {"closed, last anchor", true, 3, 6, 6},
    };
    for (const auto& c : cases) {
        CurvedRoadPath path(Vector2(0, 0));
        // A fresh path already has one segment and closing adds another, so an open path of 3
        // needs two additions and a closed one needs a single addition.
        for (int s = 1; s < c.segments - (c.closed ? 1 : 0); ++s)
            path.AddSegment({1.0f + 2.0f * static_cast<float>(s), static_cast<float>(s)});
        if (c.closed) path.SetIsClosed(true);
        ASSERT_EQ(path.NumSegments(), c.segments) << c.name;
        const CurvedRoadPath before = path;
        path.DeleteSegment(c.anchor);
        EXPECT_EQ(path.NumPoints(), c.expectedPoints) << c.name;
        // A refused deletion moves no points, so there is nothing further to compare.
        if (c.expectedPoints == before.NumPoints()) continue;
        if (c.anchor == 0) {
            // The next anchor leads; on a loop its incoming control becomes the last point.
            EXPECT_EQ(path[0], before[3]) << c.name;
            if (c.closed) {
                EXPECT_EQ(path[path.NumPoints() - 1], before[2]) << c.name;
            }
        } else if (!c.closed && c.anchor == before.NumPoints() - 1) {
            // Dropping the last anchor also drops the two controls of the segment that led to it,
            // so the path ends on the previous anchor, three places earlier.
            EXPECT_EQ(path[path.NumPoints() - 1], before[c.anchor - 3]) << c.name;
        } else {
            // The anchor and both its controls are gone; the next segment's points move up.
            EXPECT_EQ(path[c.anchor - 1], before[c.anchor + 2]) << c.name;
            // Deleting the last anchor of the loop, index 6, leaves 6 points. Index 6 then no
            // longer exists, and only the control that moved up to index 5 can be checked.
            if (c.anchor < path.NumPoints()) {
                EXPECT_EQ(path[c.anchor], before[c.anchor + 3]) << c.name;
            }
        }
    }
    CurvedRoadPath path(Vector2(0, 0));
    path.AddSegment({3, 0});
    // Index 2 is a control. Only anchors can be deleted, and the error differs from the one for an
    // index out of range.
    EXPECT_THROW(path.DeleteSegment(2), std::invalid_argument);
}

TEST(CurvedRoadPath, AutomaticControlPoints) {
    CurvedRoadPath path = Bend();
    path.SetAutoSetControlPoints(true);
    // Both neighbours of the middle anchor (2, 0) are 2 away, so its controls sit at distance 1 on
    // the diagonal, an offset of h = 0.7071 on each axis. The end anchors have one neighbour each,
    // so their control is the midpoint between the anchor and the nearest control: ((0 + 2 - h) /
    // 2, -h / 2) is about (0.646, -0.354).
    const float h = std::sqrt(0.5f);
    const Points expected{{0, 0},     {(0 + 2 - h) / 2, -h / 2},      {2 - h, -h}, {2, 0},
                          {2 + h, h}, {(2 + 2 + h) / 2, (2 + h) / 2}, {2, 2}};
    ExpectPoints(path, expected);

    // In automatic mode a move aimed at a control is ignored, since its place follows from the
    // anchors.
    path.MovePoint(2, {5, 5});
    ExpectPoints(path, expected);

    // Moving an anchor recomputes its controls and its neighbours', never further ones.
    CurvedRoadPath longer(Vector2(1, 0));
    for (Vector2 anchor : {Vector2(4, 1), Vector2(6, 0), Vector2(8, 2)})
        longer.AddSegment(anchor);
    longer.SetAutoSetControlPoints(true);
    const CurvedRoadPath before = longer;
    longer.MovePoint(3, {2, 3});
    // Points 8 and 10 belong to anchor 9, two anchors away from the moved one, and stay put. Point
    // 4 belongs to anchor 3 itself and point 7 to its neighbour, anchor 6.
    EXPECT_EQ(longer[8], before[8]);
    EXPECT_EQ(longer[10], before[10]);
    EXPECT_NE(longer[4], before[4]);
    EXPECT_NE(longer[7], before[7]);
    EXPECT_NEAR(glm::distance(longer[4], longer[3]), 0.5f * glm::distance(longer[3], longer[6]), 1e-5f);
    EXPECT_EQ(longer[1], (longer[0] + longer[2]) * 0.5f);
    EXPECT_EQ(longer[11], (longer[12] + longer[10]) * 0.5f);

    // Switched off, moves are manual again.
    longer.SetAutoSetControlPoints(false);
    longer.MovePoint(4, {9, 9});
    EXPECT_EQ(longer[4], Vector2(9, 9));
}

TEST(CurvedRoadPath, ManualMovesKeepControlsCollinear) {
    CurvedRoadPath path = Bend();
    const CurvedRoadPath before = path;
    path.MovePoint(3, before[3] + Vector2(1, 0));
    EXPECT_EQ(path[2], before[2] + Vector2(1, 0));
    EXPECT_EQ(path[4], before[4] + Vector2(1, 0));
    EXPECT_EQ(path[0], before[0]);

    const Vector2 anchor = path[3];
    // Moving one control turns the opposite one to stay in line but leaves its distance alone: the
    // moved control ends up about 3.16 from the anchor, while the other keeps its 0.707.
    const float oppositeDistance = glm::distance(path[4], anchor);
    path.MovePoint(2, anchor + Vector2(-3, -1));
    EXPECT_NEAR(glm::distance(path[4], anchor), oppositeDistance, 1e-5f);
    const Vector2 in = glm::normalize(path[2] - anchor), out = glm::normalize(path[4] - anchor);
    EXPECT_NEAR(glm::dot(in, out), -1.0f, 1e-5f);

    // The first anchor's outgoing control has no opposite on an open path.
    const Vector2 lastControl = path[5];
    path.MovePoint(1, {7, 7});
    EXPECT_EQ(path[1], Vector2(7, 7));
    EXPECT_EQ(path[5], lastControl);
}

TEST(CurvedRoadBezier, Evaluation) {
    EXPECT_EQ(CurvedRoadBezier::EvaluateQuadratic(Vector2(0, 0), Vector2(1, 1), Vector2(2, 0), 0.5f),
              Vector2(1, 0.5f));
    const Vector2 a(0, 0), b(1, 2), c(3, 2), d(4, 0);
    struct Case {
        float t;
        Vector2 expected;
    };
    // Parameters outside 0 to 1 are clamped, so 1.3 gives the end point and -0.5 the start. At 0.5
    // the weights are 1, 3, 3 and 1 eighths: x = (0 + 3 + 9 + 4) / 8 = 2 and y = (0 + 6 + 6 + 0) /
    // 8 = 1.5.
    const Case cases[] = {{0, a}, {1, d}, {1.3f, d}, {-0.5f, a}, {0.5f, {2, 1.5f}}};
    for (const auto& k : cases) {
        EXPECT_EQ(CurvedRoadBezier::EvaluateCubic(a, b, c, d, k.t), k.expected) << k.t;
        const Vector3 lifted =
            CurvedRoadBezier::EvaluateCubic(Vector3(a, 1), Vector3(b, 1), Vector3(c, 1), Vector3(d, 1), k.t);
        EXPECT_EQ(lifted, Vector3(k.expected, 1)) << k.t;
    }
}

TEST(CurvedRoadBezier, MatchesTheBernsteinForm) {
    const Vector3 p0(0, 0, 0), p1(1, 3, -1), p2(4, -2, 2), p3(5, 1, 0);
    for (int i = 0; i <= 64; ++i) {
        // Sixty-fourths are exact in both float and double, so the two evaluations get the same t
        // and differ only by rounding.
        const double t = i / 64.0, u = 1 - t;
        const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
        for (int axis = 0; axis < 3; ++axis) {
            const double direct = w0 * p0[axis] + w1 * p1[axis] + w2 * p2[axis] + w3 * p3[axis];
            EXPECT_NEAR(CurvedRoadBezier::EvaluateCubic(p0, p1, p2, p3, static_cast<float>(t))[axis], direct,
                        1e-5)
                << "t " << t << " axis " << axis;
        }
    }
}

TEST(CurvedRoadPath, EvenSpacing) {
    // A straight path from -1 to 5 along x in two segments, controls on the line.
    CurvedRoadPath path(Vector2(0, 0));
    path.points = {{-1, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    const auto spaced = path.CalculateEvenlySpacedPoints(0.45f, 1.0f);
    // The path is 6 long and 6 / 0.45 is 13.3, which gives the start and 13 steps. The end of the
    // path gets no point of its own.
    ASSERT_EQ(spaced.size(), 14u);
    for (size_t i = 0; i < spaced.size(); ++i) {
        EXPECT_NEAR(spaced[i].x, -1.0f + 0.45f * static_cast<float>(i), 1e-3f) << i;
        EXPECT_NEAR(spaced[i].y, 0.0f, 1e-6f);
    }
    // The stored length is the estimate for the last segment: half the net plus the chord.
    EXPECT_FLOAT_EQ(path.Length(), 4.5f);

    // The carried distance crosses the segment joint: spacing 0.7 has no mark at x = 2.
    const auto carried = path.CalculateEvenlySpacedPoints(0.7f, 2.0f);
    // The fifth point, at 1.8, leaves 0.2 before the joint, so the next one lies 0.5 into the
    // second segment. Starting afresh at the joint would put it at 2.7.
    ASSERT_EQ(carried.size(), 9u);
    EXPECT_NEAR(carried[4].x, 1.8f, 1e-3f);
    EXPECT_NEAR(carried[5].x, 2.5f, 1e-3f);

    // A spacing longer than the path leaves just the start. A spacing of zero throws, while a
    // resolution of zero is accepted, and a path without points gives an empty result.
    EXPECT_EQ(path.CalculateEvenlySpacedPoints(100.0f, 1.0f), std::vector<Vector2>{Vector2(-1, 0)});
    EXPECT_THROW(path.CalculateEvenlySpacedPoints(0.0f, 1.0f), std::invalid_argument);
    EXPECT_EQ(path.CalculateEvenlySpacedPoints(1.0f, 0.0f).front(), Vector2(-1, 0));
    EXPECT_TRUE(CurvedRoadPath().CalculateEvenlySpacedPoints(1.0f, 1.0f).empty());
}

TEST(CurvedRoadPath, EvenSpacingOnACurveAndIn3D) {
    CurvedRoadPath path = Bend();
    path.SetAutoSetControlPoints(true);
    const auto spaced = path.CalculateEvenlySpacedPoints(0.25f, 4.0f);
    ASSERT_GT(spaced.size(), 10u);
    // Consecutive points are one spacing apart along the curve; the chord is a little shorter.
    for (size_t i = 1; i < spaced.size(); ++i) {
        const float chord = glm::distance(spaced[i - 1], spaced[i]);
        EXPECT_LE(chord, 0.25f + 1e-4f) << i;
        EXPECT_GT(chord, 0.24f) << i;
    }
    // The 3D form over the same points lifted to a height gives the same points at that height.
    std::vector<Vector3> lifted;
    for (int i = 0; i < path.NumPoints(); ++i)
        lifted.emplace_back(path[i], 2.0f);
    const auto spaced3 = path.CalculateEvenlySpacedPoints(lifted, 0.25f, 4.0f);
    // Equal sizes are required first, since the loop below uses one index for both lists.
    ASSERT_EQ(spaced3.size(), spaced.size());
    for (size_t i = 0; i < spaced.size(); ++i) {
        EXPECT_NEAR(spaced3[i].x, spaced[i].x, 1e-4f);
        EXPECT_NEAR(spaced3[i].y, spaced[i].y, 1e-4f);
        EXPECT_EQ(spaced3[i].z, 2.0f);
    }
}

} // namespace
