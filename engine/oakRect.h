#pragma once

//! An axis-aligned float rectangle that grows point by point.
class oakRect
{
public:
    float x1, y1; //!< left and top edges
    float x2, y2; //!< right and bottom edges
    bool bClean;  //!< true while the rectangle holds no point; the edges mean nothing then

    oakRect() : x1(0.0f), y1(0.0f), x2(0.0f), y2(0.0f), bClean(true) {}
    oakRect(float _x1, float _y1, float _x2, float _y2) : x1(_x1), y1(_y1), x2(_x2), y2(_y2), bClean(false) {}

    void Clear() { bClean = true; }
    void Encapsulate(float x, float y);
    //! Right and bottom edges are outside.
    bool TestPoint(float x, float y) const;
    //! Rectangles that only touch do not intersect.
    bool Intersect(const oakRect* rect) const;
};
