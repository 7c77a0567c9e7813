#pragma once
// A row of the order list: title, status, buyer, phone, time, the amount paid and the struck
// amount before discount; the pickup row ("OrderListCellPickUpIdentifier") adds the pickup code
// and the expected pickup date of a self-pickup order waiting for its pickup. The storyboard's
// two prototypes lay it out and connect the outlets; the ordinary row has no pickup labels.

#include "ui/UITableViewCell.h"

#include <memory>

class OrderListItemModel;
class UILabel;

class OrderListTableViewCell : public UITableViewCell {
public:
    std::string className() const override { return "OrderListTableViewCell"; }

    // Fills the labels from the row. An absent text shows as empty, an absent amount as 0.00.
    void configCell(const OrderListItemModel& item);
    // The pickup labels are filled only for a self-pickup row; a reused cell must not show the
    // code of the row it showed before.
    void prepareForReuse() override;

    // Outlets, connected by the storyboard.
    std::shared_ptr<UILabel> titleLable() const { return m_titleLable.lock(); }
    void setTitleLable(const std::shared_ptr<UILabel>& label) { m_titleLable = label; }
    std::shared_ptr<UILabel> statusLable() const { return m_statusLable.lock(); }
    void setStatusLable(const std::shared_ptr<UILabel>& label) { m_statusLable = label; }
    std::shared_ptr<UILabel> userName() const { return m_userName.lock(); }
    void setUserName(const std::shared_ptr<UILabel>& label) { m_userName = label; }
    std::shared_ptr<UILabel> phoneNo() const { return m_phoneNo.lock(); }
    void setPhoneNo(const std::shared_ptr<UILabel>& label) { m_phoneNo = label; }
    std::shared_ptr<UILabel> timeLable() const { return m_timeLable.lock(); }
    void setTimeLable(const std::shared_ptr<UILabel>& label) { m_timeLable = label; }
    std::shared_ptr<UILabel> priceLable() const { return m_priceLable.lock(); }
    void setPriceLable(const std::shared_ptr<UILabel>& label) { m_priceLable = label; }
    std::shared_ptr<UILabel> originPrice() const { return m_originPrice.lock(); }
    void setOriginPrice(const std::shared_ptr<UILabel>& label) { m_originPrice = label; }
    std::shared_ptr<UILabel> pickNOLable() const { return m_pickNOLable.lock(); }
    void setPickNOLable(const std::shared_ptr<UILabel>& label) { m_pickNOLable = label; }
    std::shared_ptr<UILabel> prePickUpTime() const { return m_prePickUpTime.lock(); }
    void setPrePickUpTime(const std::shared_ptr<UILabel>& label) { m_prePickUpTime = label; }

    // The label prefixes: grey up to and including the colon, the value dark.
    static constexpr const char* kUserNamePrefix = "下单人：";
    static constexpr const char* kPickUpCodePrefix = "提货码：";
    static constexpr const char* kPickUpTimePrefix = "预计提货：";
    // The expected pickup shows the date part of the time.
    static constexpr std::size_t kPickUpDateLength = 10;

protected:
    friend class UIView;
    OrderListTableViewCell() = default;
    explicit OrderListTableViewCell(CGRect frame)
        : UITableViewCell(frame)
    {
    }

private:
    std::weak_ptr<UILabel> m_titleLable;
    std::weak_ptr<UILabel> m_statusLable;
    std::weak_ptr<UILabel> m_userName;
    std::weak_ptr<UILabel> m_phoneNo;
    std::weak_ptr<UILabel> m_timeLable;
    std::weak_ptr<UILabel> m_priceLable;
    std::weak_ptr<UILabel> m_originPrice;
    std::weak_ptr<UILabel> m_pickNOLable;
    std::weak_ptr<UILabel> m_prePickUpTime;
};
