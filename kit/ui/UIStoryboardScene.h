#pragma once
// One scene of a storyboard: its identifier, how its controller is made (with its view builder),
// and the segues that start from it.

#include "ui/UIStoryboardSegue.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class UIViewController;

class UIStoryboardScene {
public:
    using Factory = std::function<std::shared_ptr<UIViewController>()>;
    struct Segue {
        std::string destination;
        UIStoryboardSegueKind kind { UIStoryboardSegueKind::Push };
    };

    UIStoryboardScene(std::string identifier, Factory factory)
        : m_identifier(std::move(identifier))
        , m_factory(std::move(factory))
    {
    }

    // Declares a segue from this scene to the scene `destination` of the same storyboard.
    UIStoryboardScene& segue(const std::string& identifier, const std::string& destination,
        UIStoryboardSegueKind kind = UIStoryboardSegueKind::Push);

    const std::string& identifier() const { return m_identifier; }
    std::shared_ptr<UIViewController> instantiate() const;
    const Segue* segueWithIdentifier(const std::string& identifier) const;

private:
    std::string m_identifier;
    Factory m_factory;
    std::map<std::string, Segue> m_segues;
};
