#pragma once

#include <string>

namespace TarnFramework
{

//! What the owner of a Flash entity learns of its movie. The entity only hands it to its player.
class CFlashListener
{
public:
    //! A playing movie stopped by itself while not paused.
    virtual void OnFlashFinished() = 0;
    //! The movie sent an FSCommand.
    virtual void OnFSCommand(const std::string& command, const std::string& arguments) = 0;

protected:
    virtual ~CFlashListener() = default;
};

} // namespace TarnFramework
