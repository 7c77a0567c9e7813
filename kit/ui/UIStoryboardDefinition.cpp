/*
 * Stores a definition's scenes by identifier. It also builds and registers a whole definition when
 * a UIStoryboardRegistration is constructed.
 */
#include "ui/UIStoryboardDefinition.h"

#include "ui/UIStoryboard.h"

UIStoryboardScene& UIStoryboardDefinition::addScene(const std::string& identifier, UIStoryboardScene::Factory factory)
{
    // insert_or_assign means a second scene with the same identifier replaces the first, and the
    // duplicate is reported.
    auto [it, added] = m_scenes.insert_or_assign(identifier, UIStoryboardScene(identifier, std::move(factory)));
    if (!added)
        reportProgrammingError("storyboard " + m_name + " declares the scene '" + identifier + "' twice");
    return it->second;
}

const UIStoryboardScene* UIStoryboardDefinition::sceneWithIdentifier(const std::string& identifier) const
{
    auto it = m_scenes.find(identifier);
    return it == m_scenes.end() ? nullptr : &it->second;
}

UIStoryboardRegistration::UIStoryboardRegistration(const std::string& name, const std::function<void(UIStoryboardDefinition&)>& define)
{
    auto definition = std::make_shared<UIStoryboardDefinition>(name);
    // define runs to the end before registration, so the registry never holds a half-declared
    // storyboard.
    define(*definition);
    UIStoryboard::registerStoryboard(std::move(definition));
}
