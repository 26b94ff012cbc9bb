#pragma once

#include "framework/bellwright/CApplication.h"
#include "framework/bellwright/CElement.h"
#include "framework/bellwright/CInputEvent.h"
#include "platform/Platform.h"
#include "platform/audio/Audio.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/support/FakePlatform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

// Application tests on the fake platform (messages, desktop, cursors and message boxes under the test's control)
// with a graphics device that draws nothing, and a save folder under /tmp.

namespace app_test
{

//! An element that answers its hit test inside a rectangle and records the responder calls it gets.
class RecordingElement : public Bellwright::CElement
{
public:
    RecordingElement(std::vector<std::string>* journal, const std::string& name, float x, float y, float w, float h)
        : m_journal(journal), m_rect(x, y, w, h)
    {
        SetName(name);
    }

    bool HitTest(Bellwright::Point p) override { return m_rect.Contains(p); }
    bool MouseDown(Bellwright::CInputEvent*) override { return Record("MouseDown"); }
    bool MouseUp(Bellwright::CInputEvent*) override { return Record("MouseUp"); }
    bool RightMouseDown(Bellwright::CInputEvent*) override { return Record("RightMouseDown"); }
    bool RightMouseUp(Bellwright::CInputEvent*) override { return Record("RightMouseUp"); }
    bool MouseEntered(Bellwright::CInputEvent*) override { return Record("MouseEntered"); }
    bool MouseExited(Bellwright::CInputEvent*) override { return Record("MouseExited"); }
    bool ScrollWheel(Bellwright::CInputEvent*) override { return Record("ScrollWheel"); }
    void Update(float dt) override
    {
        Record("Update");
        CElement::Update(dt);
    }
    void Render(std::uint64_t frame) override
    {
        Record("Render");
        CElement::Render(frame);
    }

    void SetOrder(int order) { m_order = order; }
    void SetMouseTransparent(bool transparent) { m_mouseTransparent = transparent; }
    void Place(float x, float y)
    {
        m_x = x;
        m_y = y;
        OnPositionChanged(x, y);
    }
    void SetScale(float x, float y)
    {
        m_scaleX = x;
        m_scaleY = y;
        OnScaleChanged(x, y);
    }
    void SetHotSpot(float x, float y)
    {
        m_hotSpotX = x;
        m_hotSpotY = y;
        OnHotSpotChanged(x, y);
    }
    void SetAngle(float angle)
    {
        m_angle = angle;
        OnAngleChanged(angle);
    }
    //! Changes the position without telling the element.
    void MoveQuietly(float x, float y)
    {
        m_x = x;
        m_y = y;
    }
    std::uint64_t TransformFrame() const { return m_transformFrame; }

    bool answer = false; //!< what the responder calls answer

private:
    bool Record(const char* what)
    {
        if (m_journal)
            m_journal->push_back(GetName() + "." + what);
        return answer;
    }

    std::vector<std::string>* m_journal; //!< not owned; null: nothing recorded
    Bellwright::Rect m_rect;
};

//! An application as the game fills it in; quits after quitAfter frames when that is not 0, and runs perFrame
//! (with the frame's index) in every update.
class TestApp : public Bellwright::CApplication
{
public:
    TestApp(const std::string& saveFolder, float width, float height)
    {
        m_saveDataPath = saveFolder;
        m_screenWidth = width;
        m_screenHeight = height;
    }

    bool Update(float dt) override
    {
        if (perFrame)
            perFrame(frames);
        ++frames;
        if (quitAfter > 0 && frames >= quitAfter)
            m_quit = true;
        return CApplication::Update(dt);
    }

    void ShowMessage(const std::string& caption, const std::string& text) override
    {
        shownMessages.push_back(caption + ": " + text);
        CApplication::ShowMessage(caption, text);
    }
    void OnFullScreenChanged() override { ++modeChanges; }

    int frames = 0;
    int quitAfter = 0;
    int modeChanges = 0;
    std::function<void(int)> perFrame;
    std::vector<std::string> shownMessages; //!< through the virtual ShowMessage
};

class AppTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    //! An ini file in the save folder, which the application then finds as its copy.
    void WriteIni(const std::string& text) { engine_test::WriteFile(save + "app.ini", text); }

    testing_support::FakePlatform fake;
    std::string save; //!< ends in "/"

private:
    std::string m_root;
};

} // namespace app_test
