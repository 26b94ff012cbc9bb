#pragma once

#include "framework/services/Geometry.h"

#include <cstdint>
#include <deque>
#include <memory>

namespace Bellwright
{

//! The framework's frame number and a stack of render states. Transform caches store the frame number they were
//! computed in and recompute once it has moved on. The application creates the one context at start-up,
//! advances the frame at the start of every drawing pass and deletes the context at the end.
class CRenderContext
{
public:
    //! One level of the render-state stack.
    class CRenderState
    {
    public:
        virtual ~CRenderState() = default;
        void Set(float x, float y, float width, float height) { m_rect = Rect(x, y, width, height); }
        const Rect& GetRect() const { return m_rect; }
        void SetRect(const Rect& rect) { m_rect = rect; }

    private:
        Rect m_rect; //!< Rect::Zero when pushed
    };

    //! Becomes the instance; there is one at a time.
    CRenderContext();
    CRenderContext(const CRenderContext&) = delete;
    CRenderContext& operator=(const CRenderContext&) = delete;
    //! Clears the instance and deletes the remaining states.
    virtual ~CRenderContext();

    //! The instance; null before the application's start-up and after its end.
    static CRenderContext* GetInstance();
    //! The context transform caches read: the instance.
    static CRenderContext* GetCurrent();

    //! Starts the next frame. Frame numbers count up from 1 and never repeat, so a stored number never matches
    //! a later frame by accident.
    void AdvanceFrame() { ++m_frame; }
    //! 0 before the first drawing pass.
    std::uint64_t GetFrame() const { return m_frame; }

    //! Pushes a state with Rect::Zero.
    void PushState();
    //! Removes the top state; nothing on an empty stack.
    void PopState();
    //! The top state; null on an empty stack.
    CRenderState* GetState() const;
    //! Copies rect into the top state; nothing on an empty stack.
    void SetStateRect(const Rect& rect);

private:
    std::uint64_t m_frame = 0;
    std::deque<std::unique_ptr<CRenderState>> m_states; //!< the back is the top
};

} // namespace Bellwright
