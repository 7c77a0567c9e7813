// Instances of the application on one home folder, each a process of its own as a person starts
// them (the application binary, the same --home), against the stand-in service on loopback: what
// each one writes to the shared files is kept, and the device identifier is made once.

#include "HangGuard.h"
#include "MerchantService.h"
#include "SpawnedApplication.h"

#include "foundation/KeychainItemWrapper.h"
#include "foundation/NSPathUtilities.h"
#include "services/db/SqlDatabase.h"
#include "services/db/SqlRows.h"
#include "services/model/NSKeyedUnarchiver.h"
#include "Home/QvHomePageSearchModel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

std::string contentsOf(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SharedHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(service.start(0), 0);
        root = fs::temp_directory_path() / ("qvtest-shared-home-" + std::to_string(::getpid()));
        fs::remove_all(root);
        resources = root / "Resources";
        home = root / "home";
        fs::create_directories(home);
        ASSERT_EQ(copyResourcesNaming(resources, service.baseUrl()), "");
    }
    void TearDown() override
    {
        service.stop();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // Starts an instance on `script`; its screens and its log are named after `name`.
    pid_t start(const std::string& name, const std::string& script)
    {
        const fs::path scriptPath = root / (name + ".txt");
        std::ofstream(scriptPath) << script;
        std::vector<std::string> args { QV_APP_BINARY, "--resources", resources.string(), "--home", home.string(), "--script",
            scriptPath.string(), "--virtual-clock", "--log", logOf(name).string() };
        return spawnWithScreens(std::move(args), root / (name + ".screens"));
    }
    fs::path logOf(const std::string& name) const { return root / (name + ".log"); }

    // Each instance's exit status, in the order given; a hang is ended and counts as -1.
    static std::vector<int> finish(const std::vector<pid_t>& pids)
    {
        std::vector<int> statuses(pids.size(), -1);
        const auto deadline = std::chrono::steady_clock::now() + 4 * kHangGuard;
        std::size_t left = pids.size();
        std::vector<bool> done(pids.size(), false);
        while (left > 0 && std::chrono::steady_clock::now() < deadline) {
            for (std::size_t i = 0; i < pids.size(); ++i) {
                int status = 0;
                if (done[i] || pids[i] <= 0 || ::waitpid(pids[i], &status, WNOHANG) != pids[i])
                    continue;
                done[i] = true;
                --left;
                statuses[i] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (left > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        for (std::size_t i = 0; i < pids.size(); ++i) {
            if (!done[i] && pids[i] > 0) {
                ::kill(pids[i], SIGKILL);
                ::waitpid(pids[i], nullptr, 0);
            }
        }
        return statuses;
    }

    static std::string signIn()
    {
        return "expect 登录\ntype ibInputUserName demo\ntype ibInputPassword demo123\ntap 登录\nsettle\n";
    }

    MerchantService service;
    fs::path root;
    fs::path resources;
    fs::path home;
};

// Two instances, each given 60 general messages before its sign-in and then 20 searches: every
// message is in the store, and neither instance lost a write of the search history.
TEST_F(SharedHome, TwoInstancesKeepEveryMessageAndEveryHistoryWrite)
{
    std::vector<pid_t> pids;
    for (int instance = 0; instance < 2; ++instance) {
        std::string script = "expect 登录\n";
        for (int n = 1; n <= 60; ++n) {
            const int id = instance * 60 + n;
            script += "push active {\"aps\": {\"alert\": \"消息 " + std::to_string(id) + "\"}, \"messageId\": " + std::to_string(id) + "}\n";
        }
        script += signIn() + "tap 搜索\nsettle\n";
        for (int n = 1; n <= 20; ++n)
            script += "type ibInputSearch i" + std::to_string(instance) + "-" + std::to_string(n) + "\ntap actionSearchOK\nsettle\nback\nsettle\n";
        script += "quit\n";
        pids.push_back(start("instance" + std::to_string(instance), script));
    }
    EXPECT_EQ(finish(pids), (std::vector<int> { 0, 0 }));

    auto db = SqlDatabase::databaseWithPath((home / "Library/Caches/databaseCache/persistence.db").string());
    ASSERT_TRUE(db->open());
    auto rows = db->executeQuery("SELECT count(*) AS stored, count(DISTINCT messageId) AS ids FROM Message");
    ASSERT_TRUE(rows && rows->next());
    EXPECT_EQ(rows->longLongIntForColumn("stored"), 120);
    EXPECT_EQ(rows->longLongIntForColumn("ids"), 120);
    rows->close();
    db->close();

    for (int instance = 0; instance < 2; ++instance) {
        const std::string log = contentsOf(logOf("instance" + std::to_string(instance)));
        EXPECT_EQ(log.find("is not saved"), std::string::npos) << "instance " << instance;
        EXPECT_EQ(log.find("search history not written"), std::string::npos) << "instance " << instance;
        EXPECT_EQ(log.find("stale temporary files"), std::string::npos) << "instance " << instance;
    }
    // Last writer wins: the file holds a whole history, the last writer's 20 texts at least.
    auto kept = NSKeyedUnarchiver::unarchiveObjectWithFile<QvHomePageSearchModel>((home / "Library/Caches/historyCache/1001.ols").string());
    ASSERT_TRUE(kept && kept->items());
    EXPECT_GE(kept->items()->size(), 20u);
    const std::string last = kept->items()->front().substr(0, 3);
    for (int n = 20; n >= 1; --n)
        EXPECT_EQ((*kept->items())[static_cast<std::size_t>(20 - n)], last + std::to_string(n));
    std::vector<std::string> leftovers;
    for (const auto& entry : fs::directory_iterator(home / "Library/Caches/historyCache"))
        leftovers.push_back(entry.path().filename().string());
    EXPECT_EQ(leftovers.size(), 1u) << "no temporary file is left behind";
}

// Ten fresh starts at once on one new home, each signing in: one device identifier, the one the
// keychain keeps, in every sign-in request.
TEST_F(SharedHome, TenSimultaneousFreshStartsSignInWithOneDeviceIdentifier)
{
    std::vector<pid_t> pids;
    for (int instance = 0; instance < 10; ++instance)
        pids.push_back(start("start" + std::to_string(instance), signIn() + "quit\n"));
    EXPECT_EQ(finish(pids), std::vector<int>(10, 0));

    std::set<std::string> sent;
    for (int instance = 0; instance < 10; ++instance) {
        const std::string log = contentsOf(logOf("start" + std::to_string(instance)));
        const std::string key = "\"deviceId\": \"";
        const auto at = log.find(key);
        ASSERT_NE(at, std::string::npos) << "instance " << instance << " sent no sign-in";
        sent.insert(log.substr(at + key.size(), 36));
    }
    ASSERT_EQ(sent.size(), 1u) << testing::PrintToString(sent);
    NSSetHomeDirectory(home.string());
    EXPECT_EQ(KeychainItemWrapper("com.qv.merchant").objectForKey(kSecAttrService), *sent.begin());
}

} // namespace
