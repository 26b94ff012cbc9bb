#pragma once

#include "src/Screens/Movie/CMovieScreen.h"

#include <string>

//! A movie screen that shows pictures in the middle of the 1024 x 768 screen and fades the whole screen in over
//! the first half of its time and out over the second. A script sets the duration first and shows it after.
class CLogoScreen : public CMovieScreen
{
public:
    explicit CLogoScreen(const std::string& name);
    ~CLogoScreen() override;

    //! Adds a picture of the whole named texture, centred on the screen. Each call adds one more.
    void SetLogo(const std::string& textureName);

protected:
    //! Starts the fade over the remaining time: transparent, opaque at half time, transparent at the end.
    void OnShow() override;
};

//! A new logo screen of that entity name, registered with the entity manager, neither shown nor made current.
CLogoScreen* CreateLogoScreen(const std::string& name);
