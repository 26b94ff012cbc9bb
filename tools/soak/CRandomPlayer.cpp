/*
 * Turns a seeded random generator into input messages, one frame's batch at a time. NextFrame
 * hands out the front of m_gesture and calls PlanGesture only when that queue is empty;
 * PlanGesture picks a gesture by weight and appends its frames. The gesture methods push one batch
 * per frame and keep m_mouse at the pointer's last position, so the next glide starts where the
 * last gesture ended. Every random choice goes through Between, so one seed, with the same screens
 * and places, gives the same messages.
 */
#include "tools/soak/CRandomPlayer.h"

#include "engine/OAK.h"
#include "tests/support/InjectingPlatform.h"

#include <algorithm>
#include <array>

namespace
{

// The back buffer's size; only the end of a drag is let past its edges.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;

//! The gestures and how often each is chosen, in parts of the sum.
enum class EGesture
{
    Wait,
    Glide,
    ClickAnywhere,
    ClickPlace,
    RightClick,
    Drag,
    Key,
    TypeName,
};

struct SWeight
{
    EGesture gesture;
    int weight;
};

// Clicks, most of them on the screen's own buttons and objects, are what moves a player on; keys come less often.
// The players screen needs a name before anything else, so names are typed there more often.
constexpr std::array<SWeight, 8> kWeights = {{
    {EGesture::Wait, 20},
    {EGesture::Glide, 15},
    {EGesture::ClickAnywhere, 15},
    {EGesture::ClickPlace, 30},
    {EGesture::RightClick, 2},
    {EGesture::Drag, 6},
    {EGesture::Key, 8},
    {EGesture::TypeName, 4},
}};
// Replaces the TypeName weight on the PLAYERS screen, which raises the sum of the weights from 100
// to 111.
constexpr int kTypeNameWeightOnPlayers = 15;

// A key message with no mouse position; key-ups leave character at 0.
platform::Message Key(platform::MessageType type, int key, int character = 0)
{
    platform::Message message = testing_support::MakeMessage(type, key, 0, 0);
    message.character = character;
    return message;
}

} // namespace

CRandomPlayer::CRandomPlayer(std::uint32_t seed) : m_random(seed) {}

std::vector<platform::Message> CRandomPlayer::NextFrame(const std::string& screen,
                                                        const std::function<std::vector<SPoint>()>& places)
{
    // PlanGesture always leaves at least one frame, so front is never taken from an empty queue.
    if (m_gesture.empty())
        PlanGesture(screen, places);
    Batch batch = std::move(m_gesture.front());
    m_gesture.pop_front();
    return batch;
}

void CRandomPlayer::PlanGesture(const std::string& screen, const std::function<std::vector<SPoint>()>& places)
{
    const auto weightOf = [&screen](const SWeight& entry)
    { return entry.gesture == EGesture::TypeName && screen == "PLAYERS" ? kTypeNameWeightOnPlayers : entry.weight; };
    int total = 0;
    for (const SWeight& entry : kWeights)
        total += weightOf(entry);
    // A point in the sum of the weights, walked down the table until it falls below zero. With a
    // sum of 100, pick 37 becomes 17 after Wait, 2 after Glide and -13 after ClickAnywhere, so
    // ClickAnywhere is chosen.
    int pick = Between(0, total - 1);
    EGesture gesture = EGesture::Wait;
    for (const SWeight& entry : kWeights)
    {
        pick -= weightOf(entry);
        if (pick < 0)
        {
            gesture = entry.gesture;
            break;
        }
    }

    switch (gesture)
    {
    case EGesture::Wait:
        Wait();
        break;
    case EGesture::Glide:
        Glide(AnyPoint());
        break;
    case EGesture::ClickAnywhere:
        Click(AnyPoint(), kLeftButton);
        break;
    case EGesture::ClickPlace:
        Click(Place(places()), kLeftButton);
        break;
    case EGesture::RightClick:
        Click(AnyPoint(), kRightButton);
        break;
    case EGesture::Drag:
    {
        // One call serves both ends of the drag.
        const std::vector<SPoint> known = places();
        const SPoint from = Chance(50) ? Place(known) : AnyPoint();
        Drag(from, Chance(50) ? Place(known) : AnyPoint());
        break;
    }
    case EGesture::Key:
        PressKey();
        break;
    case EGesture::TypeName:
        TypeName();
        break;
    }
    if (m_gesture.empty())
        m_gesture.emplace_back();
}

void CRandomPlayer::Wait()
{
    // Appends 1 to 12 empty batches, which are frames in which nothing is sent.
    m_gesture.resize(m_gesture.size() + static_cast<std::size_t>(Between(1, 12)));
}

