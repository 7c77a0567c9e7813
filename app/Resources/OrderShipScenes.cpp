#include "Resources/SceneViews.h"
#include "Resources/Storyboards.h"

#include "Order/DeliverViewController.h"
#include "Order/QvDeliverCompany.h"

#include "ui/ConstraintMaker.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIStoryboardDefinition.h"
#include "ui/UISwitch.h"
#include "ui/UITableView.h"
#include "ui/UITextField.h"
#include "ui/UITextView.h"

namespace {

// The rows of the ship screen, in points from the top of the screen.
constexpr CGFloat kSwitchRowTop = 74;
constexpr CGFloat kCompanyRowTop = 114;
// The company row's slot: what the views below it move up by while express is off.
constexpr CGFloat kCompanyRowHeight = -DeliverViewController::kNonExpressOffset;

std::shared_ptr<UILabel> addLabel(const std::shared_ptr<UIView>& parent, const std::string& text, CGRect frame)
{
    auto label = UIView::make<UILabel>(frame);
    label->setText(text);
    parent->addSubview(label);
    return label;
}

std::shared_ptr<UITextField> addShipField(const std::shared_ptr<UIView>& parent, const std::string& placeholder,
    const std::string& identifier, CGRect frame)
{
    auto field = UIView::make<UITextField>(frame);
    field->setPlaceholder(placeholder);
    field->setAccessibilityIdentifier(identifier);
    parent->addSubview(field);
    return field;
}

// The switch row on top; below it the company row (deliverView), which folds away while express
// is off: the block of the waybill row, the seller's message and the send button hangs below the
// company row's slot by `originePosision`, and the company row ends where that block begins.
void buildDeliver(DeliverViewController& screen, const std::shared_ptr<UIView>& root)
{
    screen.setTitle("发货");
    root->setBackgroundColor(UIColor::whiteColor());

    addLabel(root, "快递发货", CGRectMake(15, kSwitchRowTop, 200, 31));
    auto deliverSwitch = UIView::make<UISwitch>(CGRectMake(254, kSwitchRowTop, 51, 31));
    deliverSwitch->setAccessibilityIdentifier("deliverSwitch");
    root->addSubview(deliverSwitch);
    screen.setDeliverSwitch(deliverSwitch);

    // In drawing order: the company row, then the block that hangs below its slot.
    auto slot = UIView::make<UIView>();
    slot->setHidden(true);
    root->addSubview(slot);
    auto deliverView = UIView::make<UIView>();
    deliverView->setClipsToBounds(true);
    root->addSubview(deliverView);
    screen.setDeliverView(deliverView);
    auto block = UIView::make<UIView>();
    block->setBackgroundColor(UIColor::whiteColor());
    root->addSubview(block);

    slot->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(kCompanyRowTop);
        make.left().right().equalTo(root);
        make.height().equalTo(kCompanyRowHeight);
    });
    block->makeConstraints([&](ConstraintMaker& make) {
        screen.setOriginePosision(make.top().equalTo(slot, NSLayoutAttributeBottom).constraint());
        make.left().right().equalTo(root);
        make.height().equalTo(250);
    });
    deliverView->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(slot);
        make.left().right().equalTo(root);
        make.bottom().equalTo(block, NSLayoutAttributeTop);
    });

    // The company row keeps its own height whatever the fold shows of it.
    auto companyRow = UIView::make<UIView>();
    deliverView->addSubview(companyRow);
    companyRow->makeConstraints([&](ConstraintMaker& make) {
        make.top().left().right().equalTo(deliverView);
        screen.setDeliverViewHeight(make.height().equalTo(kCompanyRowHeight).constraint());
    });
    addLabel(companyRow, "快递公司：", CGRectMake(15, 8, 80, 44));
    auto company = addShipField(companyRow, "请选择快递公司", "deliverCompany", CGRectMake(95, 8, 120, 44));
    // Only the chooser fills it.
    company->setEnabled(false);
    screen.setDeliverCompany(company);
    std::weak_ptr<DeliverViewController> weakScreen = screen.weakSelf<DeliverViewController>();
    screen.setChooseCompanyButtton(addActionButton(screen, companyRow, "选择快递公司", "chooseCompanyButtton",
        CGRectMake(220, 8, 95, 44), [weakScreen](const std::shared_ptr<UIControl>& sender) {
            if (auto ship = weakScreen.lock())
                ship->performSegueWithIdentifier("ToDeliverCompany", sender);
        }));

    addLabel(block, "运单号：", CGRectMake(15, 8, 80, 44));
    auto code = addShipField(block, "请输入运单号", "deleverCode", CGRectMake(95, 8, 120, 44));
    code->setKeyboardType(UIKeyboardTypeASCIICapable);
    screen.setDeleverCode(code);
    screen.setScanButton(addActionButton(screen, block, "扫一扫", "scanButton", CGRectMake(220, 8, 95, 44),
        UIViewController::action(screen, &DeliverViewController::zbarClick)));

    addLabel(block, "卖家留言：", CGRectMake(15, 60, 200, 30));
    auto message = UIView::make<UITextView>(CGRectMake(15, 92, 290, 80));
    message->setAccessibilityIdentifier("salerMessage");
    block->addSubview(message);
    screen.setSalerMessage(message);

    addActionButton(screen, block, "确认发货", "sendProduct", CGRectMake(15, 190, 290, 44),
        UIViewController::action(screen, &DeliverViewController::sendProduct));

    root->layoutIfNeeded();
}

void buildDeliverCompany(QvDeliverCompany& chooser, const std::shared_ptr<UIView>&)
{
    chooser.setTitle("选择快递公司");
}

} // namespace

void defineOrderShipScenes(UIStoryboardDefinition& storyboard)
{
    storyboard.scene<DeliverViewController>("DeliverViewController", buildDeliver).segue("ToDeliverCompany", "QvDeliverCompany");
    storyboard.scene<QvDeliverCompany>("QvDeliverCompany", buildDeliverCompany);
}
