/*
 * Turns the key window into text through two parallel walks: visibleViews collects views and
 * render writes their lines. Both start at drawnRoot, and both prune hidden, nearly transparent
 * and covered views the same way. A view counts as covered when a later sibling with an identical
 * frame is shown, at full alpha and with an opaque background. coveredSubviews answers that for
 * all of a view's children in one pass, and isCoveredBySibling answers it for a walk's starting
 * view. List rows collapse to one line through uncoveredCellText, and every rendered string passes
 * through printable last.
 */
#include "device/ScreenRenderer.h"

#include "device/SystemEvents.h"

#include "ui/UIAlertView.h"
#include "ui/UICollectionViewCell.h"
#include "ui/UITableViewCell.h"
#include "ui/UIViewController.h"
#include "ui/UINavigationController.h"
#include "ui/UINavigationItem.h"
#include "ui/UIWindow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>

#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <sstream>

namespace {

// Only a shown view at full alpha with a fully opaque background hides what lies under it; a
// transparent background lets earlier siblings show through.
bool coversWhatLiesBeneath(const UIView& view)
{
    auto background = view.backgroundColor();
    return !view.isHidden() && view.alpha() >= 1 && background && background->alpha >= 1;
}

// Which of the view's subviews a later sibling of the same frame, shown and opaque, covers: one
// pass from the front over the siblings, so that a list of thousands of rows is not walked once
// for each of its rows.
std::vector<bool> coveredSubviews(const UIView& parent)
{
    const auto& subviews = parent.subviews();
    std::vector<bool> covered(subviews.size(), false);
    if (subviews.size() < 2)
        return covered;
    std::set<std::array<CGFloat, 4>> opaqueFrames;
    // Walks from the front (the last subview) back, so every frame in opaqueFrames belongs to a
    // sibling in front of the one checked. Example: for [A, B, C] where B and C share a frame and
    // C is opaque, C is not covered and adds its frame, B is found covered, and A, with another
    // frame, is not.
    for (size_t i = subviews.size(); i-- > 0;) {
        const UIView& view = *subviews[i];
        const CGRect frame = view.frame();
        const std::array<CGFloat, 4> key { frame.x(), frame.y(), frame.width(), frame.height() };
        // A frame that is not a number equals none, as CGRect's own comparison has it.
        if (std::any_of(key.begin(), key.end(), [](CGFloat value) { return std::isnan(value); }))
            continue;
        covered[i] = opaqueFrames.count(key) > 0;
        if (coversWhatLiesBeneath(view))
            opaqueFrames.insert(key);
    }
    return covered;
}

void collectUncovered(const std::shared_ptr<UIView>& view, std::vector<std::shared_ptr<UIView>>& out)
{
    // A hidden or all but transparent view (alpha at most 0.01) is skipped together with
    // everything it holds.
    if (view->isHidden() || view->alpha() <= 0.01)
        return;
    // A view scrolled out of a clipping ancestor is not drawn; what lies inside it may still be.
    if (view->isVisibleInTree())
        out.push_back(view);
    // Covered children are skipped with their subtrees; uncovered ones are walked in order, back
    // to front.
    const auto covered = coveredSubviews(*view);
    const auto& children = view->subviews();
    for (size_t i = 0; i < children.size(); ++i) {
        if (!covered[i])
            collectUncovered(children[i], out);
    }
}

void collect(const std::shared_ptr<UIView>& view, std::vector<std::shared_ptr<UIView>>& out)
{
    // coveredSubviews judges only children, so the starting view is checked against its own
    // siblings here.
    if (!ScreenRenderer::isCoveredBySibling(*view))
        collectUncovered(view, out);
}

// What a row shows, once the row itself is known not to be covered.
std::string uncoveredCellText(const std::shared_ptr<UIView>& view)
{
    std::string line;
    // A part not visible in the tree gives nothing, and neither does anything inside it.
    if (!view->isVisibleInTree())
        return line;
    line = view->screenDescription();
    const auto covered = coveredSubviews(*view);
    const auto& children = view->subviews();
    for (size_t i = 0; i < children.size(); ++i) {
        if (covered[i])
            continue;
        std::string inner = uncoveredCellText(children[i]);
        if (!inner.empty())
            line += (line.empty() ? "" : " | ") + inner;
    }
    return line;
}

// The screen presented over the window's root, front-most, whose view covers the window.
std::shared_ptr<UIView> presentedView(const std::shared_ptr<UIWindow>& window)
{
    auto root = window->rootViewController();
    std::shared_ptr<UIView> front;
    // Follows the chain of presented controllers to its end and keeps the last one whose loaded
    // view sits directly in the window and is shown, so the front-most such screen wins.
    for (auto presented = root ? root->presentedViewController() : nullptr; presented; presented = presented->presentedViewController()) {
        if (presented->isViewLoaded() && presented->view()->superview() == window && !presented->view()->isHidden())
            front = presented->view();
    }
    return front;
}

// Where drawing starts: the presented screen when there is one, else the whole window.
std::shared_ptr<UIView> drawnRoot(const std::shared_ptr<UIWindow>& window)
{
    auto presented = presentedView(window);
    return presented ? presented : std::static_pointer_cast<UIView>(window);
}

bool isListRow(const UIView& view)
{
    // Table and collection cells are the rows that are drawn on one line.
    return dynamic_cast<const UITableViewCell*>(&view) || dynamic_cast<const UICollectionViewCell*>(&view);
}

// The lines of the view and what it holds, the view known not to be covered; a row of a list is
// one line.
void drawUncovered(const std::shared_ptr<UIView>& view, std::ostream& out)
{
    if (view->isHidden() || view->alpha() <= 0.01)
        return;
    // A row is written as one line, and its children are not walked again below it.
    if (isListRow(*view)) {
        std::string line = uncoveredCellText(view);
        if (!line.empty())
            out << line << "\n";
        return;
    }
    if (view->isVisibleInTree()) {
        std::string line = view->screenDescription();
        if (!line.empty())
            out << line << "\n";
    }
    const auto covered = coveredSubviews(*view);
    const auto& children = view->subviews();
    for (size_t i = 0; i < children.size(); ++i) {
        if (!covered[i])
            drawUncovered(children[i], out);
    }
}

void drawTree(const std::shared_ptr<UIView>& view, std::ostream& out)
{
    if (!ScreenRenderer::isCoveredBySibling(*view))
        drawUncovered(view, out);
}

// The title view of the bar the window shows, if any: it lies outside the window's view tree.
std::shared_ptr<UIView> shownTitleView(const std::shared_ptr<UIWindow>& window)
{
    // Behind a presented screen no bar is drawn, so its title view is not collected either.
    if (presentedView(window))
        return nullptr;
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(window->rootViewController());
    if (!navigation || navigation->isNavigationBarHidden())
        return nullptr;
    auto top = navigation->topViewController();
    return top ? top->navigationItem()->titleView() : nullptr;
}

std::string navigationBar(const std::shared_ptr<UIWindow>& window)
{
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(window->rootViewController());
    if (!navigation || navigation->isNavigationBarHidden() || presentedView(window))
        return {};
    auto top = navigation->topViewController();
    std::string title;
    bool back = false;
    if (top) {
        auto item = top->navigationItem();
        // The title is the title view's visible texts joined by spaces, else the item's title,
        // else the controller's title.
        if (auto view = item->titleView()) {
            std::vector<std::shared_ptr<UIView>> shown;
            collect(view, shown);
            for (auto& part : shown) {
                std::string line = part->screenDescription();
                if (!line.empty())
                    title += (title.empty() ? "" : " ") + line;
            }
        } else if (item->title())
            title = *item->title();
        else if (top->title())
            title = *top->title();
        // Example: two controllers on the stack, a title of "Cart" and a back button that is not
        // hidden give "‹ back | == Cart ==".
        back = navigation->viewControllers().size() > 1 && !item->hidesBackButton();
    }
    return std::string(back ? "‹ back | " : "") + "== " + title + " ==\n";
}

}

