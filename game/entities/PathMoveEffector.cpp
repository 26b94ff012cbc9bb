/*
 * Moves the parent entity along a polyline: the control points themselves for smooth type 0, or
 * points sampled from a B-spline through them for type 1. Each Update first has PreparePath check
 * the path, once per change; PreparePath samples when needed and validates the settings and the
 * cycle. Update then places the parent on the first point on the first move, advances it by
 * velocity times dt in MoveAlong, and applies the acceleration and any pending velocity change.
 * Faults are logged and stop the effector.
 */
#include "game/entities/PathMoveEffector.h"

#include "game/entities/BSpline.h"
#include "game/entities/PathMoveParser.h"

#include "framework/tarn/AddToEntityManager.h"
#include "framework/services/CGameLog.h"

#include <cmath>

namespace
{

//! Adds the part of a spread-out change that falls into this step of dt seconds.
void ApplyPendingChange(float& value, float& change, float& time, float dt)
{
    // A zero change returns at once, whatever time is left.
    if (change == 0.0f)
        return;
    // The last step adds whatever remains, so the whole change arrives exactly. For example, 10
    // spread over 2 s with dt 0.5 adds 2.5 per step, the fourth step adding the last 2.5.
    if (time <= dt)
    {
        value += change;
        change = 0.0f;
        time = 0.0f;
        return;
    }
    // Adds the share dt/time of what is still pending, which gives equal steps while dt stays
    // constant.
    const float step = change * dt / time;
    value += step;
    change -= step;
    time -= dt;
}

float Distance(const oakVector& a, const oakVector& b)
{
    return (b - a).Length();
}

} // namespace

PathMoveEffector::PathMoveEffector(int smoothType, bool isCyclic, bool concatenateFirstAndLast, int resolution,
                                   float velocity, float acceleration, int polynomialDegree)
    : m_index(-1), m_velocity(velocity), m_velocityChange(0.0f), m_velocityChangeTime(0.0f),
      m_acceleration(acceleration), m_polynomialDegree(polynomialDegree), m_resolution(resolution),
      m_smoothType(smoothType), m_isCyclic(isCyclic), m_concatenateFirstAndLast(concatenateFirstAndLast),
      m_pathChecked(false)
{
}

// Starts from zero settings, so an unreadable file leaves smooth type 0 and no points. The
// description is set before reading so that log lines name the file.
PathMoveEffector::PathMoveEffector(const std::string& fileName) : PathMoveEffector(0, false, false, 0, 0.0f, 0.0f, 0)
{
    m_description = fileName;
    PathMoveParser parser;
    if (!parser.Read(fileName))
        return;
    const SPathMoveSettings& settings = parser.GetSettings();
    m_smoothType = settings.smoothType;
    m_isCyclic = settings.isCyclic;
    m_concatenateFirstAndLast = settings.concatenateFirstAndLast;
    m_resolution = settings.resolution;
    m_velocity = settings.velocity;
    m_acceleration = settings.acceleration;
    m_polynomialDegree = settings.polynomialDegree;
    for (const oakVector& point : parser.GetPoints())
        AddPoint(point.x, point.y);
}

PathMoveEffector::~PathMoveEffector() = default;

void PathMoveEffector::Update(float dt)
{
    if (m_controlPoints.empty() || !m_parent || !PreparePath())
        return;
    // An index of -1 marks a path not yet started; its first move begins with the parent on the
    // first path point.
    if (m_index == -1)
    {
        m_index = 0;
        m_parent->SetXY(Path().front().x, Path().front().y);
    }
    // This frame moves at the velocity from before its own acceleration and pending change.
    MoveAlong(dt * m_velocity);
    m_velocity += m_acceleration * dt;
    ApplyPendingChange(m_velocity, m_velocityChange, m_velocityChangeTime, dt);
}

void PathMoveEffector::AddPoint(float x, float y)
{
    m_controlPoints.emplace_back(x, y);
    // Emptying the samples forces a new sampling, and clearing the flag forces a new check.
    m_pathPoints.clear();
    m_pathChecked = false;
}

