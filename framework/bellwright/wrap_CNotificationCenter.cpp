/*
 * Binds notifications and the notification center to Lua and publishes the center's instance as
 * the global NotificationCenter. A notification is pushed wrapped in a CPointer. GetObject returns
 * the sender as an entity where it is one, and otherwise as a plain ref-counted object. The
 * registration function registers the classes first and sets the global last, so the instance's
 * class is already known when it is converted.
 */
#include "framework/bellwright/CNotification.h"
#include "framework/bellwright/CNotificationCenter.h"
#include "framework/bellwright/CNotificationCenterImpl.h"
#include "framework/bellwright/CScriptNotificationAction.h"
#include "framework/tarn/CEntity.h"
#include "framework/services/ScriptBinding.h"

// Full specialization: a notification is pushed inside a CPointer instead of as a bare pointer.
template <>
void Bellwright::PushScriptArgument<Bellwright::CNotification*>(lua_State* L, Bellwright::CNotification* notification)
{
    luabind::object(L, Bellwright::CPointer<Bellwright::CNotification>(notification)).push(L);
}

namespace
{

using Bellwright::CNotification;
using Bellwright::CNotificationCenter;
using Bellwright::CRefCounter;

//! The sender. One that is an entity (a text field, any control) goes to the script as every entity does, so a
//! script that keeps it learns of its deletion.
luabind::object GetSender(const CNotification& notification, lua_State* L)
{
    CRefCounter* sender = notification.GetObject();
    if (auto* entity = dynamic_cast<TarnFramework::CEntity*>(sender))
        return luabind::object(L, entity);
    return luabind::object(L, sender);
}

void RegisterNotificationCenter()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    // The casts each pick one overload of a member function. RemoveObserver is bound twice, and
    // luabind tells the two apart by argument count: one argument or three.
    luabind::module(
        L)[luabind::class_<CNotification>("CNotification")
               .def("GetName", &CNotification::GetName)
               .def("GetObject", &GetSender),
           luabind::class_<CNotificationCenter>("CNotificationCenter")
               .def("PostNotification", static_cast<void (CNotificationCenter::*)(const std::string&, CRefCounter*)>(
                                            &CNotificationCenter::PostNotification))
               .def("AddObserver",
                    static_cast<void (CNotificationCenter::*)(const std::string&, const std::string&, CRefCounter*)>(
                        &CNotificationCenter::AddObserver))
               .def("RemoveObserver",
                    static_cast<void (CNotificationCenter::*)(CRefCounter*)>(&CNotificationCenter::RemoveObserver))
               .def("RemoveObserver",
                    static_cast<void (CNotificationCenter::*)(const std::string&, const std::string&, CRefCounter*)>(
                        &CNotificationCenter::RemoveObserver))];
    // Registered as derived from the center, so an instance whose runtime class is the
    // implementation still exposes the center's methods to scripts.
    luabind::module(
        L)[luabind::class_<Bellwright::CNotificationCenterImpl, CNotificationCenter>("NotificationCenterImpl")];
    Bellwright::CScriptManager::Instance()->SetGlobal("NotificationCenter", CNotificationCenter::GetInstance());
}

const bool s_registered =
    Bellwright::AddScriptBinding(&RegisterNotificationCenter, Bellwright::EScriptBindingOrder::NotificationCenter);

} // namespace
