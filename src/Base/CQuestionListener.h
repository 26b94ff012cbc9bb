#pragma once

#include <cstdint>
#include <string>

//! How a screen hands an answer to its owner (the pause screen tells its level "SetPaused"; the panel acts on
//! "EXIT_TO_MENU" and "Resume"). Both operations do nothing unless an owner overrides them; no owner reads the
//! value.
class CQuestionListener
{
public:
    virtual ~CQuestionListener() = default;

    virtual void OnQuestionAnswer(const std::string& answer, std::int32_t value);
    virtual void OnQuestionAnswer2(const std::string& answer, std::int32_t value);
};
