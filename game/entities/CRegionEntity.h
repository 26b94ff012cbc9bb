#pragma once

#include "framework/tarn/CEntity.h"
#include "engine/oakVector.h"

#include <vector>

//! An invisible polygon that answers whether a position lies inside it: click zones and other areas of a scene
//! that no picture marks. The corners are kept exactly as given, in whatever coordinate space the caller uses
//! (scripts use window coordinates); the entity's own position, scale and angle do not move them.
class CRegionEntity : public TarnFramework::CEntity
{
public:
    CRegionEntity();
    ~CRegionEntity() override;

    //! Appends a corner. From the second corner on, the stored points end with a copy of the first corner.
    void AddPoint(float x, float y);
    //! True when the position lies inside the polygon or on its boundary. Coordinates are truncated to whole
    //! pixels first, so the test is exact. A region of fewer than two corners contains nothing, one whose corners
    //! all lie on one line contains that whole line (beyond the corners too), and one whose corners all coincide
    //! contains every position. A concave polygon leaves out its notches.
    bool Intersect(float x, float y) const;

    //! Stored points, the closing copy of the first corner included.
    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    //! -1 for an index outside the stored points.
    float GetPointX(int index) const;
    float GetPointY(int index) const;
    //! (-1000, -1000) for an index outside the stored points.
    oakVector GetPoint(int index) const;

private:
    bool HasIndex(int index) const { return index >= 0 && index < GetPointCount(); }

    std::vector<oakVector> m_points; //!< corners in the order added, then the first corner again
};

//! A new empty region, handed to the entity manager, which owns it.
CRegionEntity* CreateRegionEntity();