namespace ScreenRenderer {

std::size_t displayWidth(std::string_view text)
{
    std::size_t width = 0;
    // The length is clamped to INT32_MAX because U8_NEXT takes 32-bit indices.
    for (int32_t i = 0, length = static_cast<int32_t>(std::min<std::size_t>(text.size(), INT32_MAX)); i < length;) {
        UChar32 code = 0;
        U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), i, length, code);
        if (code < 0) {
            ++width; // a byte that is not UTF-8 shows as one replacement
            continue;
        }
        const auto category = u_charType(code);
        // Combining marks, format characters and U+200B take no column: "e" followed by a
        // combining acute accent is one column.
        if (category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK || category == U_FORMAT_CHAR || code == 0x200B)
            continue;
        const auto eastAsian = u_getIntPropertyValue(code, UCHAR_EAST_ASIAN_WIDTH);
        // Wide and fullwidth characters take two columns: "日本" is four.
        width += eastAsian == U_EA_WIDE || eastAsian == U_EA_FULLWIDTH ? 2 : 1;
    }
    return width;
}

std::string printable(const std::string& text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    auto escapeByte = [&](unsigned char byte) {
        out += "\\x";
        out += hex[byte >> 4];
        out += hex[byte & 0xF];
    };
    auto escapeCodePoint = [&](std::uint32_t code) {
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4)
            out += hex[(code >> shift) & 0xF];
    };
    // The display column the next character lands in, for a tab's stop.
    std::size_t column = 0;
    std::size_t lineStart = 0;
    // Adds the display width of what was written since `from` to column and returns the new end.
    // Widths are therefore counted only when a tab needs them, and an escape counts by the columns
    // its text takes.
    auto columnSince = [&](std::size_t from) {
        column += displayWidth(std::string_view(out).substr(from));
        return out.size();
    };
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if (byte == '\t') {
                lineStart = columnSince(lineStart);
                // Example: in "ab\tc" the tab comes at column 2 and gets 8 - 2 = 6 spaces, so c
                // lands at column 8.
                const std::size_t spaces = kTabWidth - column % kTabWidth;
                out.append(spaces, ' ');
                column += spaces;
                lineStart = out.size();
            } else if (byte == '\n') {
                out += '\n';
                column = 0;
                lineStart = out.size();
            } else if (byte < 0x20 || byte == 0x7F) {
                escapeByte(byte);
            } else {
                out += static_cast<char>(byte);
            }
            ++i;
            continue;
        }
        // One UTF-8 sequence, checked whole: its length, its continuation bytes, no overlong form.
        const size_t length = (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
        std::uint32_t code = length == 2 ? byte & 0x1F : length == 3 ? byte & 0x0F : byte & 0x07;
        bool valid = length != 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        static const std::uint32_t smallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
        // smallest rejects overlong forms: C0 80 decodes to 0, below 0x80, so C0 becomes \xC0 and
        // the 80 after it is then escaped on its own. Surrogates and values past U+10FFFF are
        // rejected too.
        valid = valid && code >= smallest[length] && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        if (!valid) {
            // Only the lead byte is escaped; the bytes after it are examined again one at a time.
            escapeByte(byte);
            ++i;
            continue;
        }
        const bool control = (code >= 0x80 && code <= 0x9F) || (code >= 0x202A && code <= 0x202E)
            || (code >= 0x2066 && code <= 0x2069) || code == 0x200E || code == 0x200F || code == 0x061C;
        if (control)
            escapeCodePoint(code);
        else
            out.append(text, i, length);
        i += length;
    }
    return out;
}

