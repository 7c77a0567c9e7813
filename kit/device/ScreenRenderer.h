#pragma once
// Draws the key window as lines of text: the navigation bar (a title view as the texts of its
// visible views, one after the other), every visible view that shows something (front-most last,
// as they lie on one another), each as it describes itself (UIView::screenDescription), each row
// of a list on a line of its own, and the alert being shown. A screen presented over the others
// (the barcode reader) covers them: only it is drawn.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class UIView;
class UIWindow;

namespace ScreenRenderer {
std::string render(const std::shared_ptr<UIWindow>& window);
// The text as the terminal may show it: control characters (C0 but the line break and the tab,
// DEL, C1), the characters that steer the direction of text, and bytes that are not UTF-8 become
// visible escapes (\x1B, \u202E), so that nothing a server or a person sent can move the cursor,
// clear the screen or reorder a line; a tab becomes the spaces to the next tab stop (every
// kTabWidth columns of display width, counted from the start of its line). Every text the device
// writes to the terminal passes here.
std::string printable(const std::string& text);
constexpr std::size_t kTabWidth = 8;
// The columns a terminal gives the text: two for a wide (CJK) character, none for a combining
// mark or a format character, one for anything else.
std::size_t displayWidth(std::string_view text);
// The views of the window that are visible on screen (UIView::isVisibleInTree), in drawing
// order (back to front), depth first; the shown navigation bar's title view and what it holds
// come first; a view wholly covered by a later opaque sibling of the same frame (a page under
// the page put over it) is not seen, nor is anything inside it.
std::vector<std::shared_ptr<UIView>> visibleViews(const std::shared_ptr<UIWindow>& window);
// Whether a later sibling of the same frame, shown and opaque, covers the view.
bool isCoveredBySibling(const UIView& view);
// Whether the window shows a pushed screen whose bar has no title yet (it comes with a reply).
bool awaitsTitle(const std::shared_ptr<UIWindow>& window);
// What a row of a list shows, on one line: the texts of its visible views in drawing order,
// joined by " | ". The screen draws each row so, and `rows` lists it so.
std::string cellText(const std::shared_ptr<UIView>& cell);
}
