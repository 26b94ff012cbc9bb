#pragma once

#include <string>

namespace TarnFramework
{

//! How a button tells its screen of press, release and the mouse entering or leaving it; each operation takes the
//! button's entity name. The defaults do nothing.
class CButtonListener
{
public:
    virtual ~CButtonListener();

    virtual void OnButtonPressed(const std::string& name);
    virtual void OnButtonReleased(const std::string& name);
    virtual void OnButtonMouseEnter(const std::string& name);
    virtual void OnButtonMouseLeave(const std::string& name);
};

} // namespace TarnFramework
