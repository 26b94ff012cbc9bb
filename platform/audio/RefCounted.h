#pragma once

#include <atomic>
#include <utility>

// Audio objects (devices, sample sources, output streams) are shared through intrusive reference counts, so a
// stream keeps its device and its source alive for as long as anyone holds the stream.

namespace platform
{
namespace audio
{

//! Intrusive reference count. A new object starts at 0; the unref that brings the count back to 0 deletes it.
class RefCounted
{
public:
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    void ref() { m_count.fetch_add(1, std::memory_order_relaxed); }
    void unref()
    {
        if (m_count.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    int refCount() const { return m_count.load(std::memory_order_relaxed); }

protected:
    RefCounted() = default;
    virtual ~RefCounted() = default;

private:
    std::atomic<int> m_count{0};
};

//! Counted handle: takes a reference to the object it is given (also to a brand-new one) and gives it back
//! when it lets go. Null by default.
template <class T> class Ref
{
public:
    Ref() = default;
    Ref(T* object) : m_object(object) { Acquire(); }
    Ref(const Ref& other) : m_object(other.m_object) { Acquire(); }
    Ref(Ref&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <class U> Ref(const Ref<U>& other) : m_object(other.get()) { Acquire(); }
    ~Ref() { Release(); }

    Ref& operator=(Ref other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    void reset() { Ref().swap(*this); }
    void swap(Ref& other) noexcept { std::swap(m_object, other.m_object); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.m_object == b.m_object; }
    friend bool operator!=(const Ref& a, const Ref& b) { return a.m_object != b.m_object; }

private:
    void Acquire()
    {
        if (m_object)
            m_object->ref();
    }
    void Release()
    {
        if (m_object)
            m_object->unref();
    }

    T* m_object = nullptr; //!< holds one reference
};

} // namespace audio
} // namespace platform
