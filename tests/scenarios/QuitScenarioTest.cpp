// Quitting while an order's pictures load, as the person does who opens an order of many products
// and quits at once: the application's process ends with status 0, whichever way the run ends.
// The first picture is being decoded (held until the end begins), the next five are in mid-
// transfer (held by their server), the others wait their turn.

#include "AppScenario.h"
#include "EndingTheRun.h"
#include "LoopbackServer.h"
#include "PictureFiles.h"
#include "StandInScreens.h"

#include "Order/DeliveryOrderViewController.h"
#include "Order/OrderListItemModel.h"

#include "foundation/RunLoop.h"
#include "services/image/ImageLoader.h"
#include "ui/UIImage.h"
#include "ui/UINavigationController.h"
#include "ui/UIStoryboard.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scenario {
namespace {

using namespace EndingTheRun;

constexpr long long kOrderOfManyProducts = 1506010001506;
constexpr int kProductPictures = 12;

class QuitScenario : public AppScenario {
protected:
    void beforeLaunch() override { mainPage.emplace("MainPage", defineReplayingMainPageStoryboard); }
    void SetUp() override
    {
        AppScenario::SetUp();
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        const std::string picture = PictureFiles::png(4, 4, 1, std::vector<std::uint8_t>(16, 255));
        for (int i = 0; i < kProductPictures; ++i)
            pictures.on(picturePath(i), { 200, "image/png", picture, i == 0 ? LoopbackServer::Mode::Answer : LoopbackServer::Mode::Stall });
    }

    static std::string picturePath(int i) { return "/pictures/product-" + std::to_string(i) + ".png"; }

    // In a process of its own: signs in, opens an express order of kProductPictures products, waits
    // until its pictures are at work as the case says, and ends the run.
    [[noreturn]] void quitWhileThePicturesLoad(End how)
    {
        removeAtExit(bundle->root());
        signIn("demo", "demo123");
        nlohmann::json products = nlohmann::json::array();
        for (int i = 0; i < kProductPictures; ++i)
            products.push_back({ { "productName", "商品 " + std::to_string(i) }, { "httpImageUrl", pictures.url(picturePath(i)) } });
        const nlohmann::json body { { "order", { { "orderId", kOrderOfManyProducts }, { "orderType", 1 }, { "postType", 1 } } },
            { "orderProducts", products } };
        auto fault = MerchantService::Fault::replyWith(MerchantService::envelope("getOrderDetailByIdForMerchant", 200, "", body));
        fault.times = 1;
        service.setFault(QvOrderDetailViewController::kDetailPath, fault);

        auto decoding = std::make_shared<std::atomic<bool>>(false);
        ImageLoader::sharedManager().setImageDecoder([decoding](const std::string& bytes) {
            decoding->store(true);
            holdUntilTheEndBegins();
            return UIImage::imageWithData(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        });

        auto screen = UIStoryboard::storyboardWithName("Order")->instantiateViewControllerWithIdentifier("DeliveryOrderViewController");
        auto order = std::make_shared<QvOrderModle>();
        order->setOrderId(NSNumber(kOrderOfManyProducts));
        auto item = std::make_shared<OrderListItemModel>();
        item->setOrder(order);
        screen->setValueForKey("itemModel", item);
        rootNavigation()->pushViewController(screen, true);
        // The screen's half-second wait before its request, then its reply: the product rows
        // start their pictures.
        RunLoop::main().advance(1);
        if (!waitForLoadingHidden())
            std::_Exit(kNeverUnderWay);
        waitUntilUnderWay([&] {
            for (int i = 1; i < kProductPictures; ++i)
                if (pictures.requestCount(picturePath(i)) != (i < 6 ? 1 : 0))
                    return false;
            return decoding->load();
        });
        endTheRun(how);
    }

    LoopbackServer pictures;
    std::optional<ScopedStoryboard> mainPage;
};

TEST_F(QuitScenario, QuittingWhileAnOrdersPicturesLoadEndsTheProcessWithStatusZero)
{
    for (End how : kEveryEnd) {
        SCOPED_TRACE(std::string("ended by ") + describe(how));
        EXPECT_EXIT(quitWhileThePicturesLoad(how), testing::ExitedWithCode(0), endedCleanly());
    }
}

}
}
