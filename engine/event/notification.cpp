/*
 * Keeps observers in one vector in the order they were added and calls the matching ones directly
 * from the post. Removal marks entries first and erases them only while no post is running, so the
 * indices of a running loop stay valid.
 */
#include "engine/event/notification.h"

#include <algorithm>

namespace eng {

void NotificationCenter::addObserver(const void* owner, const std::string& name,
                                     std::function<void()> fn) {
    // Duplicates are not merged: adding the same owner and name twice gives two calls per post.
    m_observers.push_back({owner, name, std::move(fn), false});
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    for (auto& o : m_observers)
        if (o.owner == owner && o.name == name) o.removed = true;
    if (!m_posting)
        m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                         [](auto& o) { return o.removed; }),
                          m_observers.end());
}

void NotificationCenter::removeAllObservers(const void* owner) {
    bool any = false;
    for (auto& o : m_observers)
        if (o.owner == owner) any = o.removed = true;
    if (any && !m_posting)
        m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                         [](auto& o) { return o.removed; }),
                          m_observers.end());
}

void NotificationCenter::postNotification(const std::string& name) {
    // A depth count, not a flag, because a callback may post again; only the outermost post erases
    // marked entries.
    ++m_posting;
    const size_t n = m_observers.size();
    for (size_t i = 0; i < n; ++i) {
        if (m_observers[i].removed || m_observers[i].name != name) continue;
        // Copying also keeps the function alive if the vector moves its elements to new storage.
        auto fn = m_observers[i].fn;  // the vector may grow during the call
        fn();
    }
    if (--m_posting == 0)
        m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                         [](auto& o) { return o.removed; }),
                          m_observers.end());
}

// Entries marked during a post are still stored, so the vector's size would count too many.
size_t NotificationCenter::observerCount() const {
    return size_t(
        std::count_if(m_observers.begin(), m_observers.end(), [](auto& o) { return !o.removed; }));
}

}  // namespace eng
