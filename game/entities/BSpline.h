#pragma once

#include <vector>

// Uniform clamped B-splines in the classic recursive (Cox-de Boor) form: n + 1 control points C[0..n] and an
// order t (degree t - 1) give a curve that starts at C[0], ends at C[n] and is pulled towards the points between.
// The path-move effector samples its smooth paths with these.

struct SBSplinePoint
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

//! The n + t + 1 knots: 0 for the first t, then 1, 2, ... up to n - t + 1, then n - t + 2 for the rest; the curve's
//! parameter runs from 0 to n - t + 2.
std::vector<int> BSplineKnots(int n, int t);

//! The k-th basis function of order t at parameter v over the knots. A term whose knot span is empty counts as 0.
double BSplineBlend(int k, int t, double v, const std::vector<int>& knots);

//! The curve's point at parameter v: the control points weighted by their basis functions. At the end of the
//! parameter range every weight is 0, so the point is (0, 0, 0) there.
SBSplinePoint BSplinePoint(const std::vector<SBSplinePoint>& control, int t, double v, const std::vector<int>& knots);

//! res points along the curve through control (order t) at evenly spaced parameters; the last one is the last
//! control point itself. Empty unless 1 <= t <= the number of control points and res >= 1.
std::vector<SBSplinePoint> BSplineCurve(const std::vector<SBSplinePoint>& control, int t, int res);
