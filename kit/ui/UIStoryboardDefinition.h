#pragma once
// How the application declares a storyboard in C++: a named set of scenes, each made by a
// controller class and a view builder that lays out the view, connects the outlets and wires the
// actions; segues per scene; an optional initial scene. Declared once at start-up:
//
//   const UIStoryboardRegistration orderStoryboard("Order", [](UIStoryboardDefinition& storyboard) {
//       storyboard.scene<QvOrderListViewController>("OrderEntry", buildOrderList)
//           .segue("DeliveryOrder", "DeliveryOrderViewController");
//       storyboard.scene<DeliveryOrderViewController>("DeliveryOrderViewController", buildDeliveryOrder);
//   });

#include "ui/UIStoryboardScene.h"
#include "ui/UIViewController.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

class UIView;

class UIStoryboardDefinition {
public:
    explicit UIStoryboardDefinition(std::string name)
        : m_name(std::move(name))
    {
    }

    // A scene whose controller is a T made by UIViewController::make<T>(); the builder, if any,
    // runs when the controller loads its view, with the controller and its new root view.
    template<typename T>
    UIStoryboardScene& scene(const std::string& identifier,
        std::type_identity_t<std::function<void(T&, const std::shared_ptr<UIView>&)>> buildView = nullptr)
    {
        static_assert(std::is_base_of_v<UIViewController, T>, "a scene's controller is a UIViewController");
        return addScene(identifier, [buildView] {
            std::shared_ptr<T> controller = UIViewController::make<T>();
            if (buildView) {
                controller->setViewBuilder([buildView](UIViewController& loading, const std::shared_ptr<UIView>& root) {
                    buildView(static_cast<T&>(loading), root);
                });
            }
            return std::static_pointer_cast<UIViewController>(controller);
        });
    }
    UIStoryboardScene& addScene(const std::string& identifier, UIStoryboardScene::Factory factory);
    // The scene instantiateInitialViewController makes.
    void setInitialScene(const std::string& identifier) { m_initialScene = identifier; }

    const std::string& name() const { return m_name; }
    const UIStoryboardScene* sceneWithIdentifier(const std::string& identifier) const;
    const std::optional<std::string>& initialScene() const { return m_initialScene; }

private:
    std::string m_name;
    std::map<std::string, UIStoryboardScene> m_scenes;
    std::optional<std::string> m_initialScene;
};

// Declares a storyboard at start-up (a namespace-scope object in the application's resources).
struct UIStoryboardRegistration {
    UIStoryboardRegistration(const std::string& name, const std::function<void(UIStoryboardDefinition&)>& define);
};
