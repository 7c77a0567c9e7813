#include "Test/TestMainViewController.h"

#include "QvKit/QvTabView.h"

#include "foundation/RunLoop.h"

std::vector<QvTabViewItem> TestMainViewController::pageTable()
{
    // Pages 1 and 2 are two screens of one scene.
    return {
        { "TestNet", "Test", "TestNet" },
        { "page2", "Test", "Test2" },
        { "page3", "Test", "Test2" },
        { "page4", "Test", "Test1" },
    };
}

void TestMainViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    if (auto tab = ibTab()) {
        tab->setContents(pageTable());
        tab->reload(self<UIViewController>());
    }
    // The screen stays until this has run; the tab view may be gone by then.
    auto screen = self<TestMainViewController>();
    dispatch_after_main(kSelectFirstPageDelay, [screen] {
        if (auto tab = screen->ibTab())
            tab->setIndex(0);
    });
}
