#pragma once
// A button: a title, title colour and image per control state (a state without its own falls back
// to the normal one). A tap on an enabled button sends touch-up-inside.

#include "ui/UIControl.h"
#include "ui/UIImage.h"

#include <map>
#include <optional>

enum UIButtonType : long {
    UIButtonTypeCustom = 0,
    UIButtonTypeSystem = 1,
};

class UIButton : public UIControl {
public:
    static std::shared_ptr<UIButton> buttonWithType(UIButtonType type);

    std::string className() const override { return "UIButton"; }

    UIButtonType buttonType() const { return m_type; }

    std::optional<std::string> titleForState(UIControlState state) const;
    void setTitle(std::optional<std::string> title, UIControlState state);
    std::optional<UIColor> titleColorForState(UIControlState state) const;
    void setTitleColor(std::optional<UIColor> color, UIControlState state);
    std::shared_ptr<UIImage> imageForState(UIControlState state) const;
    void setImage(const std::shared_ptr<UIImage>& image, UIControlState state);

    // For the control's present state.
    std::optional<std::string> currentTitle() const { return titleForState(state()); }
    std::optional<UIColor> currentTitleColor() const { return titleColorForState(state()); }
    std::shared_ptr<UIImage> currentImage() const { return imageForState(state()); }

    std::string visibleText() const override;
    // The title in parentheses, as a button reads on the device's screens: "(登录)".
    std::string screenDescription() const override;

protected:
    friend class UIView;
    using UIControl::UIControl;

private:
    template<typename Map>
    static auto lookup(const Map& map, UIControlState state) -> typename Map::mapped_type;

    UIButtonType m_type { UIButtonTypeCustom };
    std::map<UIControlState, std::string> m_titles;
    std::map<UIControlState, UIColor> m_titleColors;
    std::map<UIControlState, std::shared_ptr<UIImage>> m_images;
};
