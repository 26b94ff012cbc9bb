#include "game/entities/CRegionEntity.h"

#include "framework/tarn/AddToEntityManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{

using Points = std::vector<oakVector>;

struct SPixel
{
    std::int64_t x;
    std::int64_t y;

    bool operator==(const SPixel& other) const { return x == other.x && y == other.y; }
};

// Whole pixels, truncated toward zero. Coordinates are held to +-2^30 (and a NaN counts as 0) so that the area
// sums below stay exact in 64 bits whatever a script passes; window coordinates are far inside that range.
std::int64_t Truncate(float value)
{
    constexpr float kLimit = 1073741824.0f;
    if (std::isnan(value))
        return 0;
    return static_cast<std::int64_t>(std::fmax(-kLimit, std::fmin(kLimit, value)));
}

SPixel Truncate(const oakVector& point)
{
    return {Truncate(point.x), Truncate(point.y)};
}

std::int64_t Cross(const SPixel& a, const SPixel& b, const SPixel& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

//! Twice the triangle's area, without its sign.
std::int64_t DoubleArea(const SPixel& a, const SPixel& b, const SPixel& c)
{
    return std::llabs(a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
}

//! The position lies in the triangle or on its edges; degenerate triangles included.
bool TriangleContains(const SPixel& a, const SPixel& b, const SPixel& c, const SPixel& q)
{
    return DoubleArea(a, b, c) == DoubleArea(q, b, c) + DoubleArea(q, a, c) + DoubleArea(q, b, a);
}

// The position lies in at least one triangle of every corner's fan: the corner joined to each following edge,
// wrapping round. For a convex polygon that is the ordinary inside-or-on-the-boundary test; for corners on one
// line it is the whole line through them.
bool FansContain(const Points& points, const SPixel& q)
{
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        const std::size_t start = i == n - 1 ? 0 : i + 1;
        const SPixel corner = Truncate(points[i]);
        std::size_t j = start;
        for (;;)
        {
            const std::size_t k = j + 1 >= n ? 0 : j + 1;
            if (k == start)
                return false;
            if (TriangleContains(corner, Truncate(points[j]), Truncate(points[k]), q))
                break;
            j = k;
        }
    }
    return true;
}

bool SegmentContains(const SPixel& a, const SPixel& b, const SPixel& q)
{
    return Cross(a, b, q) == 0 && std::min(a.x, b.x) <= q.x && q.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= q.y &&
           q.y <= std::max(a.y, b.y);
}

//! The ray from q towards +x crosses the edge (a, b), counting a corner for one of its two edges only.
bool RayCrosses(const SPixel& a, const SPixel& b, const SPixel& q)
{
    if ((a.y > q.y) == (b.y > q.y))
        return false;
    const std::int64_t side = Cross(a, b, q);
    return b.y > a.y ? side > 0 : side < 0;
}

//! On an edge of the closed outline, or inside it by the even-odd rule.
bool OutlineContains(const Points& points, const SPixel& q)
{
    bool inside = false;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
    {
        const SPixel a = Truncate(points[i]);
        const SPixel b = Truncate(points[i + 1]);
        if (SegmentContains(a, b, q))
            return true;
        inside = inside != RayCrosses(a, b, q);
    }
    return inside;
}

enum class EExtent
{
    None,  //!< fewer than two corners
    Point, //!< every corner on the same pixel
    Line,  //!< every corner on one line
    Area
};

EExtent Extent(const Points& points)
{
    if (points.size() < 2)
        return EExtent::None;
    const SPixel first = Truncate(points.front());
    const auto other = std::find_if(points.begin(), points.end(),
                                    [&first](const oakVector& point) { return !(Truncate(point) == first); });
    if (other == points.end())
        return EExtent::Point;
    const SPixel second = Truncate(*other);
    const bool onOneLine =
        std::all_of(points.begin(), points.end(),
                    [&first, &second](const oakVector& point) { return Cross(first, second, Truncate(point)) == 0; });
    return onOneLine ? EExtent::Line : EExtent::Area;
}

} // namespace

CRegionEntity::CRegionEntity() = default;

CRegionEntity::~CRegionEntity() = default;

void CRegionEntity::AddPoint(float x, float y)
{
    if (m_points.size() > 2)
        m_points.pop_back();
    m_points.emplace_back(x, y);
    if (m_points.size() > 1)
        m_points.push_back(m_points.front());
}

bool CRegionEntity::Intersect(float x, float y) const
{
    const SPixel q = {Truncate(x), Truncate(y)};
    switch (Extent(m_points))
    {
    case EExtent::None:
        return false;
    case EExtent::Point:
    case EExtent::Line:
        // Coinciding corners make triangles that contain every position; corners on one line, their whole line.
        return FansContain(m_points, q);
    case EExtent::Area:
        // The fans alone also take in parts of a concave polygon's notches.
        return FansContain(m_points, q) && OutlineContains(m_points, q);
    }
    return false;
}

float CRegionEntity::GetPointX(int index) const
{
    return HasIndex(index) ? m_points[static_cast<std::size_t>(index)].x : -1.0f;
}

float CRegionEntity::GetPointY(int index) const
{
    return HasIndex(index) ? m_points[static_cast<std::size_t>(index)].y : -1.0f;
}

oakVector CRegionEntity::GetPoint(int index) const
{
    return HasIndex(index) ? m_points[static_cast<std::size_t>(index)] : oakVector(-1000.0f, -1000.0f);
}

CRegionEntity* CreateRegionEntity()
{
    auto* region = new CRegionEntity();
    TarnFramework::AddToEntityManager(region);
    return region;
}
