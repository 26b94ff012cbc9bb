/*
 * Default click handler that does nothing; subclasses override OnListboxClick to react.
 */
#include "framework/tarn/CListboxListener.h"

namespace TarnFramework
{

CListboxListener::~CListboxListener() = default;

void CListboxListener::OnListboxClick(const std::string&, const std::string&) {}

} // namespace TarnFramework
