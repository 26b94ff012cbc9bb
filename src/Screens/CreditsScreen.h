#pragma once

#include "src/Screens/CScreenEx.h"

#include "framework/bellwright/CRenderClipper.h"

#include <cstdint>
#include <string>
#include <vector>

//! The credits: a fixed layout (two logos, thirteen headings from the string table, each over its lines of names,
//! and a closing notice) scrolled upwards through a clipping rectangle, centred in it and drawn with one font. The
//! scroll can loop. The script gives the screen its buttons; pressing any of them closes the screen.
class CreditsScreen : public CScreenEx, public Bellwright::CRenderClipper
{
public:
    //! Scrolling over the whole screen at 30 pixels per second, looping.
    explicit CreditsScreen(const std::string& name);
    ~CreditsScreen() override;

    //! The fades and timer, then the scroll; at the end of the layout it starts again from below or stops.
    void Update(float dt) override;
    //! The whole layout, clipped to the rectangle; measures its height.
    void Render() override;
    //! The screen keeps no focus flag of its own.
    void OnFocusGained() override;
    void OnFocusLost() override;

    //! Plays "BtnPress", destroys the screen with its buttons and hands the focus back (through the screen
    //! controller when the screen is its). The button's name is not looked at.
    void ButtonPress(const std::string& name) override;
    void OnButtonPressed(const std::string& name) override;
    //! Plays "BtnOver".
    void OnButtonMouseEnter(const std::string& name) override;

    void SetCyclic(bool cyclic) { m_cyclic = cyclic; }
    bool IsCyclic() const { return m_cyclic; }
    //! Pixels per second, not scaled; 0 stands still, below 0 scrolls downwards.
    void SetSpeed(float speed) { m_speed = speed; }
    float GetSpeed() const { return m_speed; }
    //! The visible and clipping rectangle, screen pixels; restarts the scroll at its bottom edge.
    void SetRect(float x, float y, float width, float height);

    //! Screen y of the layout's top.
    float GetOffset() const { return m_offset; }
    //! Height of the layout as the latest drawing measured it; -1 before the first.
    float GetContentHeight() const { return m_contentHeight; }

private:
    //! The end of the layout has passed above the rectangle.
    bool HasScrolledOut() const;
    void RenderLogo(const char* sprite, float y, float scale, std::uint32_t colour);

    bool m_cyclic;
    float m_offset;        //!< screen y of the layout's origin
    float m_speed;         //!< pixels per second
    float m_contentHeight; //!< pixels; -1 until the first drawing
    float m_rectX;
    float m_rectY;
    float m_rectWidth;
    float m_rectHeight;
    std::vector<std::string> m_headings; //!< the sections' headings from the string table, in layout order
};

//! A new credits screen named "credits", registered with the entity manager, neither shown nor made current.
CreditsScreen* CreateCreditsScreen();
