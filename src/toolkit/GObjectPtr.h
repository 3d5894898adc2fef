// An owned reference to a GObject that lives longer than one scope: a member, an element of a
// list, a capture of posted work. A reference held for one scope is g_autoptr's.
#pragma once

#include <glib-object.h>

#include <utility>

namespace wayfend {

template <typename T>
class GObjectPtr {
public:
    GObjectPtr() = default;

    // Takes over the reference the caller holds (what a *_new function hands back).
    static GObjectPtr Adopt(T* object)
    {
        GObjectPtr owner;
        owner.m_object = object;
        return owner;
    }

    // Takes a reference of its own to an object that someone else holds.
    static GObjectPtr Share(T* object) { return Adopt(object ? static_cast<T*>(g_object_ref(object)) : nullptr); }

    GObjectPtr(const GObjectPtr& other) : m_object(other.m_object)
    {
        if (m_object)
            g_object_ref(m_object);
    }
    GObjectPtr(GObjectPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    GObjectPtr& operator=(GObjectPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~GObjectPtr() { reset(); }

    T* get() const { return m_object; }
    // Passed to the C API as the object itself, as a g_autoptr variable is.
    operator T*() const { return m_object; }

    void reset()
    {
        if (T* object = std::exchange(m_object, nullptr))
            g_object_unref(object);
    }

private:
    T* m_object = nullptr;
};

}  // namespace wayfend
