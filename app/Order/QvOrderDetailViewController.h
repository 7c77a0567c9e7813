#pragma once
// What the three order detail screens share. A screen is given its order as "itemModel" (an item
// that carries only the order id is enough), loads the order's detail by that id every time it
// comes into view and whenever an "order" notification arrives while it is visible, and fills
// itself from each usable reply. Nothing of a reply is kept: every fill writes every value again
// and decides afresh which rows show.
//
// A screen lays its rows out in a scroll view (`detailScroll`) over one content view; after each
// fill the content size follows the content view, so every row of a long order can be read.

#include "Networking/QvInterfacePaths.h"

#include "ui/Geometry.h"
#include "ui/UIViewController.h"

#include <memory>
#include <string>

class NSObject;
class OrderListItemModel;
class QvOrderDetail;
class UILabel;
class UIScrollView;
class UIView;

class QvOrderDetailViewController : public UIViewController {
public:
    const std::shared_ptr<OrderListItemModel>& itemModel() const { return m_itemModel; }
    void setItemModel(std::shared_ptr<OrderListItemModel> itemModel) { m_itemModel = std::move(itemModel); }
    // "itemModel" (std::shared_ptr<OrderListItemModel>).
    bool setValueForKey(const std::string& key, const std::any& value) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Loads the order's detail (indicator, 0.5 s, post) and fills the screen from a usable reply.
    void requestData();

    // The scroll view the rows lie in and the view that holds them, connected by the storyboard.
    std::shared_ptr<UIScrollView> detailScroll() const { return m_detailScroll.lock(); }
    void setDetailScroll(const std::shared_ptr<UIScrollView>& scroll) { m_detailScroll = scroll; }
    std::shared_ptr<UIView> detailContent() const { return m_detailContent.lock(); }
    void setDetailContent(const std::shared_ptr<UIView>& content) { m_detailContent = content; }

    static constexpr const char* kDetailPath = QvInterfacePath::kOrderDetail;

protected:
    QvOrderDetailViewController() = default;

    // Writes the reply into the screen.
    virtual void fill(const QvOrderDetail& detail) = 0;

    // The signed-in operator's rights hold the operation code (false when nobody is signed in).
    static bool operatorHolds(const std::string& code);
    // The status label's text and colour for the order's status.
    static void fillStatus(UILabel& label, const QvOrderDetail& detail);
    // A collapsed view is hidden with height 0; shown again it gets back the height the storyboard
    // gave it. The view's height constraint is the one its storyboard made.
    static void setCollapsed(UIView& view, bool collapsed);
    // Gives a multi-line label the height its text needs at its width.
    static void fitHeight(UILabel& label);

private:
    // Lays the rows out again and lets the scroll view reach the last of them.
    void updateContentSize();

    std::shared_ptr<OrderListItemModel> m_itemModel;
    std::weak_ptr<UIScrollView> m_detailScroll;
    std::weak_ptr<UIView> m_detailContent;
};