bool awaitsTitle(const std::shared_ptr<UIWindow>& window)
{
    auto navigation = window ? std::dynamic_pointer_cast<UINavigationController>(window->rootViewController()) : nullptr;
    // True only for a pushed screen (two or more controllers) under a shown bar, with nothing
    // presented over it, no title view, and neither the item nor the controller titled.
    if (!navigation || navigation->isNavigationBarHidden() || navigation->viewControllers().size() < 2 || presentedView(window))
        return false;
    auto top = navigation->topViewController();
    auto item = top ? top->navigationItem() : nullptr;
    if (!item || item->titleView())
        return false;
    return item->title().value_or("").empty() && top->title().value_or("").empty();
}

std::string cellText(const std::shared_ptr<UIView>& view)
{
    // A covered row shows nothing.
    if (isCoveredBySibling(*view))
        return {};
    return uncoveredCellText(view);
}

bool isCoveredBySibling(const UIView& view)
{
    auto parent = view.superview();
    if (!parent)
        return false;
    const auto& siblings = parent->subviews();
    // Only siblings after the view, the ones drawn in front of it, can cover it; a view its parent
    // does not list is not covered.
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& sibling) { return sibling.get() == &view; });
    if (it == siblings.end())
        return false;
    for (++it; it != siblings.end(); ++it) {
        if (coversWhatLiesBeneath(**it) && (*it)->frame() == view.frame())
            return true;
    }
    return false;
}

std::vector<std::shared_ptr<UIView>> visibleViews(const std::shared_ptr<UIWindow>& window)
{
    std::vector<std::shared_ptr<UIView>> views;
    if (!window)
        return views;
    // The title view comes first, as the bar is drawn above the tree.
    if (auto titleView = shownTitleView(window))
        collect(titleView, views);
    collect(drawnRoot(window), views);
    return views;
}

std::string render(const std::shared_ptr<UIWindow>& window)
{
    std::ostringstream out;
    if (!window) {
        out << "(no window)\n";
        return out.str();
    }
    // The status lines come before the bar.
    out << SystemEvents::statusLines();
    out << navigationBar(window);
    drawTree(drawnRoot(window), out);
    auto alerts = UIAlertView::shownAlerts();
    if (!alerts.empty()) {
        // Only the last of the shown alerts is drawn.
        auto& alert = alerts.back();
        out << "┌ alert: " << alert->title().value_or("") << "\n";
        // Each line of the message inside the frame, an empty last one too: a message that ends
        // with a line break is told apart from one that does not.
        if (alert->message() && !alert->message()->empty()) {
            const std::string& message = *alert->message();
            for (std::size_t start = 0;;) {
                const auto end = message.find('\n', start);
                out << "│ " << message.substr(start, end - start) << "\n";
                if (end == std::string::npos)
                    break;
                start = end + 1;
            }
        }
        // Buttons are numbered from 0, in the order numberOfButtons counts them.
        for (long i = 0; i < alert->numberOfButtons(); ++i)
            out << "│ [" << i << "] " << alert->buttonTitleAtIndex(i).value_or("") << "\n";
        out << "└\n";
    }
    // The whole screen passes through printable once, so no text from a view or an alert reaches
    // the terminal unescaped; the frame characters are valid UTF-8 and pass unchanged.
    return printable(out.str());
}

}
