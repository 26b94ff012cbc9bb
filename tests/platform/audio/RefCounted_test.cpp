/*
 * Checks the intrusive counting of RefCounted through Ref. The count lives in the object and is 0
 * after construction. Each Ref adds one to it, and the object deletes itself when the last
 * reference is dropped. Counted reports each run of its destructor through the int it was given.
 */
#include "platform/audio/RefCounted.h"

#include <gtest/gtest.h>

#include <utility>

using platform::audio::Ref;
using platform::audio::RefCounted;

namespace
{
class Counted : public RefCounted
{
public:
    explicit Counted(int* deletions) : m_deletions(deletions) {}
    ~Counted() override { ++*m_deletions; }

private:
    int* m_deletions;
};
} // namespace

TEST(RefCountedTest, HandlesShareOneObjectAndTheLastOneDeletesIt)
{
    int deletions = 0;
    auto* object = new Counted(&deletions);
    EXPECT_EQ(object->refCount(), 0);
    {
        Ref<Counted> first(object);
        EXPECT_EQ(object->refCount(), 1);
        Ref<Counted> copy = first;
        // A Ref to the base class shares the same count.
        Ref<RefCounted> base = first;
        EXPECT_EQ(object->refCount(), 3);
        Ref<Counted> moved = std::move(copy);
        EXPECT_FALSE(copy);
        // A move transfers the reference without changing the count and leaves the source empty.
        EXPECT_EQ(object->refCount(), 3);
        first.reset();
        base = Ref<RefCounted>();
        EXPECT_EQ(object->refCount(), 1);
        EXPECT_EQ(deletions, 0);
        EXPECT_TRUE(moved == Ref<Counted>(object));
    }
    EXPECT_EQ(deletions, 1);
}

TEST(RefCountedTest, ManualRefKeepsTheObjectPastItsLastHandle)
{
    int deletions = 0;
    auto* object = new Counted(&deletions);
    // ref() adds a reference that no handle owns, so releasing the temporary Ref leaves the count
    // at 1 until unref().
    object->ref();
    Ref<Counted>(object).reset();
    EXPECT_EQ(deletions, 0);
    object->unref();
    EXPECT_EQ(deletions, 1);
}
