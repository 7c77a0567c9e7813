/*
 * The text-editing commands act on a field named in the command. withTextInput finds the view,
 * checks that it is a UITextInput that can be tapped, focuses it, and then runs the command's
 * edit. type splits the text into UTF-8 characters so each one is a separate insertion, while
 * paste, compose and commit each make a single call. targetAndText splits the rest of the line
 * into the field and the text.
 */
#include "device/commands/Commands.h"

#include "ui/UIEventDelivery.h"
#include "ui/UITextInput.h"
#include "ui/UIView.h"

#include <vector>

namespace DeviceCommands {

namespace {

// UTF-8 characters, so typing sends one editing change per character as a keyboard would.
std::vector<std::string> characters(const std::string& text)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The length comes from the lead byte: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and
        // 11110xxx is 4, and any other byte counts as 1. For "é" (C3 A9), C3>>5 is 6, giving 2.
        // substr clamps a sequence cut short at the end.
        size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        out.push_back(text.substr(i, length));
        i += length;
    }
    return out;
}

// Focuses the text input the target names, as a tap on it would, then acts on it.
Device::Result withTextInput(Device& device, const std::string& target, const char* usage, const std::function<void(UITextInput&)>& act)
{
    if (target.empty())
        return fail(std::string("usage: ") + usage);
    auto view = device.findView(target);
    if (!view)
        return fail("no visible field '" + target + "'");
    auto input = dynamic_cast<UITextInput*>(view.get());
    if (!input)
        return fail("'" + target + "' is not a text field");
    // The refusal is checked before focusing, so an unreachable field is never made first
    // responder.
    if (auto refusal = tapRefusal(view))
        return fail("'" + target + "' cannot be reached: " + *refusal);
    view->becomeFirstResponder();
    act(*input);
    return ok();
}

}

void registerTextCommands()
{
    Device::registerCommand("type", "type <field> <text>: types the text one character at a time", [](Device& d, auto&, const std::string& rest) {
        auto [target, text] = targetAndText(rest);
        // Structured bindings cannot be captured directly in C++17, so text is bound by reference
        // through an init-capture.
        return withTextInput(d, target, "type <field> <text>", [&text = text](UITextInput& input) {
            for (auto& c : characters(text))
                input.insertText(c);
        });
    });
    Device::registerCommand("paste", "paste <field> <text>: inserts the text in one change", [](Device& d, auto&, const std::string& rest) {
        auto [target, text] = targetAndText(rest);
        return withTextInput(d, target, "paste <field> <text>", [&text = text](UITextInput& input) { input.insertText(text); });
    });
    Device::registerCommand("clear", "clear <field>: deletes the field's text", [](Device& d, auto&, const std::string& rest) {
        return withTextInput(d, rest, "clear <field>", [](UITextInput& input) {
            // The count stops deletion after 100000 steps, so a field whose hasText stays true
            // cannot loop forever.
            for (int guard = 0; guard < 100000 && input.hasText(); ++guard)
                input.deleteBackward();
        });
    });
    Device::registerCommand("compose", "compose <field> <text>: marked text of an input method", [](Device& d, auto&, const std::string& rest) {
        auto [target, text] = targetAndText(rest);
        return withTextInput(d, target, "compose <field> <text>", [&text = text](UITextInput& input) { input.setMarkedText(text); });
    });
    Device::registerCommand("commit", "commit <field>: ends the composition", [](Device& d, auto&, const std::string& rest) {
        return withTextInput(d, rest, "commit <field>", [](UITextInput& input) { input.unmarkText(); });
    });
}

}
