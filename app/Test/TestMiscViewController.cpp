#include "Test/TestMiscViewController.h"

#include "QvKit/QvTabView.h"
#include "QvKit/QvZbarService.h"
#include "QvKit/UIImageView+ImageCache.h"
#include "QvKit/UIScrollView+AutoKeyboard.h"
#include "Test/TwDIYAnimationHeader.h"

#include "foundation/NSLog.h"
#include "foundation/RunLoop.h"
#include "services/refresh/MJRefreshAutoNormalFooter.h"
#include "services/refresh/UIScrollView+MJRefresh.h"
#include "ui/UIImage.h"
#include "ui/UIImageView.h"

void TestMiscViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    // Its contents are never set: it has no pages.
    if (auto tab = ibT())
        tab->reload(self<UIViewController>());

    std::weak_ptr<TestMiscViewController> weak = weakSelf<TestMiscViewController>();
    if (auto scroll = ibS()) {
        UIScrollViewAutoKeyboard::AutoKeyboard(scroll);
        setMj_header(*scroll, MJRefreshHeader::headerWithRefreshingBlock<TwDIYAnimationHeader>([weak] {
            NSLog("2");
            dispatch_after_main(kEndRefreshDelay, [weak] {
                auto screen = weak.lock();
                auto scroll = screen ? screen->ibS() : nullptr;
                if (auto header = scroll ? mj_header(*scroll) : nullptr)
                    header->endRefreshing();
            });
        }));
        setMj_footer(*scroll, MJRefreshAutoNormalFooter::footerWithRefreshingBlock([weak] {
            NSLog("1");
            dispatch_after_main(kEndRefreshDelay, [weak] {
                auto screen = weak.lock();
                auto scroll = screen ? screen->ibS() : nullptr;
                if (auto footer = scroll ? mj_footer(*scroll) : nullptr)
                    footer->endRefreshing();
            });
        }));
    }
    if (auto image = ibImg())
        UIImageViewImageCache::cacheImageWithURL(image, kImageAddress, UIImage::imageNamed("img"));
}

void TestMiscViewController::zbarClick(const std::shared_ptr<UIControl>&)
{
    m_zbar = QvZbarService::initZbarService(self<UIViewController>());
    m_zbar->setCallBack([](const std::optional<std::string>&) { });
    m_zbar->startScan();
}

void TestMiscViewController::btnLogin(const std::shared_ptr<UIControl>&) { }

void TestMiscViewController::btn1(const std::shared_ptr<UIControl>&) { }
