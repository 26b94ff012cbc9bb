#include "framework/services/CValueHolderPointer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Bellwright::CValueHolder;

// Records the holders whose last handle went, and deletes them as the cache does.
class Owner
{
public:
    void Released(CValueHolder<int>* holder)
    {
        released.push_back(holder->GetValue());
        delete holder;
    }
    std::vector<int> released;
};

using Handle = Bellwright::CValueHolderPointer<int, Owner>;

TEST(CValueHolderPointerTest, TheLastHandleHandsTheHolderToItsOwner)
{
    Owner owner;
    auto* holder = new CValueHolder<int>(7);
    {
        Handle first(holder, &owner, &Owner::Released);
        Handle copy(first);
        Handle assigned;
        assigned = copy;
        assigned = assigned;
        EXPECT_EQ(holder->GetRefCount(), 3);
        EXPECT_EQ(assigned.GetValue(), 7);
    }
    EXPECT_EQ(owner.released, std::vector<int>{7});
}

TEST(CValueHolderPointerTest, AssignmentLetsGoOfTheOldHolderFirst)
{
    Owner owner;
    Handle handle(new CValueHolder<int>(1), &owner, &Owner::Released);
    handle = Handle(new CValueHolder<int>(2), &owner, &Owner::Released);
    EXPECT_EQ(owner.released, std::vector<int>{1});
    EXPECT_EQ(handle.GetValue(), 2);
    handle = Handle();
    EXPECT_EQ(owner.released, (std::vector<int>{1, 2}));
    EXPECT_FALSE(handle.IsValid());
}

TEST(CValueHolderPointerTest, EmptyHandlesAndHandlesWithoutOwner)
{
    const Handle empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_FALSE(Handle(nullptr, nullptr, nullptr));
    // Without an owner the last handle deletes the holder itself (the sanitizer sees a leak otherwise).
    Handle orphan(new CValueHolder<int>(3), nullptr, nullptr);
    EXPECT_TRUE(orphan.IsValid());
}

} // namespace
