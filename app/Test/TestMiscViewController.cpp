/*
 * A developer screen that exercises kit features on the views the "Test" storyboard connects. On
 * load it adds keyboard avoidance, a pull-to-refresh header and a load-more footer to the scroll
 * view, and starts a cached image load. The scan button starts a scanning service. Each refresh
 * block logs, then ends its own refreshing after kEndRefreshDelay. btnLogin and btn1 do nothing.
 */
#include "Test/TestMiscViewController.h"

#include "QvKit/QvTabView.h"
#include "QvKit/QvZbarService.h"
#include "QvKit/UIImageView+ImageCache.h"
#include "QvKit/UIScrollView+AutoKeyboard.h"
#include "Test/TwDIYAnimationHeader.h"

#include "foundation/NSLog.h"
#include "foundation/RunLoop.h"
#include "services/refresh/LoadMoreNormalFooter.h"
#include "services/refresh/UIScrollView+Refresh.h"
#include "ui/UIImage.h"
#include "ui/UIImageView.h"

void TestMiscViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    // Its contents are never set: it has no pages.
    if (auto tab = ibT())
        tab->reload(self<UIViewController>());

    // The blocks hold only a weak pointer, so they do not keep the screen alive; if it is gone
    // when a delay ends, lock gives null and nothing runs.
    std::weak_ptr<TestMiscViewController> weak = weakSelf<TestMiscViewController>();
    if (auto scroll = ibS()) {
        UIScrollViewAutoKeyboard::AutoKeyboard(scroll);
        setRefreshHeader(*scroll, RefreshHeader::headerWithRefreshingBlock<TwDIYAnimationHeader>([weak] {
            NSLog("2");
            // Ends the refresh later by finding the header again through the screen's outlet,
            // since any link in that chain may be gone by then.
            dispatch_after_main(kEndRefreshDelay, [weak] {
                auto screen = weak.lock();
                auto scroll = screen ? screen->ibS() : nullptr;
                if (auto header = scroll ? refreshHeader(*scroll) : nullptr)
                    header->endRefreshing();
            });
        }));
        // Triggered once the end of the 600-tall content comes into view.
        setLoadMoreFooter(*scroll, LoadMoreNormalFooter::footerWithRefreshingBlock([weak] {
            NSLog("1");
            dispatch_after_main(kEndRefreshDelay, [weak] {
                auto screen = weak.lock();
                auto scroll = screen ? screen->ibS() : nullptr;
                if (auto footer = scroll ? loadMoreFooter(*scroll) : nullptr)
                    footer->endRefreshing();
            });
        }));
    }
    // Loads kImageAddress into the image view, passing the bundled image "img" along with it.
    if (auto image = ibImg())
        UIImageViewImageCache::cacheImageWithURL(image, kImageAddress, UIImage::imageNamed("img"));
}

void TestMiscViewController::zbarClick(const std::shared_ptr<UIControl>&)
{
    // Each tap makes a new service that replaces the one held in m_zbar; the callback ignores the
    // scan result.
    m_zbar = QvZbarService::initZbarService(self<UIViewController>());
    m_zbar->setCallBack([](const std::optional<std::string>&) { });
    m_zbar->startScan();
}

void TestMiscViewController::btnLogin(const std::shared_ptr<UIControl>&) { }

void TestMiscViewController::btn1(const std::shared_ptr<UIControl>&) { }
