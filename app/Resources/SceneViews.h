#pragma once
// Views the scene definitions share.

#include "ui/Geometry.h"
#include "ui/UIControl.h"

#include <memory>
#include <string>

class UIButton;
class UIView;
class UIViewController;

// A system button that sends `action` to the screen on a tap, named by `identifier` for the device.
std::shared_ptr<UIButton> addActionButton(UIViewController& screen, const std::shared_ptr<UIView>& parent,
    const std::string& title, const std::string& identifier, CGRect frame, UIControl::Action action);
