#pragma once
// What a view controller shows in the navigation bar while it is on top of a navigation stack.

#include "foundation/NSObject.h"

#include <memory>
#include <optional>
#include <string>

class UIView;

class UINavigationItem : public NSObject {
public:
    static std::shared_ptr<UINavigationItem> make() { return std::shared_ptr<UINavigationItem>(new UINavigationItem); }
    std::string className() const override { return "UINavigationItem"; }

    const std::optional<std::string>& title() const { return m_title; }
    void setTitle(std::optional<std::string> title) { m_title = std::move(title); }

    // A view shown in place of the title.
    std::shared_ptr<UIView> titleView() const { return m_titleView; }
    void setTitleView(std::shared_ptr<UIView> view) { m_titleView = std::move(view); }

    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides, bool animated = false);

protected:
    UINavigationItem() = default;

private:
    std::optional<std::string> m_title;
    std::shared_ptr<UIView> m_titleView;
    bool m_hidesBackButton { false };
};
