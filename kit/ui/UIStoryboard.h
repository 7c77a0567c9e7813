#pragma once
// A storyboard: the screens of one part of the application, looked up by name among those the
// application declared (UIStoryboardDefinition), each scene by its identifier.

#include "foundation/NSObject.h"

#include <map>
#include <memory>
#include <string>

class NSBundle;
class UIStoryboardDefinition;
class UIStoryboardSegue;
class UIViewController;

class UIStoryboard : public NSObject {
public:
    // All storyboards are among the main bundle's resources; the bundle is not consulted.
    // An unknown name is a programming error; the result is then absent.
    static std::shared_ptr<UIStoryboard> storyboardWithName(const std::string& name, const NSBundle* bundle = nullptr);
    std::string className() const override { return "UIStoryboard"; }

    // A new controller of the scene. An unknown identifier is a programming error; the result is
    // then absent.
    std::shared_ptr<UIViewController> instantiateViewControllerWithIdentifier(const std::string& identifier);
    std::shared_ptr<UIViewController> instantiateInitialViewController();

    const std::string& name() const;

    // Declared storyboards (UIStoryboardRegistration calls it); a second one of a name replaces
    // the first.
    static void registerStoryboard(std::shared_ptr<const UIStoryboardDefinition> definition);
    // The declared storyboard of that name, or nullptr; and its removal. For tests that put a
    // storyboard of their own in place and the previous one back.
    static std::shared_ptr<const UIStoryboardDefinition> registeredDefinition(const std::string& name);
    static void unregisterStoryboard(const std::string& name);
    // Every declaration by name, to be put back as a whole (between tests).
    using Registrations = std::map<std::string, std::shared_ptr<const UIStoryboardDefinition>>;
    static Registrations registrations();
    static void setRegistrations(Registrations registrations);

    // The segue `identifier` from a controller of scene `sceneIdentifier`, with a new destination;
    // absent (and reported) when the scene declares no such segue.
    std::shared_ptr<UIStoryboardSegue> segueFrom(const std::string& sceneIdentifier, const std::string& identifier,
        const std::shared_ptr<UIViewController>& source);

protected:
    explicit UIStoryboard(std::shared_ptr<const UIStoryboardDefinition> definition)
        : m_definition(std::move(definition))
    {
    }

private:
    std::shared_ptr<const UIStoryboardDefinition> m_definition;
};
