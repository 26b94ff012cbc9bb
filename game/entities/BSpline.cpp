#include "game/entities/BSpline.h"

namespace
{

// The basis functions of order t at v for every k from 0 to knots.size() - t - 1. The recursion of each function
// on the two below it is worked level by level, so each term is computed once (the plain recursion doubles its
// work with every order) and with the same arithmetic.
void Blends(int t, double v, const std::vector<int>& knots, std::vector<double>& values)
{
    const int knotCount = static_cast<int>(knots.size());
    values.assign(static_cast<std::size_t>(knotCount - 1), 0.0);
    for (int k = 0; k + 1 < knotCount; ++k)
        values[k] = knots[k] <= v && v < knots[k + 1] ? 1.0 : 0.0;
    for (int order = 2; order <= t; ++order)
    {
        for (int k = 0; k + order < knotCount; ++k)
        {
            const int rising = knots[k + order - 1] - knots[k];
            const int falling = knots[k + order] - knots[k + 1];
            double value = 0.0;
            if (rising != 0)
                value = (v - knots[k]) / rising * values[k];
            if (falling != 0)
                value += (knots[k + order] - v) / falling * values[k + 1];
            values[k] = value;
        }
    }
    values.resize(static_cast<std::size_t>(knotCount - t));
}

} // namespace

std::vector<int> BSplineKnots(int n, int t)
{
    std::vector<int> knots(static_cast<std::size_t>(n + t + 1));
    for (int j = 0; j <= n + t; ++j)
    {
        if (j < t)
            knots[j] = 0;
        else if (j <= n)
            knots[j] = j - t + 1;
        else
            knots[j] = n - t + 2;
    }
    return knots;
}

double BSplineBlend(int k, int t, double v, const std::vector<int>& knots)
{
    std::vector<double> values;
    Blends(t, v, knots, values);
    return k >= 0 && k < static_cast<int>(values.size()) ? values[k] : 0.0;
}

SBSplinePoint BSplinePoint(const std::vector<SBSplinePoint>& control, int t, double v, const std::vector<int>& knots)
{
    std::vector<double> weights;
    Blends(t, v, knots, weights);
    SBSplinePoint point;
    for (std::size_t k = 0; k < control.size() && k < weights.size(); ++k)
    {
        point.x += control[k].x * weights[k];
        point.y += control[k].y * weights[k];
        point.z += control[k].z * weights[k];
    }
    return point;
}

std::vector<SBSplinePoint> BSplineCurve(const std::vector<SBSplinePoint>& control, int t, int res)
{
    const int n = static_cast<int>(control.size()) - 1;
    if (t < 1 || t > n + 1 || res < 1)
        return {};
    const std::vector<int> knots = BSplineKnots(n, t);
    std::vector<SBSplinePoint> curve(static_cast<std::size_t>(res));
    const double increment = res > 1 ? static_cast<double>(n - t + 2) / (res - 1) : 0.0;
    double v = 0.0;
    for (int i = 0; i + 1 < res; ++i)
    {
        curve[i] = BSplinePoint(control, t, v, knots);
        v += increment;
    }
    curve.back() = control.back();
    return curve;
}
