/*
 * Tests the process-wide notification center. Observers come either from Lua scripts, as a
 * function name with a notification-name filter and a sender filter, or from C++ as
 * CNotificationAction subclasses. Both kinds write to the shared Journal, through TestNote or
 * CBoundAction, so each test compares the journal against the calls it expects. The tests cover
 * the order observers run in, how name and sender filters match, nested posts, adding and removing
 * observers during a post, removal by target, and how notifications hold their sender. The center
 * is one instance for the process, so the tests remove the observers they add and SetUp clears the
 * journal.
 */
#include "framework/bellwright/CNotificationCenter.h"

#include "framework/bellwright/CNotification.h"
#include "framework/bellwright/CNotificationHandler.h"
#include "framework/tarn/CEntity.h"
#include "tests/framework/bellwright/GuiScriptSupport.h"

#include <gtest/gtest.h>

namespace
{

using Bellwright::CNotification;
using Bellwright::CNotificationCenter;
using Bellwright::CPointer;
using Bellwright::CRefCounter;
using gui_test::Journal;
using gui_test::RunLua;

//! A sender scripts can see.
class CTestSender : public CRefCounter
{
public:
    explicit CTestSender(const std::string& name) : m_name(name) {}
    const std::string& GetName() const { return m_name; }

private:
    std::string m_name;
};

// Binds CTestSender to Lua as "TestSender", derived from CRefCounter and exposing only GetName, so
// scripts can call n:GetObject():GetName() on a posted sender.
void RegisterTestSender()
{
    luabind::module(
        Bellwright::CScriptManager::Instance()->GetState())[luabind::class_<CTestSender, CRefCounter>("TestSender")
                                                                .def("GetName", &CTestSender::GetName)];
}
// The bool exists only so that AddScriptBinding receives the registration function during static
// initialization.
const bool s_registered = Bellwright::AddScriptBinding(&RegisterTestSender);

//! A C++ observer bound to a target, so that RemoveObserver (target) can find it.
class CBoundAction : public Bellwright::CNotificationAction
{
public:
    // The target is stored as a raw pointer and no reference is added, so the test must keep the
    // target alive while the action is registered.
    CBoundAction(CRefCounter* target, std::string note) : m_target(target), m_note(std::move(note)) {}
    // RemoveObserver(target) finds this action through this return value.
    CRefCounter* GetTarget() override { return m_target; }
    // Records the note first and then runs onInvoke, so a test can change the center from inside a
    // post.
    void Invoke(CNotification*) override
    {
        Journal().push_back(m_note);
        if (onInvoke)
            onInvoke();
    }
    std::function<void()> onInvoke;

private:
    CRefCounter* m_target;
    std::string m_note;
};

class CNotificationCenterTest : public ::testing::Test
{
protected:
    void SetUp() override { Journal().clear(); }
    // This is the singleton, so observers left here would reach later tests.
    CNotificationCenter* center = CNotificationCenter::GetInstance();
};

//! A sender that is an entity, as every control is: the entity manager deletes it whatever its count.
class CEntitySender : public TarnFramework::CEntity, public CRefCounter
{
};

// The sender is an entity and is not reference-counted. Once it is deleted, a handler filtering on
// it must match neither a new object at the same address nor a null sender.
TEST_F(CNotificationCenterTest, AFilterEntityDeletedSinceMatchesNoSender)
{
    auto* sender = new CEntitySender;
    const Bellwright::CNotificationHandler handler(nullptr, "Moved", sender);
    EXPECT_TRUE(handler.Matches("Moved", sender));
    // Only the address is kept, for comparison; it is never dereferenced after the delete.
    const CRefCounter* formerAddress = sender;
    delete sender;
    EXPECT_FALSE(handler.Matches("Moved", formerAddress)) << "a newcomer at its address is another sender";
    EXPECT_FALSE(handler.Matches("Moved", nullptr)) << "nor does the filter turn into one for any sender";
}

TEST_F(CNotificationCenterTest, ANotificationLetsGoOfASenderEntityWhenItIsDeleted)
{
    auto* sender = new CEntitySender;
    // The test expects a count of 0 after Create, so the notification takes no reference on an
    // entity sender. It still returns null once the entity is gone.
    const CPointer<CNotification> notification(CNotification::Create("Moved", sender));
    EXPECT_EQ(notification->GetObject(), sender);
    EXPECT_EQ(sender->GetRefCount(), 0) << "an entity is not counted: the entity manager deletes it";
    delete sender;
    EXPECT_EQ(notification->GetObject(), nullptr);
}

// 'Filters.Changed' reaches both observers in the order they were added, and 'Filters.Other'
// reaches only the empty-name filter. A post with an empty name reaches neither observer, so the
// journal ends with three entries.
TEST_F(CNotificationCenterTest, NameFiltersAndEmptyFiltersRunInTheOrderAdded)
{
    RunLua("function NameFilterA(n) TestNote('named ' .. n:GetName()) end\n"
           "function NameFilterB(n) TestNote('any ' .. n:GetName()) end\n"
           "NotificationCenter:AddObserver('NameFilterA', 'Filters.Changed', nil)\n"
           "NotificationCenter:AddObserver('NameFilterB', '', nil)\n"
           "NotificationCenter:PostNotification('Filters.Changed', nil)\n"
           "NotificationCenter:PostNotification('Filters.Other', nil)\n"
           "NotificationCenter:PostNotification('', nil)\n"
           "NotificationCenter:RemoveObserver('NameFilterA', 'Filters.Changed', nil)\n"
           "NotificationCenter:RemoveObserver('NameFilterB', '', nil)\n");
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"named Filters.Changed", "any Filters.Changed", "any Filters.Other"}));
}

