#pragma once
// Notification centre: observers keyed by (owner, name), posted by name with no payload,
// delivered synchronously on the posting (game) thread. Observers owned by a node are
// dropped when the node is destroyed; other owners remove themselves.

#include <functional>
#include <string>
#include <vector>

namespace eng {

class NotificationCenter {
public:
    // Adds an observer of `name` owned by `owner` (a node or any object).
    void addObserver(const void* owner, const std::string& name, std::function<void()> fn);
    // Removes the owner's observers of one name.
    void removeObserver(const void* owner, const std::string& name);
    // Removes every observer of the owner.
    void removeAllObservers(const void* owner);
    // Calls every live observer of `name` in the order they were added. Observers added
    // during a post are not called by it; observers removed during it are skipped.
    void postNotification(const std::string& name);
    // Number of observers (tests).
    size_t observerCount() const;

private:
    struct Observer {
        const void* owner;
        std::string name;
        std::function<void()> fn;
        bool removed = false;
    };
    std::vector<Observer> m_observers;
    int m_posting = 0;
};

}  // namespace eng
