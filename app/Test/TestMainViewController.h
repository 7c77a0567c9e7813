#pragma once
// A developer screen that shows the tab view with four pages of the storyboard "Test" and
// selects the first page one second after its view has loaded.

#include "QvKit/QvTabViewItem.h"

#include "ui/UIViewController.h"

#include <memory>
#include <vector>

class QvTabView;

class TestMainViewController : public UIViewController {
public:
    // The pages, in order.
    static std::vector<QvTabViewItem> pageTable();
    static constexpr double kSelectFirstPageDelay = 1;

    std::string className() const override { return "TestMainViewController"; }

    // Outlet, connected by the storyboard.
    std::shared_ptr<QvTabView> ibTab() const { return m_ibTab.lock(); }
    void setIbTab(const std::shared_ptr<QvTabView>& tab) { m_ibTab = tab; }

    void viewDidLoad() override;

protected:
    friend class UIViewController;
    TestMainViewController() = default;

private:
    std::weak_ptr<QvTabView> m_ibTab;
};
