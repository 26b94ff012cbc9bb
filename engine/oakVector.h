#pragma once

//! The engine's fast inverse square root: one Newton step with a half-factor of 0.4999, so results run about
//! 0.16 % small. InvSqrt(0) is huge but finite.
float InvSqrt(float x);

//! A 2D float vector, copied by value.
class oakVector
{
public:
    float x;
    float y;

    oakVector() : x(0.0f), y(0.0f) {}
    oakVector(float _x, float _y) : x(_x), y(_y) {}

    oakVector operator-(const oakVector& v) const { return oakVector(x - v.x, y - v.y); }
    oakVector operator+(const oakVector& v) const { return oakVector(x + v.x, y + v.y); }
    oakVector operator*(float s) const { return oakVector(x * s, y * s); }
    oakVector operator/(float s) const { return oakVector(x / s, y / s); }
    oakVector operator-() const { return oakVector(-x, -y); }
    oakVector& operator+=(const oakVector& v);
    oakVector& operator*=(float s);
    bool operator==(const oakVector& v) const { return x == v.x && y == v.y; }

    float Dot(const oakVector* v) const { return x * v->x + y * v->y; }
    float Length() const;
    oakVector* Normalize();
    //! Radians: with v null the vector's own direction (atan2), else the unsigned angle between both, 0..pi.
    float Angle(const oakVector* v = nullptr) const;
    //! Turns by a radians in place; with y pointing down a positive angle turns clockwise on screen.
    oakVector* Rotate(float a);
};
