/*
 * Tests CRenderContext as a scoped singleton with a frame counter and a stack of render states. A
 * live context is both the instance and the current context, and AdvanceFrame only counts upwards.
 * States are pushed and popped in stack order, and the context deletes the states still pushed
 * when it is destroyed.
 */
#include "framework/bellwright/CRenderContext.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace
{

using Bellwright::CRenderContext;
using Bellwright::Rect;

// Both accessors must return null before and after the scope, so no other context may be alive
// when this test runs.
TEST(CRenderContextTest, TheContextIsTheInstanceWhileItLives)
{
    EXPECT_EQ(CRenderContext::GetInstance(), nullptr);
    {
        CRenderContext context;
        EXPECT_EQ(CRenderContext::GetInstance(), &context);
        EXPECT_EQ(CRenderContext::GetCurrent(), &context);
    }
    EXPECT_EQ(CRenderContext::GetInstance(), nullptr);
    EXPECT_EQ(CRenderContext::GetCurrent(), nullptr);
}

// The frame starts at 0 and each AdvanceFrame adds one, so 1001 passes end at 1001. A cache
// stamped with frame 1 never matches a later frame.
TEST(CRenderContextTest, FrameNumbersNeverComeBack)
{
    CRenderContext context;
    EXPECT_EQ(context.GetFrame(), 0u);
    std::uint64_t computedIn = 0; // a transform cache computed in the first frame
    for (int pass = 0; pass < 1001; ++pass)
    {
        context.AdvanceFrame();
        if (pass == 0)
            computedIn = context.GetFrame();
        else
            EXPECT_NE(context.GetFrame(), computedIn) << "frame " << pass + 1 << " would reuse a stale transform";
    }
    EXPECT_EQ(computedIn, 1u);
    EXPECT_EQ(context.GetFrame(), 1001u);
}

TEST(CRenderContextTest, StatesStackWithTheirRectangles)
{
    CRenderContext context;
    context.PushState();
    // A newly pushed state starts with Rect::Zero.
    EXPECT_EQ(context.GetState()->GetRect(), Rect::Zero);
    context.SetStateRect(Rect(1, 2, 3, 4));
    CRenderContext::CRenderState* outer = context.GetState();
    context.PushState();
    context.GetState()->Set(5, 6, 7, 8);
    EXPECT_EQ(context.GetState()->GetRect(), Rect(5, 6, 7, 8));
    context.PopState();
    // Popping the inner state leaves the outer state's pointer and rectangle unchanged.
    EXPECT_EQ(context.GetState(), outer);
    EXPECT_EQ(outer->GetRect(), Rect(1, 2, 3, 4));
    // The context deletes the state still pushed.
}

// Popping or setting a rectangle on an empty stack does nothing, and an extra pop after a balanced
// push and pop leaves the stack empty.
TEST(CRenderContextTest, AnEmptyStackIsLeftAlone)
{
    CRenderContext context;
    context.PopState();
    context.SetStateRect(Rect(1, 2, 3, 4));
    EXPECT_EQ(context.GetState(), nullptr);
    context.PushState();
    context.PopState();
    context.PopState();
    EXPECT_EQ(context.GetState(), nullptr);
}

} // namespace
