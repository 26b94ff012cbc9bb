/*
 * Empty default handlers, so a listener overrides only the button events it needs.
 */
#include "framework/tarn/CButtonListener.h"

namespace TarnFramework
{

CButtonListener::~CButtonListener() = default;

void CButtonListener::OnButtonPressed(const std::string&) {}

void CButtonListener::OnButtonReleased(const std::string&) {}

void CButtonListener::OnButtonMouseEnter(const std::string&) {}

void CButtonListener::OnButtonMouseLeave(const std::string&) {}

} // namespace TarnFramework
