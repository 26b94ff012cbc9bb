/*
 * Plays key-framed values on the parent's seven channels. SetKey stores keys unsorted, and Play
 * sorts each channel and trims it to start at time 0. Update then moves the playback time by dt,
 * forward or backward by mode, and interpolates between a channel's current key and its neighbour.
 * Values reach the parent only through Apply, which does nothing without a parent, and the
 * per-channel function set up in the constructor. At either end of the playback the mode decides
 * whether it turns round, restarts, or stops on the end values.
 */
#include "framework/tarn/CAnimationEffector.h"

#include "framework/services/CGameLog.h"

#include <algorithm>
#include <cmath>

namespace TarnFramework
{

namespace
{
//! v(c) + (time - t(c)) * (v(n) - v(c)) / (t(n) - t(c)) in double precision; past t(n) it extrapolates.
float Interpolate(const SEffectorKey& from, const SEffectorKey& to, float time)
{
    // Within one channel no two keys share a time, because SetKey erases any key at that time
    // first, so the denominator is the gap between two distinct keys.
    const double slope = (double(to.m_value) - double(from.m_value)) / (double(to.m_time) - double(from.m_time));
    return static_cast<float>(double(from.m_value) + (double(time) - double(from.m_time)) * slope);
}
} // namespace

CAnimationEffector::CAnimationEffector() : m_duration(0.0f), m_time(0.0f), m_mode(MODE_ONCE)
{
    // The table is indexed by channel number minus 1, so its order must match CHANNEL_X to
    // CHANNEL_SCALE_Y.
    void (*const apply[CHANNEL_COUNT])(CAnimationEffector&, float) = {
        &ApplyX, &ApplyY, &ApplyAngle, &ApplyOpacity, &ApplyScale, &ApplyScaleX, &ApplyScaleY};
    for (int i = 0; i < CHANNEL_COUNT; ++i)
    {
        m_channels[i].m_apply = apply[i];
        m_channels[i].m_current = -1;
    }
    // The effector starts stopped, so Update is not driven until Play or Go.
    m_stopped = true;
}

CAnimationEffector::~CAnimationEffector()
{
    EraseAllKeys();
}

SEffectorChannel* CAnimationEffector::Channel(int channel, const char* operation)
{
    // Maps the public numbers 1..7 to indices 0..6; for example, channel 0 with "set" logs "Failed
    // to set effector key: channel 0 is not between 1 and 7".
    if (channel >= 1 && channel <= CHANNEL_COUNT)
        return &m_channels[channel - 1];
    CGameLog::Instance()->Error(std::string("Failed to ") + operation + " effector key: channel " + ToString(channel) +
                                " is not between 1 and 7");
    return nullptr;
}

void CAnimationEffector::SetKey(int channel, float time, float value)
{
    SEffectorChannel* target = Channel(channel, "set");
    if (!target)
        return;
    if (!std::isfinite(time))
    {
        CGameLog::Instance()->Error("Failed to set effector key: time " + ToString(time) + " is not finite");
        return;
    }
    // Removing any key at the same time first keeps key times unique within a channel, so
    // re-setting a time replaces its value.
    EraseKey(channel, time);
    target->m_keys.push_back({time, value});
    // The duration only grows here; erasing keys never shrinks it.
    if (time > m_duration)
        m_duration = time;
}

void CAnimationEffector::EraseKey(int channel, float time)
{
    SEffectorChannel* target = Channel(channel, "erase");
    if (!target)
        return;
    std::vector<SEffectorKey>& keys = target->m_keys;
    // Exact float equality, so a time must match the stored key bit for bit (apart from -0 and
    // +0).
    const auto it = std::find_if(keys.begin(), keys.end(), [time](const SEffectorKey& k) { return k.m_time == time; });
    if (it != keys.end())
        keys.erase(it);
}

void CAnimationEffector::EraseAllKeys()
{
    for (SEffectorChannel& channel : m_channels)
    {
        // Resetting to -1 makes the next forward pass pick up the first key again.
        channel.m_current = -1;
        channel.m_keys.clear();
    }
}

SEffectorKey* CAnimationEffector::FindKey(int channel, float time)
{
    SEffectorChannel* target = Channel(channel, "find");
    if (!target)
        return nullptr;
    // The pointer points into the channel's vector, so a later SetKey or EraseKey on that channel
    // can move or invalidate it.
    for (SEffectorKey& key : target->m_keys)
        if (key.m_time == time)
            return &key;
    return nullptr;
}

void CAnimationEffector::StartAtZero(std::vector<SEffectorKey>& keys)
{
    std::sort(keys.begin(), keys.end(),
              [](const SEffectorKey& a, const SEffectorKey& b) { return a.m_time < b.m_time; });
    // Requires a non-empty vector (Play checks this); a channel with no negative keys is only
    // sorted.
    if (keys.front().m_time >= 0.0f)
        return;
    const auto found = std::find_if(keys.begin(), keys.end(), [](const SEffectorKey& k) { return k.m_time >= 0.0f; });
    // When every key is negative, the keys are left as they are, sorted.
    if (found == keys.end())
        return;
    auto first = found;
    // Example: keys (-1, 0) and (1, 10) give found = (1, 10); the key before it becomes (0, 0 + 1
    // * 10 / 2) = (0, 5), and everything before it is erased.
    if (found->m_time > 0.0f)
    {
        first = found - 1;
        *first = {0.0f, Interpolate(*first, *found, 0.0f)};
    }
    keys.erase(keys.begin(), first);
}

void CAnimationEffector::Play()
{
    if (!m_parent)
        return;
    for (SEffectorChannel& channel : m_channels)
        if (!channel.m_keys.empty())
            StartAtZero(channel.m_keys);
    // Both branches end in Stop, and Go then resumes. Reverse mode starts from the finish values
    // at the duration; otherwise playback starts from the first values at 0.
    if (m_mode & MODE_REVERSE)
        ApplyFinishValues();
    else
        ApplyStartValues();
    Go();
}

void CAnimationEffector::Apply(SEffectorChannel& channel, float value)
{
    // Each m_apply dereferences m_parent, so this guard is the only thing keeping them off a null
    // parent.
    if (m_parent)
        channel.m_apply(*this, value);
}

void CAnimationEffector::ApplyStartValues()
{
    for (SEffectorChannel& channel : m_channels)
    {
        // With -1, UpdateForward takes a channel's first key only once the time reaches it.
        channel.m_current = -1;
        if (!channel.m_keys.empty())
            Apply(channel, channel.m_keys.front().m_value);
    }
    m_time = 0.0f;
    Stop();
}

void CAnimationEffector::ApplyFinishValues()
{
    for (SEffectorChannel& channel : m_channels)
    {
        // With the key count, UpdateReverse takes a channel's last key only once the time falls
        // back to it.
        channel.m_current = static_cast<int>(channel.m_keys.size());
        if (!channel.m_keys.empty())
            Apply(channel, channel.m_keys.back().m_value);
    }
    m_time = m_duration;
    Stop();
}

void CAnimationEffector::Update(float dt)
{
    if (!m_parent)
        return;
    // The sign of dt follows the mode, so m_time counts down from the duration toward 0 in
    // reverse.
    if (m_mode & MODE_REVERSE)
    {
        m_time -= dt;
        UpdateReverse();
    }
    else
    {
        m_time += dt;
        UpdateForward();
    }
}

void CAnimationEffector::UpdateForward()
{
    if (m_time > m_duration)
    {
        // Any time beyond the duration is dropped. Back and forth turns into reverse at the
        // duration, clearing the loop and once bits from the mode.
        if (m_mode & MODE_BACK_AND_FORTH)
        {
            m_mode = MODE_REVERSE | MODE_BACK_AND_FORTH;
            ApplyFinishValues();
            Go();
        }
        else if (m_mode & MODE_LOOP)
        {
            ApplyStartValues();
            Go();
        }
        else
        {
            // Once mode: each channel settles on its last key's value, whatever key it had
            // reached.
            for (SEffectorChannel& channel : m_channels)
                if (!channel.m_keys.empty())
                    Apply(channel, channel.m_keys.back().m_value);
            m_time = m_duration;
            Stop();
        }
        return;
    }
    for (SEffectorChannel& channel : m_channels)
        if (channel.m_current == -1 && !channel.m_keys.empty() && channel.m_keys.front().m_time <= m_time)
            channel.m_current = 0;
    for (SEffectorChannel& channel : m_channels)
    {
        const int c = channel.m_current;
        // Skips channels not yet started and channels on their last key, which keep the value last
        // applied.
        if (c < 0 || c >= static_cast<int>(channel.m_keys.size()) - 1)
            continue;
        const SEffectorKey& key = channel.m_keys[c];
        const SEffectorKey& next = channel.m_keys[c + 1];
        // If the time has passed next, this extrapolates, and the exact next value is applied
        // right after. A channel advances only one key per update, so a large dt is caught up over
        // several updates.
        Apply(channel, Interpolate(key, next, m_time));
        if (next.m_time <= m_time)
        {
            channel.m_current = c + 1;
            Apply(channel, next.m_value);
        }
    }
}

void CAnimationEffector::UpdateReverse()
{
    if (m_time < 0.0f)
    {
        if (m_mode & MODE_BACK_AND_FORTH)
        {
            // Back to forward only: the loop and once bits set before are gone.
            m_mode = MODE_BACK_AND_FORTH;
            ApplyStartValues();
            Go();
        }
        else if (m_mode & MODE_LOOP)
        {
            ApplyFinishValues();
            Go();
        }
        else
        {
            for (SEffectorChannel& channel : m_channels)
                if (!channel.m_keys.empty())
                    Apply(channel, channel.m_keys.front().m_value);
            m_time = 0.0f;
            Stop();
        }
        return;
    }
    for (SEffectorChannel& channel : m_channels)
    {
        const int count = static_cast<int>(channel.m_keys.size());
        // Mirrors the forward start: a channel past its last key resumes once the time is at or
        // before that key.
        if (channel.m_current == count && count > 0 && channel.m_keys.back().m_time >= m_time)
            channel.m_current = count - 1;
    }
    for (SEffectorChannel& channel : m_channels)
    {
        const int c = channel.m_current;
        if (c <= 0 || c >= static_cast<int>(channel.m_keys.size()))
            continue;
        const SEffectorKey& key = channel.m_keys[c];
        const SEffectorKey& previous = channel.m_keys[c - 1];
        // Interpolates between key c and the key before it; the linear formula gives the same line
        // whichever key is passed first.
        Apply(channel, Interpolate(key, previous, m_time));
        if (previous.m_time >= m_time)
        {
            channel.m_current = c - 1;
            Apply(channel, previous.m_value);
        }
    }
}

// These are reached only through m_apply, which Apply calls only with a parent.
void CAnimationEffector::ApplyX(CAnimationEffector& effector, float value)
{
    effector.m_parent->SetX(value);
}

void CAnimationEffector::ApplyY(CAnimationEffector& effector, float value)
{
    effector.m_parent->SetY(value);
}

void CAnimationEffector::ApplyAngle(CAnimationEffector& effector, float value)
{
    effector.m_parent->SetAngle(value);
}

void CAnimationEffector::ApplyOpacity(CAnimationEffector& effector, float value)
{
    effector.m_parent->SetOpacity(value);
}

void CAnimationEffector::ApplyScale(CAnimationEffector& effector, float value)
{
    effector.m_parent->SetScale(value);
}

void CAnimationEffector::ApplyScaleX(CAnimationEffector& effector, float value)
{
    effector.m_parent->SetScaleX(value);
}

void CAnimationEffector::ApplyScaleY(CAnimationEffector& effector, float value)
{
    effector.m_parent->SetScaleY(value);
}

} // namespace TarnFramework
