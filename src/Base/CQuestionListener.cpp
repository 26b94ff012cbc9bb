/*
 * Defines the listener's two hooks with empty bodies that ignore both the answer and the value.
 */
#include "src/Base/CQuestionListener.h"

void CQuestionListener::OnQuestionAnswer(const std::string& /*answer*/, std::int32_t /*value*/) {}

void CQuestionListener::OnQuestionAnswer2(const std::string& /*answer*/, std::int32_t /*value*/) {}