void PathMoveEffector::SetVelocityBy(float delta, float time)
{
    if (m_velocity + delta < 0.0f && m_acceleration <= 0.0f)
        CGameLog::Instance()->Warning("PathMoveEffector::SetVelocityBy - target velocity will be less than zero "
                                      "\t\t\t\t\tif nothing more will change");
    // Replaces any pending change rather than adding to it.
    m_velocityChange = delta;
    m_velocityChangeTime = time;
}

float PathMoveEffector::GetPathLength()
{
    // A smooth type other than 0 or 1 is refused inside BuildSmoothPath, which leaves the samples
    // empty, so the length is 0.
    if (m_smoothType != 0 && m_pathPoints.empty() && !m_controlPoints.empty())
        BuildSmoothPath();
    const std::vector<oakVector>& path = Path();
    float length = 0.0f;
    for (std::size_t i = 1; i < path.size(); ++i)
        length += Distance(path[i - 1], path[i]);
    return length;
}

void PathMoveEffector::BuildSmoothPath()
{
    if (m_controlPoints.empty())
        return;
    const std::string fault = SettingsFault();
    if (!fault.empty())
    {
        LogFault("sample", fault);
        return;
    }
    std::vector<SBSplinePoint> control;
    // Two extra slots for the midpoints that may be added at both ends.
    control.reserve(m_controlPoints.size() + 2);
    for (const oakVector& point : m_controlPoints)
        control.push_back({point.x, point.y, 0.0});
    if (m_concatenateFirstAndLast)
    {
        // The curve starts and ends at the midpoint between the first and last points, so a cyclic path closes.
        const oakVector first = m_controlPoints.front();
        // For example, first (0, 0) and last (10, 4) give the midpoint (5, 2), inserted at both
        // ends of the control list.
        const oakVector middle = first + (m_controlPoints.back() - first) * 0.5f;
        control.insert(control.begin(), {middle.x, middle.y, 0.0});
        control.push_back({middle.x, middle.y, 0.0});
    }
    m_pathPoints.clear();
    for (const SBSplinePoint& point : BSplineCurve(control, m_polynomialDegree, m_resolution))
        m_pathPoints.emplace_back(static_cast<float>(point.x), static_cast<float>(point.y));
    // Only moves the parent when one is attached and sampling produced points.
    if (m_parent && !m_pathPoints.empty())
        m_parent->SetXY(m_pathPoints.front().x, m_pathPoints.front().y);
}

bool PathMoveEffector::PreparePath()
{
    if (m_pathChecked)
        return true;
    std::string fault = SettingsFault();
    // Samples only when the settings pass; the cycle check then runs on the resulting path.
    if (fault.empty() && m_smoothType != 0 && m_pathPoints.empty())
        BuildSmoothPath();
    if (fault.empty() && m_isCyclic)
        fault = CycleFault();
    if (!fault.empty())
    {
        RefusePath(fault);
        return false;
    }
    // Stays accepted until AddPoint changes the control points.
    m_pathChecked = true;
    return true;
}

std::string PathMoveEffector::SettingsFault() const
{
    if (m_smoothType == 0)
        return std::string();
    if (m_smoothType != 1)
        return "unknown smooth type " + ToString(m_smoothType);
    if (m_resolution < 1 || m_resolution > kMaxResolution)
        return "resolution " + ToString(m_resolution) + " is not between 1 and " + ToString(kMaxResolution);
    // The count includes the two midpoints that concatenation adds.
    const int points = static_cast<int>(m_controlPoints.size()) + (m_concatenateFirstAndLast ? 2 : 0);
    if (m_polynomialDegree < 1 || m_polynomialDegree > points)
        return "polynomial degree " + ToString(m_polynomialDegree) + " is not between 1 and the number of points (" +
               ToString(points) + ")";
    // Computed in long long because the factors can exceed int: 1000 points at degree 1000 and
    // resolution 100000 give 1e11. For example, 50 points x 4 x 10000 is exactly 2000000, which is
    // still accepted.
    const long long cost = static_cast<long long>(points) * m_polynomialDegree * m_resolution;
    if (cost > kMaxSamplingCost)
        return "points x order x resolution (" + ToString(points) + " x " + ToString(m_polynomialDegree) + " x " +
               ToString(m_resolution) + " = " + ToString(cost) + ") is more than " + ToString(kMaxSamplingCost);
    return std::string();
}

