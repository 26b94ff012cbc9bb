/*
 * Tests the reference counting of CPointer and CRefCounter. CCounted increments a caller-owned
 * counter in its destructor, so each test sees exactly when an object is deleted.
 */
#include "framework/bellwright/CPointer.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using Bellwright::CPointer;
using Bellwright::CRefCounter;

//! Counts its deletions so tests can see when a pointer frees it.
class CCounted : public CRefCounter
{
public:
    explicit CCounted(int& deletions) : m_deletions(deletions) {}
    ~CCounted() override { ++m_deletions; }

private:
    // This is a reference to a local in the test, so the object must be deleted before that local
    // goes out of scope.
    int& m_deletions;
};

TEST(CPointerTest, LastOfTwoPointersDeletesTheObject)
{
    int deletions = 0;
    auto* object = new CCounted(deletions);
    auto first = std::make_unique<CPointer<CCounted>>(object);
    // Copy-constructing from *first adds a reference, which makes the count 2. Resetting first
    // brings it back to 1, and resetting second deletes the object.
    auto second = std::make_unique<CPointer<CCounted>>(*first);
    EXPECT_EQ(object->GetRefCount(), 2);

    first.reset();
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(object->GetRefCount(), 1);
    second.reset();
    EXPECT_EQ(deletions, 1);
}

// The object lives on the stack. A raw AddRef and Release that bring the count from 1 back to 0
// must not delete it.
TEST(CPointerTest, AddRefAndReleaseWithoutPointerLeaveTheObjectAlive)
{
    int deletions = 0;
    CCounted object(deletions);
    object.AddRef();
    object.Release();
    EXPECT_EQ(object.GetRefCount(), 0);
    EXPECT_EQ(deletions, 0);
}

TEST(CPointerTest, AssigningTheHeldObjectKeepsIt)
{
    int deletions = 0;
    CPointer<CCounted> pointer(new CCounted(deletions));
    // Assigning the raw pointer the holder already holds must keep the count at 1 and must not
    // free the object between the release and the add.
    pointer = pointer.Get();
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(pointer->GetRefCount(), 1);

    CPointer<CCounted>& alias = pointer;
    pointer = alias;
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(pointer->GetRefCount(), 1);
}

TEST(CPointerTest, CopyAssignmentBetweenHoldersOfOneObjectKeepsIt)
{
    int deletions = 0;
    CPointer<CCounted> first(new CCounted(deletions));
    CPointer<CCounted> second(first);
    second = first;
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(first->GetRefCount(), 2);
}

TEST(CPointerTest, AssignmentReleasesThePreviousObject)
{
    int deletions = 0;
    CPointer<CCounted> pointer(new CCounted(deletions));
    // Assigning a new object releases the old one, making deletions 1. Assigning nullptr releases
    // the second, making deletions 2 and leaving the pointer false.
    pointer = new CCounted(deletions);
    EXPECT_EQ(deletions, 1);
    pointer = nullptr;
    EXPECT_EQ(deletions, 2);
    EXPECT_FALSE(pointer);
}

} // namespace
