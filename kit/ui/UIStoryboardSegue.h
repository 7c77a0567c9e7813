#pragma once
// One performance of a storyboard segue: its identifier, the controller it starts from and the
// new controller it shows, by a push onto the source's navigation controller or modally.

#include "foundation/NSObject.h"

#include <memory>
#include <string>

class UIViewController;

enum class UIStoryboardSegueKind { Push, Modal };

class UIStoryboardSegue : public NSObject {
public:
    static std::shared_ptr<UIStoryboardSegue> make(std::string identifier, std::shared_ptr<UIViewController> source,
        std::shared_ptr<UIViewController> destination, UIStoryboardSegueKind kind)
    {
        return std::shared_ptr<UIStoryboardSegue>(new UIStoryboardSegue(std::move(identifier), std::move(source), std::move(destination), kind));
    }
    std::string className() const override { return "UIStoryboardSegue"; }

    const std::string& identifier() const { return m_identifier; }
    std::shared_ptr<UIViewController> sourceViewController() const { return m_source; }
    std::shared_ptr<UIViewController> destinationViewController() const { return m_destination; }
    UIStoryboardSegueKind kind() const { return m_kind; }

    // Shows the destination, animated.
    virtual void perform();

protected:
    UIStoryboardSegue(std::string identifier, std::shared_ptr<UIViewController> source,
        std::shared_ptr<UIViewController> destination, UIStoryboardSegueKind kind)
        : m_identifier(std::move(identifier))
        , m_source(std::move(source))
        , m_destination(std::move(destination))
        , m_kind(kind)
    {
    }

private:
    std::string m_identifier;
    std::shared_ptr<UIViewController> m_source;
    std::shared_ptr<UIViewController> m_destination;
    UIStoryboardSegueKind m_kind;
};