// OnlyFirst sees only the post from first, while AnySender sees all three posts, including the nil
// sender. That gives four entries in total.
TEST_F(CNotificationCenterTest, ObjectFiltersCompareTheSender)
{
    CPointer<CTestSender> first(new CTestSender("first"));
    CPointer<CTestSender> second(new CTestSender("second"));
    Bellwright::CScriptManager::Instance()->SetGlobal("first", first.Get());
    Bellwright::CScriptManager::Instance()->SetGlobal("second", second.Get());
    RunLua("function OnlyFirst(n) TestNote('first saw ' .. n:GetObject():GetName()) end\n"
           "function AnySender(n) local o = n:GetObject(); TestNote('any saw ' .. (o and o:GetName() or 'nil')) end\n"
           "NotificationCenter:AddObserver('OnlyFirst', 'Senders', first)\n"
           "NotificationCenter:AddObserver('AnySender', 'Senders', nil)\n"
           "NotificationCenter:PostNotification('Senders', first)\n"
           "NotificationCenter:PostNotification('Senders', second)\n"
           "NotificationCenter:PostNotification('Senders', nil)\n"
           "NotificationCenter:RemoveObserver('OnlyFirst', 'Senders', first)\n"
           "NotificationCenter:RemoveObserver('AnySender', 'Senders', nil)\n");
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"first saw first", "any saw first", "any saw second", "any saw nil"}));
    // Only the test's CPointer still counts first, so no notification keeps a reference after its
    // post.
    EXPECT_EQ(first->GetRefCount(), 1) << "the posted notifications let go of their sender";
}

// NestOuter posts 'Nest.Inner' from inside its call. The inner post runs to its end before
// NestLater, the second observer of the outer post, is called.
TEST_F(CNotificationCenterTest, ANestedPostCompletesBeforeTheOuterGoesOn)
{
    RunLua("function NestOuter(n) TestNote('outer'); NotificationCenter:PostNotification('Nest.Inner', nil) end\n"
           "function NestInner(n) TestNote('inner') end\n"
           "function NestLater(n) TestNote('later') end\n"
           "NotificationCenter:AddObserver('NestOuter', 'Nest.Outer', nil)\n"
           "NotificationCenter:AddObserver('NestInner', 'Nest.Inner', nil)\n"
           "NotificationCenter:AddObserver('NestLater', 'Nest.Outer', nil)\n"
           "NotificationCenter:PostNotification('Nest.Outer', nil)\n"
           "NotificationCenter:RemoveObserver('NestOuter', 'Nest.Outer', nil)\n"
           "NotificationCenter:RemoveObserver('NestInner', 'Nest.Inner', nil)\n"
           "NotificationCenter:RemoveObserver('NestLater', 'Nest.Outer', nil)\n");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"outer", "inner", "later"}));
}

// Late is added while 'Growing' is being posted and is still called by that same post. The second
// post comes after both removals and adds nothing, so the journal is "first", "late".
TEST_F(CNotificationCenterTest, AnObserverAddedDuringAPostIsReachedByIt)
{
    RunLua("function AddLate(n) TestNote('first'); NotificationCenter:AddObserver('Late', 'Growing', nil) end\n"
           "function Late(n) TestNote('late') end\n"
           "NotificationCenter:AddObserver('AddLate', 'Growing', nil)\n"
           "NotificationCenter:PostNotification('Growing', nil)\n"
           "NotificationCenter:RemoveObserver('AddLate', 'Growing', nil)\n"
           "NotificationCenter:RemoveObserver('Late', 'Growing', nil)\n"
           "NotificationCenter:PostNotification('Growing', nil)\n");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"first", "late"}));
}

