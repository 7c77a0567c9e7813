/*
 * Tests text fields and text views as the keyboard edits them. Editing events and notifications
 * follow typing, deleting and composition, while setting text from code sends neither. The fixture
 * puts two fields under a root, and focus moves between them. Each test records the editing events
 * and notifications it sees and compares the recorded sequence.
 */
#include "KitTest.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/UIKeyboardNotifications.h"
#include "ui/UIKeyboard.h"
#include "ui/UIScrollView.h"
#include "ui/UITextField.h"
#include "ui/UITextView.h"

#include <gtest/gtest.h>

namespace {

// `events` collects the field's editing events, and `other` is a second field for focus to move
// to. `tokens` holds the observer tokens from addObserverForName for the length of the test.
struct TextInputTest : KitTest {
    void SetUp() override
    {
        KitTest::SetUp();
        field->addTarget(nullptr, [this](auto&) { events.push_back("changed:" + field->text()); },
            UIControlEventEditingChanged);
        field->addTarget(nullptr, [this](auto&) { events.push_back("begin"); }, UIControlEventEditingDidBegin);
        field->addTarget(nullptr, [this](auto&) { events.push_back("end"); }, UIControlEventEditingDidEnd);
        root->addSubview(field);
        root->addSubview(other);
    }
    // The platform's composition test, as the length limit makes it.
    bool composing() const
    {
        // Composition counts as active only when a marked range exists and its start resolves to a
        // valid position, i.e. an offset of 0 from it yields a value.
        auto marked = field->markedTextRange();
        return marked && field->positionFromPosition(marked->start, 0);
    }
    std::shared_ptr<UIView> root = UIView::make();
    std::shared_ptr<UITextField> field = UIView::make<UITextField>();
    std::shared_ptr<UITextField> other = UIView::make<UITextField>();
    std::vector<std::string> events;
    std::vector<std::shared_ptr<NSObject>> tokens;
};

TEST_F(TextInputTest, TypingSendsEditingChangedAndSettingFromCodeDoesNot)
{
    // Text set from code sends no EditingChanged, even when the text is emptied right after.
    field->setText("from code");
    EXPECT_TRUE(events.empty());

    field->setText("");
    field->insertText("a");
    // The emoji is one character for deleteBackward: "a😀" → "a" → "" → nothing left.
    field->insertText("😀");
    field->deleteBackward();
    field->deleteBackward();
    field->deleteBackward(); // nothing left: no event
    EXPECT_EQ(events, (std::vector<std::string> { "changed:a", "changed:a😀", "changed:a", "changed:" }));
}

TEST_F(TextInputTest, MarkedTextIsVisibleToTheCompositionTestUntilCommitted)
{
    // The input mode is shared, so the field reports the language set on the current mode.
    UITextInputMode::currentInputMode()->setPrimaryLanguage("zh-Hans");
    EXPECT_EQ(field->textInputMode()->primaryLanguage(), "zh-Hans");

    field->insertText("订单");
    EXPECT_FALSE(composing());
    field->setMarkedText("h");
    // New marked text replaces the previous composition rather than appending: "订单" + "hao". The
    // range 2..5 counts characters, not bytes.
    field->setMarkedText("hao");
    EXPECT_TRUE(composing());
    EXPECT_EQ(field->text(), "订单hao");
    EXPECT_EQ(field->markedTextRange(), (UITextRange { { 2 }, { 5 } }));

    // insertText during a composition replaces the marked range with the inserted text.
    field->insertText("号"); // the candidate replaces the composition
    EXPECT_FALSE(composing());
    EXPECT_EQ(field->text(), "订单号");

    field->setMarkedText("x");
    // unmarkText keeps the marked text as ordinary text and ends the composition.
    field->unmarkText();
    EXPECT_FALSE(composing());
    EXPECT_EQ(field->text(), "订单号x");
    EXPECT_EQ(events.back(), "changed:订单号x") << "committing is an editing change";

    field->setMarkedText("y");
    field->setText("reset");
    EXPECT_FALSE(field->markedTextRange()) << "text from code ends the composition";
    // "reset" has 5 characters, so position 5 + 1 lies past the end and yields nothing.
    EXPECT_FALSE(field->positionFromPosition(UITextPosition { 5 }, 1)) << "past the end";
    // A missing start position also yields nothing.
    EXPECT_FALSE(field->positionFromPosition(std::nullopt, 0));
}

TEST_F(TextInputTest, FocusMovesBetweenFieldsWithOneKeyboardShowAndOneHide)
{
    // All four keyboard notifications are recorded as name plus the height of the keyboard's end
    // frame.
    for (auto* name : { &UIKeyboardWillShowNotification, &UIKeyboardDidShowNotification,
             &UIKeyboardWillHideNotification, &UIKeyboardDidHideNotification }) {
        tokens.push_back(NSNotificationCenter::defaultCenter().addObserverForName(*name, nullptr, nullptr,
            [this](const NSNotification& note) {
                events.push_back(note.name() + ":" + std::to_string(note.userInfoValue<CGRect>(UIKeyboardFrameEndUserInfoKey).height()));
            }));
    }
    ASSERT_TRUE(field->becomeFirstResponder());
    // Moving focus ends editing in the first field but keeps the keyboard up. The log shows
    // "begin" and "end" between show and hide, because `other` has no targets.
    ASSERT_TRUE(other->becomeFirstResponder());
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(UIView::currentFirstResponder(), other);
    // Resigning the last responder through the ancestor hides the keyboard and posts both hide
    // notifications.
    EXPECT_TRUE(root->endEditing(true));
    EXPECT_FALSE(UIKeyboard::isVisible());
    EXPECT_EQ(events, (std::vector<std::string> { "UIKeyboardWillShowNotification:216.000000",
                          "UIKeyboardDidShowNotification:216.000000", "begin", "end",
                          "UIKeyboardWillHideNotification:216.000000", "UIKeyboardDidHideNotification:216.000000" }))
        << "begin is sent after the keyboard notifications; the move to the other field posts nothing";

    field->setEnabled(false);
    // A disabled field refuses to become first responder.
    EXPECT_FALSE(field->becomeFirstResponder());
}

TEST_F(TextInputTest, TextViewTypingPostsTheTextChangeAndSetTextDoesNot)
{
    auto view = UIView::make<UITextView>();
    std::vector<std::string> seen;
    tokens.push_back(NSNotificationCenter::defaultCenter().addObserverForName(UITextViewTextDidChangeNotification,
        nullptr, nullptr, [&](const NSNotification& note) {
            seen.push_back(std::static_pointer_cast<UITextView>(note.object())->text());
        }));
    // setText posts nothing, while insertText, deleteBackward and setMarkedText each post the text
    // as it stands after the change.
    view->setText("code");
    view->insertText("!");
    view->deleteBackward();
    view->setMarkedText("ni");
    EXPECT_EQ(seen, (std::vector<std::string> { "code!", "code", "codeni" }));

    view->setEditable(false);
    // A text view that is not editable refuses focus.
    EXPECT_FALSE(view->becomeFirstResponder());
}

TEST_F(TextInputTest, DraggingAScrollViewInOnDragModeTakesTheKeyboardAway)
{
    auto table = UIView::make<UIScrollView>(CGRectMake(0, 0, 320, 400));
    root->addSubview(table);
    field->becomeFirstResponder();
    // With no dismiss mode set, a drag leaves the field focused.
    table->dragBy({ 0, 30 });
    EXPECT_TRUE(field->isFirstResponder()) << "no dismiss mode";
    table->setKeyboardDismissMode(UIScrollViewKeyboardDismissModeOnDrag);
    // In OnDrag mode the drag resigns the field. The two drags, 30 and then −50, leave the content
    // offset at y 20.
    table->dragBy({ 0, -50 });
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(table->contentOffset(), (CGPoint { 0, 20 }));
}

TEST_F(TextInputTest, SecureFieldShowsBulletsAndAnEmptyFieldItsPlaceholder)
{
    field->setPlaceholder("输入关键字搜索");
    // An empty field shows its placeholder as its visible text.
    EXPECT_EQ(field->visibleText(), "输入关键字搜索");
    field->setSecureTextEntry(true);
    field->setText("p😀");
    // A secure field shows one bullet per character, and the emoji counts as one: "p😀" → two
    // bullets.
    EXPECT_EQ(field->visibleText(), "\u2022\u2022") << "one bullet a character";
}

} // namespace
