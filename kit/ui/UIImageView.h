#pragma once
// A view that shows an image. Every image view's layout ends with the layout hook, if one is set:
// an extension of the application replaces the layout operation of all image views this way.

#include "ui/UIImage.h"
#include "ui/UIView.h"

#include <functional>

class UIImageView : public UIView {
public:
    using LayoutHook = std::function<void(const std::shared_ptr<UIImageView>& imageView)>;

    // initWithImage: the view takes the image's size.
    static std::shared_ptr<UIImageView> makeWithImage(const std::shared_ptr<UIImage>& image);

    std::string className() const override { return "UIImageView"; }

    std::shared_ptr<UIImage> image() const { return m_image; }
    void setImage(const std::shared_ptr<UIImage>& image) { m_image = image; }
    std::string visibleText() const override { return m_image ? "[" + m_image->name() + "]" : std::string {}; }

    void layoutSubviews() override;
    static void setLayoutHook(LayoutHook hook);
    static LayoutHook layoutHook();

protected:
    friend class UIView;
    UIImageView() { setUserInteractionEnabled(false); }
    explicit UIImageView(CGRect frame)
        : UIView(frame)
    {
        setUserInteractionEnabled(false);
    }

private:
    std::shared_ptr<UIImage> m_image;
};
