#pragma once
// The reuse and dequeue core that the table and collection views share. Per kind of view (cells,
// or one kind of supplementary view) and reuse identifier it keeps how a new view is made (a
// registered class or a storyboard prototype) and the views that went off screen, waiting to be
// used again.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class UIView;

class UIReuseQueue {
public:
    using Factory = std::function<std::shared_ptr<UIView>()>;
    // The kind of the cells; supplementary views go by their element kind.
    static inline const std::string cellKind {};

    // A later registration for the same kind and identifier replaces the earlier one.
    void registerFactory(const std::string& kind, const std::string& identifier, Factory factory);
    bool isRegistered(const std::string& kind, const std::string& identifier) const;

    struct Dequeued {
        std::shared_ptr<UIView> view; // nullptr: nothing waits and nothing is registered
        bool reused { false };
    };
    // A waiting view, else a new one from the registration.
    Dequeued dequeue(const std::string& kind, const std::string& identifier);
    // A view going off screen; a view without an identifier is dropped.
    void enqueue(const std::string& kind, const std::string& identifier, std::shared_ptr<UIView> view);

private:
    using Key = std::pair<std::string, std::string>;
    std::map<Key, Factory> m_factories;
    std::map<Key, std::vector<std::shared_ptr<UIView>>> m_waiting;
};
