#pragma once

#include "framework/tarn/CEffector.h"
#include "engine/oakVector.h"

#include <functional>
#include <string>
#include <vector>

//! Moves its parent entity along a path at a velocity that an acceleration and spread-out changes can alter:
//! straight from control point to control point (smooth type 0) or along a uniform clamped B-spline through them,
//! sampled into a polyline (smooth type 1). A cyclic path starts again at its first point and must end where it
//! begins. Points are in the parent's own coordinate space (its local x, y).
//!
//! A point counts as reached when the rest of the frame's step covers the distance to it from where the parent
//! stands; the parent is not moved onto it, so the rest of the step heads on towards the following point from
//! where the parent stood, cutting the corner. A non-cyclic path ends once the last point has been reached a second
//! time: the parent is then placed on it, the effector stops and the end action runs.
//!
//! The creator hands the effector to the entity manager and attaches it to the entity to move; the constructors do
//! neither. A path that cannot be moved along (see Update) stops the effector with an error in the game log.
class PathMoveEffector : public TarnFramework::CEffector
{
public:
    static constexpr int kMaxResolution = 100000; //!< more sampled points than any path needs
    //! Sampling a B-spline costs about points x order x resolution steps; beyond this (well under a second even in
    //! a checked build) a path would stall the frame that samples it.
    static constexpr long long kMaxSamplingCost = 2000000;

    PathMoveEffector(int smoothType, bool isCyclic, bool concatenateFirstAndLast, int resolution, float velocity,
                     float acceleration, int polynomialDegree);
    //! Settings and control points from a path-move description (see PathMoveParser). When the file cannot be
    //! read (logged) the effector has no control points and does nothing.
    explicit PathMoveEffector(const std::string& fileName);
    ~PathMoveEffector() override;

    //! Before the first move the path is checked; it is refused when the smooth type is not 0 or 1, when a
    //! B-spline's resolution is not between 1 and kMaxResolution, its polynomial degree is not between 1 and the
    //! number of points it is made of, or its points x order x resolution exceeds kMaxSamplingCost, or when a
    //! cyclic path does not end where it begins or has no length.
    void Update(float dt) override;

    //! Appends a control point; a B-spline path is sampled again at the next update.
    void AddPoint(float x, float y);
    //! Spreads a change of delta over the next time seconds, replacing any change still pending. Warns when the
    //! velocity would end below 0 with no acceleration to lift it again.
    void SetVelocityBy(float delta, float time);
    //! The length of the polyline moved along (sampled first when needed); 0 for fewer than two points.
    float GetPathLength();
    //! Samples the B-spline through the control points into the path points and places the parent at the first.
    void BuildSmoothPath();
    //! Runs once when a non-cyclic path has been moved to its end.
    void SetEndAction(std::function<void()> action) { m_endAction = std::move(action); }

    float GetVelocity() const { return m_velocity; }
    float GetAcceleration() const { return m_acceleration; }
    //! The point the parent moves on from: -1 before the first update, the point count after the end.
    int GetCurrentIndex() const { return m_index; }
    const std::vector<oakVector>& GetControlPoints() const { return m_controlPoints; }
    //! The sampled B-spline; empty for smooth type 0 and until sampled.
    const std::vector<oakVector>& GetPathPoints() const { return m_pathPoints; }

private:
    const std::vector<oakVector>& Path() const { return m_smoothType == 0 ? m_controlPoints : m_pathPoints; }
    //! Checks (once per change of the path) that the path can be moved along; logs and stops when it cannot.
    bool PreparePath();
    //! Why the settings give no path to move along; empty when they do.
    std::string SettingsFault() const;
    //! Why a cyclic path cannot be moved along; empty when it can.
    std::string CycleFault() const;
    void RefusePath(const std::string& fault);
    //! "Failed to <operation> path <description>: <fault>" in the game log.
    void LogFault(const std::string& operation, const std::string& fault) const;
    void MoveAlong(float distance);
    //! Places the parent on the last point and stops; the index is left past the last point.
    void EndPath();

    std::function<void()> m_endAction; //!< may be empty
    std::vector<oakVector> m_controlPoints;
    std::vector<oakVector> m_pathPoints; //!< the sampled B-spline (smooth type 1); rebuilt when empty
    int m_index;                         //!< see GetCurrentIndex
    float m_velocity;                    //!< distance per second along the path
    float m_velocityChange;              //!< still to be added to the velocity
    float m_velocityChangeTime;          //!< seconds over which m_velocityChange is spread
    float m_acceleration;                //!< velocity added per second
    int m_polynomialDegree;              //!< order of the B-spline
    int m_resolution;                    //!< points sampled from the B-spline
    int m_smoothType;                    //!< 0 control points, 1 B-spline
    bool m_isCyclic;
    bool m_concatenateFirstAndLast; //!< the B-spline closes through the midpoint of the first and last points
    bool m_pathChecked;             //!< PreparePath accepted the path as it is
    std::string m_description;      //!< the description file, for log lines; empty when built from settings
};

//! For scripts: a new effector from the description file, handed to the entity manager and attached to entity (the
//! entity to move). A null entity is logged and gives null.
PathMoveEffector* CreatePathMoveEffector(const std::string& fileName, TarnFramework::CEntity* entity);
