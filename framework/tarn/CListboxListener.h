#pragma once

#include <string>

namespace TarnFramework
{

//! Told by a list box when it is clicked.
class CListboxListener
{
public:
    virtual ~CListboxListener();

    //! listName: the list box's name. Called on every press over the list, whether a row was hit or not.
    virtual void OnListboxClick(const std::string& listName, const std::string& text);
};

} // namespace TarnFramework
