#pragma once
// A row of a table. Its subviews go in the content view, which fills it; the default style shows
// one text label. A cell made by a storyboard prototype or a registered class carries the reuse
// identifier it was dequeued under. A tap anywhere in a cell that its table shows selects the row.
//
//   auto cell = tableView.dequeueReusableCellWithIdentifier("Cell");
//   if (!cell)
//       cell = UITableViewCell::initWithStyle(UITableViewCellStyleDefault, "Cell");
//   cell->textLabel()->setText(company->name);

#include "ui/UIView.h"

#include <memory>
#include <string>

class UILabel;
class UITableView;

enum UITableViewCellStyle : long {
    UITableViewCellStyleDefault = 0,
    UITableViewCellStyleValue1 = 1,
    UITableViewCellStyleValue2 = 2,
    UITableViewCellStyleSubtitle = 3,
};

class UITableViewCell : public UIView {
public:
    // initWithStyle:reuseIdentifier:, for cells made in code.
    template<typename T = UITableViewCell>
    static std::shared_ptr<T> initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
    {
        auto cell = UIView::make<T>(CGRectMake(0, 0, 320, 44));
        cell->m_style = style;
        cell->m_reuseIdentifier = reuseIdentifier;
        return cell;
    }

    std::string className() const override { return "UITableViewCell"; }

    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    UITableViewCellStyle style() const { return m_style; }
    // Made on first use, filling the cell behind what the cell already holds.
    std::shared_ptr<UIView> contentView();
    // The default style's label, made on first use in the content view.
    std::shared_ptr<UILabel> textLabel();

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated = false);
    // Before the cell is handed out again by a dequeue.
    virtual void prepareForReuse() { }

    void setFrame(CGRect frame) override;
    bool handleTapInside() override;

protected:
    friend class UIView;
    UITableViewCell() = default;
    explicit UITableViewCell(CGRect frame)
        : UIView(frame)
    {
    }

private:
    friend class UITableView;
    void placeContent();

    std::string m_reuseIdentifier;
    UITableViewCellStyle m_style { UITableViewCellStyleDefault };
    std::shared_ptr<UIView> m_contentView;
    std::shared_ptr<UILabel> m_textLabel;
    bool m_selected { false };
    std::weak_ptr<UITableView> m_tableView;
};
