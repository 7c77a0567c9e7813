/*
 * Keeps, for each pair of kind and reuse identifier, a factory and a stack of views waiting to be
 * used again. A caller enqueues views that go off screen, and dequeue hands back the last one
 * enqueued, calling the factory only when none waits.
 */
#include "ui/UIReuseQueue.h"

#include "ui/UIView.h"

void UIReuseQueue::registerFactory(const std::string& kind, const std::string& identifier, Factory factory)
{
    Key key { kind, identifier };
    // Views made by an earlier registration are not handed out for the new one.
    m_waiting.erase(key);
    if (factory)
        m_factories[key] = std::move(factory);
    else
        m_factories.erase(key);
}

bool UIReuseQueue::isRegistered(const std::string& kind, const std::string& identifier) const
{
    return m_factories.count(Key { kind, identifier }) != 0;
}

UIReuseQueue::Dequeued UIReuseQueue::dequeue(const std::string& kind, const std::string& identifier)
{
    Key key { kind, identifier };
    // Last in, first out, and reused is set to true. A view enqueued under a key that was never
    // registered still waits here and comes back out, because waiting views are checked before the
    // factories are.
    if (auto it = m_waiting.find(key); it != m_waiting.end() && !it->second.empty()) {
        auto view = std::move(it->second.back());
        it->second.pop_back();
        return { std::move(view), true };
    }
    auto factory = m_factories.find(key);
    if (factory == m_factories.end())
        return {};
    return { factory->second(), false };
}

void UIReuseQueue::enqueue(const std::string& kind, const std::string& identifier, std::shared_ptr<UIView> view)
{
    // A view enqueued with an empty identifier is never kept, so nothing can ever dequeue it.
    if (!view || identifier.empty())
        return;
    m_waiting[Key { kind, identifier }].push_back(std::move(view));
}