std::string PathMoveEffector::CycleFault() const
{
    const std::vector<oakVector>& path = Path();
    // The first and last path points must compare equal.
    if (!(path.front() == path.back()))
        return "a cyclic path must end where it begins";
    // Any point that differs from the first gives the path a length.
    for (const oakVector& point : path)
        if (!(point == path.front()))
            return std::string();
    return "a cyclic path must have a length";
}

void PathMoveEffector::RefusePath(const std::string& fault)
{
    LogFault("move along", fault);
    Stop();
}

void PathMoveEffector::LogFault(const std::string& operation, const std::string& fault) const
{
    const std::string path = m_description.empty() ? "path" : "path " + m_description;
    CGameLog::Instance()->Error("Failed to " + operation + " " + path + ": " + fault);
}

void PathMoveEffector::MoveAlong(float distance)
{
    const std::vector<oakVector>& path = Path();
    const int count = static_cast<int>(path.size());
    // An index at or past the count means the end was already reached.
    if (m_index >= count)
        return EndPath(); // resumed after the end: it ends again at once, without the end action
    // The distances in one round of a cyclic path are all measured from the same spot, so every whole round uses
    // up the same amount; a step many rounds long skips them at once instead of subtracting round after round
    // (in floats a long step minus a short distance may even give the long step back).
    float round = 0.0f;
    bool roundStarted = false;
    while (distance > 0.0f)
    {
        const oakVector position(m_parent->GetX(), m_parent->GetY());
        // The target is the next point, or the last point itself when the index is on it. With 3
        // points, index 2 targets point 2 again, and reaching it raises the index to 3, which ends
        // the path.
        const oakVector& target = path[m_index == count - 1 ? count - 1 : m_index + 1];
        const oakVector toTarget = target - position;
        const float length = toTarget.Length();
        // A zero-length leg never takes this branch; it uses no distance and only advances the
        // index.
        if (length > distance)
        {
            const oakVector step = toTarget / length * distance;
            m_parent->SetXY(position.x + step.x, position.y + step.y);
            return;
        }
        distance -= length;
        round += length;
        // Carries on while points remain in this round.
        if (++m_index < count)
            continue;
        if (!m_isCyclic)
        {
            EndPath();
            if (m_endAction)
                m_endAction();
            return;
        }
        m_index = 0;
        // The first wrap measured a round that began partway along, so fmod starts from the second
        // wrap. For example, a round of 10 with 35 left leaves 5. The round is positive because
        // CycleFault refuses a path whose points all coincide.
        if (roundStarted)
            distance = std::fmod(distance, round);
        roundStarted = true;
        round = 0.0f;
    }
}

void PathMoveEffector::EndPath()
{
    // The index is set to the point count, so a later MoveAlong ends again at once.
    m_index = static_cast<int>(Path().size());
    m_parent->SetXY(Path().back().x, Path().back().y);
    Stop();
}

PathMoveEffector* CreatePathMoveEffector(const std::string& fileName, TarnFramework::CEntity* entity)
{
    if (!entity)
    {
        CGameLog::Instance()->Error("Failed to create a path move: no entity to move (\"" + fileName + "\")");
        return nullptr;
    }
    auto* effector = new PathMoveEffector(fileName);
    TarnFramework::AddToEntityManager(effector);
    // Registered with the entity manager before it is attached to the entity to move.
    effector->AttachTo(entity);
    return effector;
}
