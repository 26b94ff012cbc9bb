#pragma once

#include <map>
#include <string>
#include <variant>

//! Named values of a GUI control that scripts set and the control may read when it draws: each name holds one
//! int, bool, float or string, whichever type it was last set with.
class CAttributeStore
{
public:
    //! Each setter puts the value under name, replacing whatever the name held (also a value of another type).
    void SetAttribute(int value, const std::string& name);
    void SetAttribute(bool value, const std::string& name);
    void SetAttribute(float value, const std::string& name);
    void SetAttribute(const std::string& value, const std::string& name);
    //! A text literal is a string value (without this it would convert to bool).
    void SetAttribute(const char* value, const std::string& name) { SetAttribute(std::string(value), name); }

    //! Each getter copies the value under name into out. A missing name, or one that holds another type, leaves
    //! out unchanged.
    void GetAttribute(const std::string& name, int& out) const;
    void GetAttribute(const std::string& name, bool& out) const;
    void GetAttribute(const std::string& name, float& out) const;
    void GetAttribute(const std::string& name, std::string& out) const;

    //! True when name holds a value of any type; names are compared byte by byte.
    bool HasAttribute(const std::string& name) const;
    //! Removes the value under name; nothing for a missing name.
    void RemoveAttribute(const std::string& name);

private:
    using Value = std::variant<int, bool, float, std::string>;

    template <class T> void Read(const std::string& name, T& out) const;

    std::map<std::string, Value> m_values;
};
