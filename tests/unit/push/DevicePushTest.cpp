/*
 * Checks what the simulated device adds around push handling. It turns a --launch-push file into
 * launch options. It also writes status lines for a banner, an opened address and the end of the
 * process. The fixture clears the shared application before and after each test. TearDown also
 * dismisses the banner, drops the exit handler, puts the run loop back on its virtual clock and
 * deletes the temporary payload file.
 */
#include "device/Device.h"
#include "device/SystemEvents.h"

#include "foundation/NSPathUtilities.h"
#include "foundation/RunLoop.h"
#include "services/banner/StatusBarBanner.h"
#include "ui/UIApplication.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

// What the device adds for push: the launch option, and what it shows of the platform outside
// the view tree.
class DevicePushTest : public testing::Test {
protected:
    void SetUp() override { UIApplication::setSharedApplication(nullptr); }
    void TearDown() override
    {
        StatusBarBanner::dismiss();
        UIApplication::setExitHandler(nullptr);
        UIApplication::setSharedApplication(nullptr);
        RunLoop::main().setVirtualClock(true);
        std::filesystem::remove(file);
    }

    // Writes `contents` to the temporary file and passes it to prepare as a command line with
    // --launch-push, then returns the launch options the device built. prepare must report no
    // error even for a bad file, so a bad payload shows only as absent options.
    std::optional<nlohmann::json> launchOptionsFor(const std::string& contents)
    {
        std::ofstream(file) << contents;
        std::vector<std::string> args = { "qvmerchant", "--virtual-clock", "--launch-push", file.string() };
        // argv holds pointers into the strings of `args`, so `args` must stay alive and unchanged
        // until prepare has returned.
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        auto device = Device::make();
        EXPECT_EQ(device->prepare(static_cast<int>(argv.size()), argv.data()), std::nullopt);
        return device->launchOptions();
    }

    // The process id in the name keeps two test processes that run at once from writing the same
    // file.
    std::filesystem::path file = std::filesystem::path(NSTemporaryDirectory()) / ("launch-push-" + std::to_string(::getpid()) + ".json");
};

TEST_F(DevicePushTest, LaunchPushPutsThePayloadUnderThePlatformsKeyAndABadFileLaunchesWithout)
{
    auto options = launchOptionsFor(R"({"aps": {"alert": "新订单"}, "pushType": "1", "orderId": "9"})");
    ASSERT_TRUE(options);
    EXPECT_EQ((*options)[UIApplicationLaunchOptionsRemoteNotificationKey]["orderId"], "9");

    EXPECT_FALSE(launchOptionsFor("[1, 2]")) << "a payload is an object";
    EXPECT_FALSE(launchOptionsFor("{not json"));
    EXPECT_FALSE(Device::make()->launchOptions()) << "no option, no notification";
}

TEST_F(DevicePushTest, TheBannerTheOpenedAddressAndTheEndOfTheProcessAreShown)
{
    // Nothing has been shown yet in this test, so the status lines start out empty.
    EXPECT_EQ(SystemEvents::statusLines(), "");
    StatusBarBanner::showWithStatus("新订单", 3.0, StatusBarBannerStyleError);
    UIApplication::sharedApplication()->openURL("itms-services:///?action=download-manifest;url=http://h/m.plist");
    EXPECT_EQ(SystemEvents::statusLines(),
        "▔▔ banner (error style): 新订单 ▔▔\n⇗ opened itms-services:///?action=download-manifest;url=http://h/m.plist\n");

    std::ostringstream out;
    std::vector<int> ended;
    // The callback is handed the status in place of the process ending, so exitProcess(3) comes
    // back and both the recorded status and the report text can be checked.
    SystemEvents::installExitReport(out, [&](int status) { ended.push_back(status); });
    UIApplication::sharedApplication()->exitProcess(3);
    EXPECT_EQ(ended, std::vector<int> { 3 });
    EXPECT_NE(out.str().find("■ the application ended with status 3"), std::string::npos) << out.str();
}

} // namespace
