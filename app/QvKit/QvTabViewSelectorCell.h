#pragma once
// A title of the tab view's title strip: the title centred in black, or, when it is the selected
// one, in orange with an orange bar along the cell's bottom.

#include "ui/UICollectionViewCell.h"

#include <memory>
#include <string>

class UILabel;

class QvTabViewSelectorCell : public UICollectionViewCell {
public:
    static constexpr CGFloat kLineHeight = 4;
    static UIColor markColor() { return UIColor::rgb(255, 130, 1); }

    std::string className() const override { return "QvTabViewSelectorCell"; }

    // The label's text.
    std::string title() const;
    void setTitle(const std::string& title);
    // Whether the cell is marked as the selected title: what the bar shows.
    bool theOne() const;
    void setTheOne(bool theOne);

    const std::shared_ptr<UILabel>& labelTitle() const { return m_labelTitle; }
    const std::shared_ptr<UIView>& viewLine() const { return m_viewLine; }

    void setFrame(CGRect frame) override;

protected:
    friend class UIView;
    QvTabViewSelectorCell() = default;
    void didInit() override { doInit(); }

private:
    void doInit();

    std::shared_ptr<UILabel> m_labelTitle;
    std::shared_ptr<UIView> m_viewLine;
};
