/*
 * Hands out one input mode for the whole process, made on first request.
 */
#include "ui/UITextInputMode.h"

std::shared_ptr<UITextInputMode> UITextInputMode::currentInputMode()
{
    static auto mode = std::shared_ptr<UITextInputMode>(new UITextInputMode);
    return mode;
}
