#include "ui/UIStoryboardScene.h"

#include "ui/UIViewController.h"

UIStoryboardScene& UIStoryboardScene::segue(const std::string& identifier, const std::string& destination, UIStoryboardSegueKind kind)
{
    m_segues[identifier] = Segue { destination, kind };
    return *this;
}

std::shared_ptr<UIViewController> UIStoryboardScene::instantiate() const
{
    return m_factory ? m_factory() : nullptr;
}

const UIStoryboardScene::Segue* UIStoryboardScene::segueWithIdentifier(const std::string& identifier) const
{
    auto it = m_segues.find(identifier);
    return it == m_segues.end() ? nullptr : &it->second;
}
