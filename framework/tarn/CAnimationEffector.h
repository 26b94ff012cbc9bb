#pragma once

#include "framework/tarn/CEffector.h"

#include <vector>

namespace TarnFramework
{

class CAnimationEffector;

struct SEffectorKey
{
    float m_time; //!< seconds from the start of the playback; may be negative before Play
    float m_value;
};

struct SEffectorChannel
{
    //! Applies a value to the effector's parent.
    void (*m_apply)(CAnimationEffector& effector, float value);
    std::vector<SEffectorKey> m_keys;
    //! The key the playback has reached: -1 before the first key, the key count past the last.
    int m_current;
};

//! A key-framed effector: seven channels of time/value keys, interpolated linearly and applied to the parent, played
//! forward or backward, once, in a loop or back and forth. Created stopped: nothing happens until Play or Go.
class CAnimationEffector : public CEffector
{
public:
    //! Channel numbers of SetKey, EraseKey and FindKey.
    enum
    {
        CHANNEL_X = 1,
        CHANNEL_Y = 2,
        CHANNEL_ANGLE = 3,
        CHANNEL_OPACITY = 4,
        CHANNEL_SCALE = 5,
        CHANNEL_SCALE_X = 6,
        CHANNEL_SCALE_Y = 7,
        CHANNEL_COUNT = 7
    };

    //! Bits of the playback mode; the default 2 plays forward once.
    enum
    {
        MODE_REVERSE = 1,
        MODE_ONCE = 2,
        MODE_LOOP = 4,
        MODE_BACK_AND_FORTH = 8
    };

    CAnimationEffector();
    ~CAnimationEffector() override;

    //! Replaces the channel's key at exactly that time, or appends one; the duration grows to the time. A channel
    //! outside 1..7 or a time that is not finite is refused with an error in the game log.
    void SetKey(int channel, float time, float value);
    //! Erases the channel's first key at exactly that time.
    void EraseKey(int channel, float time);
    //! Empties every channel; the duration is kept.
    void EraseAllKeys();
    //! The channel's first key at exactly that time, or null (also for a channel outside 1..7).
    SEffectorKey* FindKey(int channel, float time);

    //! Orders the keys, starts the channels at time 0 and goes. Without a parent it does nothing.
    void Play();
    void ApplyStartValues();
    void ApplyFinishValues();

    void SetMode(int mode) { m_mode = mode; }
    int GetMode() const { return m_mode; }
    //! The end time of the forward playback, seconds.
    void SetAnimationTime(float duration) { m_duration = duration; }
    float GetAnimationTime() const { return m_duration; }
    //! Moves the playback time; the channels keep the key they reached.
    void SetCurrentTime(float time) { m_time = time; }
    float GetTime() const { return m_time; }

    void Update(float dt) override;

    static void ApplyX(CAnimationEffector& effector, float value);
    static void ApplyY(CAnimationEffector& effector, float value);
    static void ApplyAngle(CAnimationEffector& effector, float value);
    static void ApplyOpacity(CAnimationEffector& effector, float value);
    static void ApplyScale(CAnimationEffector& effector, float value);
    static void ApplyScaleX(CAnimationEffector& effector, float value);
    static void ApplyScaleY(CAnimationEffector& effector, float value);

protected:
    SEffectorChannel m_channels[CHANNEL_COUNT]; //!< channels 1 to 7
    float m_duration;                           //!< seconds
    float m_time;                               //!< seconds
    int m_mode;                                 //!< MODE_* bits

private:
    SEffectorChannel* Channel(int channel, const char* operation);
    void Apply(SEffectorChannel& channel, float value);
    static void StartAtZero(std::vector<SEffectorKey>& keys);
    void UpdateForward();
    void UpdateReverse();
};

} // namespace TarnFramework
