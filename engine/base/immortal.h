#pragma once
// Immortal<T>: a process-wide object that is built on first use and never destroyed. For
// state that other objects' destructors (or worker threads) may still reach while static
// destructors run at exit, in whatever order the program created them.

#include <new>
#include <utility>

namespace eng {

template <class T>
class Immortal {
public:
    template <class... Args>
    explicit Immortal(Args&&... args) {
        ::new (static_cast<void*>(m_storage)) T(std::forward<Args>(args)...);
    }
    Immortal(const Immortal&) = delete;
    Immortal& operator=(const Immortal&) = delete;

    T& get() { return *std::launder(reinterpret_cast<T*>(m_storage)); }

private:
    alignas(T) unsigned char m_storage[sizeof(T)];
};

}  // namespace eng