void CRandomPlayer::Glide(SPoint to)
{
    const SPoint from = m_mouse;
    const int steps = Between(1, 6);
    for (int step = 1; step <= steps; ++step)
    {
        // Straight-line steps from the last mouse position, the last of which lands exactly on to.
        // From (0, 0) to (100, 50) in 3 steps gives (33, 16), (66, 33) and (100, 50).
        const SPoint at{from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps};
        m_gesture.push_back({testing_support::MouseMove(at.x, at.y)});
    }
    m_mouse = to;
}

void CRandomPlayer::Click(SPoint at, int button)
{
    // The move and the press share a frame, and the release comes in the next one.
    m_gesture.push_back({testing_support::MouseMove(at.x, at.y), testing_support::ButtonDown(button, at.x, at.y)});
    m_gesture.push_back({testing_support::ButtonUp(button, at.x, at.y)});
    m_mouse = at;
}

void CRandomPlayer::Drag(SPoint from, SPoint to)
{
    m_gesture.push_back(
        {testing_support::MouseMove(from.x, from.y), testing_support::ButtonDown(kLeftButton, from.x, from.y)});
    m_mouse = from;
    // A drag may leave the window a little: the mouse is captured while a button is held.
    to.x = std::clamp(to.x + Between(-40, 40), -32, kWidth + 32);
    to.y = std::clamp(to.y + Between(-40, 40), -32, kHeight + 32);
    Glide(to);
    m_gesture.push_back({testing_support::ButtonUp(kLeftButton, to.x, to.y)});
}

void CRandomPlayer::PressKey()
{
    using platform::MessageType;
    // About 8 picks in 100 send Alt+Enter, all in one frame; the rest choose one of the six keys
    // evenly.
    const int pick = Between(0, 99);
    if (pick < 8)
    {
        // Alt+Enter switches between window and full screen; keys pressed while Alt is held come as system keys.
        m_gesture.push_back({Key(MessageType::SysKeyDown, OAKK_ALT), Key(MessageType::SysKeyDown, OAKK_ENTER),
                             Key(MessageType::SysKeyUp, OAKK_ENTER), Key(MessageType::SysKeyUp, OAKK_ALT)});
        return;
    }
    struct SKey
    {
        int key;
        int character;
    };
    static constexpr std::array<SKey, 6> kKeys = {{{OAKK_ESCAPE, OAKK_ESCAPE},
                                                   {OAKK_ENTER, OAKK_ENTER},
                                                   {OAKK_SPACE, ' '},
                                                   {OAKK_BACKSPACE, OAKK_BACKSPACE},
                                                   {'P', 'p'},
                                                   {'A', 'a'}}};
    SKey key = kKeys[static_cast<std::size_t>(Between(0, static_cast<int>(kKeys.size()) - 1))];
    // The A entry stands for any letter: a pick of 3 sends key D with the character d.
    if (key.key == 'A')
    {
        key.key = 'A' + Between(0, 25);
        key.character = key.key - 'A' + 'a';
    }
    m_gesture.push_back({Key(MessageType::KeyDown, key.key, key.character), Key(MessageType::KeyUp, key.key)});
}

void CRandomPlayer::TypeName()
{
    using platform::MessageType;
    const int letters = Between(1, 10);
    for (int i = 0; i < letters; ++i)
    {
        const int key = 'A' + Between(0, 25);
        // Only the first letter's character is a capital.
        const int character = i == 0 ? key : key - 'A' + 'a';
        m_gesture.push_back({Key(MessageType::KeyDown, key, character), Key(MessageType::KeyUp, key)});
    }
    // 60 times in 100 the name is confirmed with Enter, in a frame of its own.
    if (Chance(60))
        m_gesture.push_back({Key(MessageType::KeyDown, OAKK_ENTER, OAKK_ENTER), Key(MessageType::KeyUp, OAKK_ENTER)});
}

SPoint CRandomPlayer::AnyPoint()
{
    return {Between(0, kWidth - 1), Between(0, kHeight - 1)};
}

SPoint CRandomPlayer::Place(const std::vector<SPoint>& places)
{
    if (places.empty())
        return AnyPoint();
    const SPoint place = places[static_cast<std::size_t>(Between(0, static_cast<int>(places.size()) - 1))];
    // The place moves up to 6 pixels each way and is clamped back onto the back buffer.
    return {std::clamp(place.x + Between(-6, 6), 0, kWidth - 1), std::clamp(place.y + Between(-6, 6), 0, kHeight - 1)};
}

int CRandomPlayer::Between(int low, int high)
{
    // Both bounds are inclusive, and low must not exceed high.
    return std::uniform_int_distribution<int>(low, high)(m_random);
}

bool CRandomPlayer::Chance(int percent)
{
    // Chance(50) holds for the values 0 to 49 out of 100.
    return Between(0, 99) < percent;
}