// RemoveObserver(target) takes out only the C++ action bound to target. RemoveObserver(nil)
// removes no script observer, so the first post still reaches StaysRegistered, and the post after
// its removal reaches nothing.
TEST_F(CNotificationCenterTest, RemovingByTargetLeavesScriptObserversInPlace)
{
    CPointer<CTestSender> target(new CTestSender("target"));
    Bellwright::CScriptManager::Instance()->SetGlobal("target", target.Get());
    center->AddObserver(new CBoundAction(target.Get(), "bound"), "Removal", nullptr);
    RunLua("function StaysRegistered(n) TestNote('script') end\n"
           "NotificationCenter:AddObserver('StaysRegistered', 'Removal', nil)\n"
           "NotificationCenter:RemoveObserver(target)\n"
           "NotificationCenter:RemoveObserver(nil)\n"
           "NotificationCenter:PostNotification('Removal', nil)\n"
           "NotificationCenter:RemoveObserver('StaysRegistered', 'Removal', nil)\n"
           "NotificationCenter:PostNotification('Removal', nil)\n");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"script"}));
}

// The remover runs first and removes the target's action mid-post, so that action is never called.
// The second post again runs only the remover, and after RemoveObserver(self) the third post runs
// nothing.
TEST_F(CNotificationCenterTest, AnObserverRemovedDuringAPostIsNotCalledAgain)
{
    CPointer<CTestSender> target(new CTestSender("target"));
    CPointer<CTestSender> self(new CTestSender("self"));
    auto* remover = new CBoundAction(self.Get(), "remover");
    // The lambda captures target and center by reference; both outlive every post in this test.
    remover->onInvoke = [&] { center->RemoveObserver(target.Get()); };
    center->AddObserver(remover, "Shrinking", nullptr);
    center->AddObserver(new CBoundAction(target.Get(), "removed"), "Shrinking", nullptr);
    center->PostNotification("Shrinking", nullptr);
    center->PostNotification("Shrinking", nullptr);
    center->RemoveObserver(self.Get());
    center->PostNotification("Shrinking", nullptr);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"remover", "remover"}));
}

// The script keeps the notification in the global kept past its post. kept:GetName() still gives
// "Kept", but GetObject() gives nil once the post has ended, and the sender's count is back to 1.
TEST_F(CNotificationCenterTest, ANotificationAScriptKeepsStaysValidButLetsGoOfItsSender)
{
    CPointer<CTestSender> sender(new CTestSender("sender"));
    Bellwright::CScriptManager::Instance()->SetGlobal("sender", sender.Get());
    RunLua("function Keep(n) kept = n; TestNote('from ' .. n:GetObject():GetName()) end\n"
           "NotificationCenter:AddObserver('Keep', 'Kept', nil)\n"
           "NotificationCenter:PostNotification('Kept', sender)\n"
           "NotificationCenter:RemoveObserver('Keep', 'Kept', nil)\n"
           "collectgarbage('collect')\n");
    EXPECT_EQ(sender->GetRefCount(), 1) << "the sender's owner may delete it once the post is over";
    RunLua("TestNote(kept:GetName() .. ' ' .. tostring(kept:GetObject()))");
    // Drops the last script reference and collects, so the kept notification does not outlive the
    // test.
    RunLua("kept = nil; collectgarbage('collect')");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"from sender", "Kept nil"}));
}

// A nil function name and a call with wrong argument types must only raise script errors. An
// observer that raises an error does not stop the later observer of the same post.
TEST_F(CNotificationCenterTest, BadScriptArgumentsAreScriptErrorsOnly)
{
    RunLua("NotificationCenter:AddObserver(nil, 'Bad', nil)");
    RunLua("NotificationCenter:PostNotification(12, {}, 'extra')");
    RunLua("function Broken(n) error('observer failed') end\n"
           "function AfterBroken(n) TestNote('after broken') end\n"
           "NotificationCenter:AddObserver('Broken', 'Errors', nil)\n"
           "NotificationCenter:AddObserver('AfterBroken', 'Errors', nil)\n"
           "NotificationCenter:PostNotification('Errors', nil)\n"
           "NotificationCenter:RemoveObserver('Broken', 'Errors', nil)\n"
           "NotificationCenter:RemoveObserver('AfterBroken', 'Errors', nil)\n");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"after broken"}));
}

} // namespace
