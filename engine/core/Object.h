// Base of everything the engine owns and hands out weakly: objects have ids that are never reused.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

namespace detail {
// The current generation of each object slot (odd = in use), read inline by every liveness test.
// Only Object's constructor and destructor write it; it is never freed, since objects held by
// other statics may go after everything else at exit.
struct LiveTable {
    uint32_t* generation = nullptr;
    size_t size = 0;
    size_t capacity = 0;
};
inline constinit LiveTable g_liveTable{};
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the life of the process; 0 is never an id.
    uint64_t GetInstanceID() const { return m_id; }

    // True while the object with this id has not been deleted.
    static bool IsAlive(uint64_t id);
    static size_t LiveCount();

private:
    uint64_t m_id;
};

inline bool Object::IsAlive(uint64_t id) {
    const uint64_t low = id & 0xffffffffu;
    const detail::LiveTable& t = detail::g_liveTable;
    return low != 0 && low - 1 < t.size && t.generation[low - 1] == static_cast<uint32_t>(id >> 32);
}

// Thrown when a destroyed or empty reference is dereferenced.
class MissingReferenceError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A weak handle to an object owned by someone else. It reads as absent once its object is gone
// and never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : m_ptr(p), m_id(p ? static_cast<const Object*>(p)->GetInstanceID() : 0) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const { return (m_ptr && Object::IsAlive(m_id)) ? m_ptr : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    uint64_t id() const { return m_id; }
    void reset() { m_ptr = nullptr; m_id = 0; }

    // Same target, whether or not it is still alive.
    bool operator==(const Ref& o) const { return m_id == o.m_id; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

    template <class U>
    Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(get())); }

private:
    T* Checked() const {
        T* p = get();
        if (!p) throw MissingReferenceError("reference to a missing or destroyed object");
        return p;
    }
    T* m_ptr = nullptr;
    uint64_t m_id = 0;
};

}  // namespace engine
