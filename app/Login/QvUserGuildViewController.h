#pragma once
// The user guide: its pages come from the storyboard; its exit leads to a new sign-in stack.

#include "ui/UIViewController.h"

#include <memory>

class UIControl;

class QvUserGuildViewController : public UIViewController {
public:
    std::string className() const override { return "QvUserGuildViewController"; }

    void actionExit(const std::shared_ptr<UIControl>& sender);

protected:
    friend class UIViewController;
    QvUserGuildViewController() = default;
};
