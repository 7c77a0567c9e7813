/*
 * Keeps a registry of declared storyboard definitions by name, shared by the whole process. Each
 * storyboardWithName call wraps the definition in a new UIStoryboard. Controllers it makes are
 * stamped with this storyboard and their scene identifier. segueFrom later uses that identifier to
 * find the scene's segue and instantiate its destination. An unknown name, scene or segue is
 * reported as a programming error and yields nullptr.
 */
#include "ui/UIStoryboard.h"

#include "ui/UIStoryboardDefinition.h"
#include "ui/UIStoryboardSegue.h"
#include "ui/UIViewController.h"

#include <map>

namespace {
std::map<std::string, std::shared_ptr<const UIStoryboardDefinition>>& registry()
{
    // The map is built on first use, so registrations made by namespace-scope objects at start-up
    // find it ready whatever order their files are initialised in.
    static std::map<std::string, std::shared_ptr<const UIStoryboardDefinition>> storyboards;
    return storyboards;
}
}

void UIStoryboard::registerStoryboard(std::shared_ptr<const UIStoryboardDefinition> definition)
{
    if (definition)
        registry()[definition->name()] = std::move(definition);
}

std::shared_ptr<const UIStoryboardDefinition> UIStoryboard::registeredDefinition(const std::string& name)
{
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

void UIStoryboard::unregisterStoryboard(const std::string& name)
{
    registry().erase(name);
}
// Returns a copy of the map. setRegistrations replaces the whole map, so anything registered since
// the copy was taken is dropped.
UIStoryboard::Registrations UIStoryboard::registrations() { return registry(); }

void UIStoryboard::setRegistrations(Registrations registrations) { registry() = std::move(registrations); }

std::shared_ptr<UIStoryboard> UIStoryboard::storyboardWithName(const std::string& name, const NSBundle*)
{
    auto it = registry().find(name);
    if (it == registry().end()) {
        reportProgrammingError("Could not find a storyboard named '" + name + "' in the main bundle");
        return nullptr;
    }
    // Every call makes a new storyboard object, and all of them share the same const definition.
    return std::shared_ptr<UIStoryboard>(new UIStoryboard(it->second));
}

const std::string& UIStoryboard::name() const { return m_definition->name(); }

std::shared_ptr<UIViewController> UIStoryboard::instantiateViewControllerWithIdentifier(const std::string& identifier)
{
    auto scene = m_definition->sceneWithIdentifier(identifier);
    if (!scene) {
        reportProgrammingError("Storyboard " + name() + " doesn't contain a view controller with identifier '" + identifier + "'");
        return nullptr;
    }
    auto controller = scene->instantiate();
    if (controller) {
        // The controller records its storyboard and scene so that a segue from it can find the
        // scene's declarations.
        controller->m_storyboard = self<UIStoryboard>();
        controller->m_sceneIdentifier = identifier;
    }
    return controller;
}

std::shared_ptr<UIViewController> UIStoryboard::instantiateInitialViewController()
{
    // With no initial scene declared, the result is nullptr and nothing is reported.
    if (!m_definition->initialScene())
        return nullptr;
    return instantiateViewControllerWithIdentifier(*m_definition->initialScene());
}

std::shared_ptr<UIStoryboardSegue> UIStoryboard::segueFrom(const std::string& sceneIdentifier, const std::string& identifier,
    const std::shared_ptr<UIViewController>& source)
{
    auto scene = m_definition->sceneWithIdentifier(sceneIdentifier);
    // A missing scene and a missing segue are reported alike, under the source controller's class
    // name.
    auto segue = scene ? scene->segueWithIdentifier(identifier) : nullptr;
    if (!segue) {
        reportProgrammingError("Receiver (" + source->className() + ") has no segue with identifier '" + identifier + "'");
        return nullptr;
    }
    auto destination = instantiateViewControllerWithIdentifier(segue->destination);
    // A destination scene that is missing was already reported by
    // instantiateViewControllerWithIdentifier.
    if (!destination)
        return nullptr;
    return UIStoryboardSegue::make(identifier, source, std::move(destination), segue->kind);
}
