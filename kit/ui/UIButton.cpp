/*
 * Keeps titles, title colours and images in per-state maps that one lookup reads: first the exact
 * state, then the normal state. Each setter erases the state's entry when given nothing. The
 * button's visible text prefers the title over the image name.
 */
#include "ui/UIButton.h"

std::shared_ptr<UIButton> UIButton::buttonWithType(UIButtonType type)
{
    auto button = UIView::make<UIButton>();
    button->m_type = type;
    return button;
}

template<typename Map>
auto UIButton::lookup(const Map& map, UIControlState state) -> typename Map::mapped_type
{
    // With neither the exact state nor the normal one present, this returns a default-constructed
    // value, which is nullptr for images.
    if (auto it = map.find(state); it != map.end())
        return it->second;
    if (auto it = map.find(UIControlStateNormal); it != map.end())
        return it->second;
    return {};
}

std::optional<std::string> UIButton::titleForState(UIControlState state) const
{
    // The presence check comes first because lookup's default value would otherwise look like a
    // real empty title.
    if (!m_titles.contains(state) && !m_titles.contains(UIControlStateNormal))
        return std::nullopt;
    return lookup(m_titles, state);
}

void UIButton::setTitle(std::optional<std::string> title, UIControlState state)
{
    if (title)
        m_titles[state] = std::move(*title);
    else
        m_titles.erase(state);
    // Among the setters here, only a title change marks the button for display.
    setNeedsDisplay();
}

std::optional<UIColor> UIButton::titleColorForState(UIControlState state) const
{
    if (!m_titleColors.contains(state) && !m_titleColors.contains(UIControlStateNormal))
        return std::nullopt;
    return lookup(m_titleColors, state);
}

void UIButton::setTitleColor(std::optional<UIColor> color, UIControlState state)
{
    if (color)
        m_titleColors[state] = *color;
    else
        m_titleColors.erase(state);
}

std::shared_ptr<UIImage> UIButton::imageForState(UIControlState state) const { return lookup(m_images, state); }

void UIButton::setImage(const std::shared_ptr<UIImage>& image, UIControlState state)
{
    if (image)
        m_images[state] = image;
    else
        m_images.erase(state);
}

std::string UIButton::visibleText() const
{
    // An empty title still wins over the image, which gives empty text.
    if (auto title = currentTitle())
        return *title;
    if (auto image = currentImage())
        return "[" + image->name() + "]";
    return {};
}

std::string UIButton::screenDescription() const
{
    std::string text = visibleText();
    // Empty text stays empty rather than becoming "()".
    return text.empty() ? text : "(" + text + ")";
}
