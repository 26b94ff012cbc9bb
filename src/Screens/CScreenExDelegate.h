#pragma once

class CScreenEx;

//! How a scripted screen reports to its owner (the screen controller): that it has finished, and that it is being
//! destroyed. A screen learns its delegate when it is made current. The defaults do nothing.
class CScreenExDelegate
{
public:
    //! The screen has finished; called once per screen.
    virtual void ScreenDidFinish(CScreenEx* screen);
    //! The screen is being destroyed; the delegate must forget it.
    virtual void RemoveScreen(CScreenEx* screen);

protected:
    CScreenExDelegate() = default;
    CScreenExDelegate(const CScreenExDelegate&) = default;
    CScreenExDelegate& operator=(const CScreenExDelegate&) = default;
    //! Delegates are never deleted through this interface.
    ~CScreenExDelegate() = default;
};
