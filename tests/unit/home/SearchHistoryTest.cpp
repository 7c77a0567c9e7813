#include "AppDelegate.h"
#include "CraftedFiles.h"
#include "Home/QvHomePageSearchModel.h"
#include "Home/QvHomePageSearchViewController.h"
#include "KitTest.h"
#include "LogCapture.h"
#include "Models/QvModelSignin.h"
#include "QvKit/QvHud.h"
#include "StandInOrderList.h"
#include "StandInScreens.h"
#include "Storage/QvLog.h"
#include "TestBundle.h"

#include "device/Device.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSPathUtilities.h"
#include "foundation/RunLoop.h"
#include "services/hud/Hud.h"
#include "services/model/JsonAdapter.h"
#include "services/model/NSKeyedArchiver.h"
#include "services/model/NSKeyedUnarchiver.h"
#include "ui/UIApplication.h"
#include "ui/UILabel.h"
#include "ui/UINavigationController.h"
#include "ui/UINavigationItem.h"
#include "ui/UIStoryboard.h"
#include "ui/UITableViewCell.h"
#include "ui/UITextField.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <cerrno>
#include <iterator>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using json = nlohmann::json;
using Texts = std::vector<std::string>;

// An operator signed in (by model: no service is needed), the sign-in stack, the order list a
// stand-in that keeps what it is handed, and the device to type and tap.
class SearchHistoryTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        bundle = std::make_unique<TestBundle>();
        orderList.emplace("Order", defineStandInOrderListStoryboard);
        logCapture.attach();
        auto application = UIApplication::make();
        UIApplication::setSharedApplication(application);
        delegate = AppDelegate::make();
        application->setDelegate(delegate);
        delegate->showFirstController();
        signInAs(json { { "name", "demo" }, { "sysUserId", 11 } });
        device = Device::make();
    }
    void TearDown() override
    {
        logCapture.detach();
        device.reset();
        delegate.reset();
        orderList.reset();
        KitTest::TearDown();
        bundle.reset();
    }

    void signInAs(const std::optional<json>& sysUser)
    {
        json body = json::object();
        if (sysUser)
            body["sysUser"] = *sysUser;
        delegate->setModelSignin(JsonAdapter::modelOfClass<QvModelSignin>(json { { "head", { { "status", 200 } } }, { "body", body } }));
    }
    std::shared_ptr<UINavigationController> navigation() const { return delegate->getMainNavigation(); }
    // A new search screen on top of the stack, its history read when the table first asks.
    std::shared_ptr<QvHomePageSearchViewController> open()
    {
        settle();
        navigation()->popToRootViewControllerAnimated(false);
        auto screen = UIStoryboard::storyboardWithName("MainPage")->instantiateViewControllerWithIdentifier("QvHomePageSearchViewController");
        navigation()->pushViewController(screen, false);
        RunLoop::main().runPending();
        return std::dynamic_pointer_cast<QvHomePageSearchViewController>(screen);
    }
    void run(const std::string& command)
    {
        auto result = device->execute(command);
        ASSERT_TRUE(result.ok) << command << ": " << result.message;
    }
    static void settle() { RunLoop::main().advance(UIViewController::kTransitionDuration + 0.01); }
    std::shared_ptr<StandInOrderList> openedList() const { return std::dynamic_pointer_cast<StandInOrderList>(navigation()->topViewController()); }
    // Types and searches; answers the results list it opened (the stack then goes back to the search).
    std::shared_ptr<StandInOrderList> search(const std::string& text)
    {
        run("type ibInputSearch " + text);
        run("tap actionSearchOK");
        return backFromResults();
    }
    std::shared_ptr<StandInOrderList> backFromResults()
    {
        auto opened = openedList();
        settle();
        if (opened)
            navigation()->popViewControllerAnimated(false);
        return opened;
    }
    static Texts rows(QvHomePageSearchViewController& screen)
    {
        Texts texts;
        for (auto& cell : screen.ibTableView()->visibleCells())
            texts.push_back(cell->textLabel()->text());
        return texts;
    }
    static std::string folder() { return NSCachesDirectoryPath() + "/historyCache"; }
    static std::optional<Texts> onFile(const std::string& name)
    {
        auto model = NSKeyedUnarchiver::unarchiveObjectWithFile<QvHomePageSearchModel>(folder() + "/" + name);
        if (!model)
            return std::nullopt;
        return model->items().value_or(Texts {});
    }
    static void writeFile(const std::string& name, const std::string& contents)
    {
        NSFileManager::defaultManager().createDirectoryAtPath(folder(), true);
        ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(folder() + "/" + name, contents));
    }
    static std::string archive(const Texts& items)
    {
        auto model = std::make_shared<QvHomePageSearchModel>();
        model->setItems(items);
        return NSKeyedArchiver::archivedDataWithRootObject(model).value();
    }
    bool logged(const std::string& text) { return logCapture.logged(text); }

    std::unique_ptr<TestBundle> bundle;
    std::optional<ScopedStoryboard> orderList;
    LogCapture logCapture { std::make_shared<QvLog>() };
    std::shared_ptr<MemoryLogSink> memory = logCapture.memory;
    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<Device> device;
};

TEST_F(SearchHistoryTest, EachSearchOpensItsResultsAndGoesToTheFrontOfTheHistoryOnce)
{
    auto screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(navigation()->topViewController()->navigationItem()->titleView(), screen->ibSearchView());
    EXPECT_FALSE(navigation()->isNavigationBarHidden());
    run("expect [ibInputSearch: (输入关键字搜索)]");

    for (const char* text : { "a", "b", "a" }) {
        SCOPED_TRACE(text);
        auto opened = search(text);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->text("keyword"), text);
        EXPECT_EQ(opened->number("pageType"), NSNumber(0));
        EXPECT_EQ(opened->number("postType"), NSNumber(0));
        EXPECT_FALSE(opened->has("orderType"));
        EXPECT_FALSE(opened->has("listTitle"));
        EXPECT_EQ(screen->ibInputSearch()->text(), "") << "the field is emptied";
    }
    EXPECT_EQ(screen->searchHistory(), (Texts { "a", "b" }));
    EXPECT_EQ(onFile("11.ols"), (Texts { "a", "b" }));
    EXPECT_EQ(rows(*screen), (Texts { "a", "b" }));

    auto next = open();
    EXPECT_EQ(rows(*next), (Texts { "a", "b" })) << "a new screen reads the file";
}

TEST_F(SearchHistoryTest, AnEmptyTextOnlyToasts)
{
    auto screen = open();
    run("tap actionSearchOK");
    ASSERT_TRUE(QvHud::toastHud());
    EXPECT_EQ(QvHud::toastHud()->detailsLabelText(), "请输入搜索内容");
    EXPECT_EQ(navigation()->topViewController(), screen);
    EXPECT_TRUE(screen->searchHistory().empty());
    EXPECT_FALSE(onFile("11.ols")) << "nothing written";
}

TEST_F(SearchHistoryTest, TheHeaderAndFooterShowOnlyWithAHistoryAndClearingEmptiesTheFile)
{
    auto screen = open();
    auto table = screen->ibTableView();
    EXPECT_EQ(screen->titleForHeaderInSection(*table, 0), std::nullopt);
    EXPECT_EQ(screen->viewForFooterInSection(*table, 0), nullptr);
    run("absent 搜索历史");
    run("absent 清空搜索历史");

    search("milk");
    EXPECT_EQ(screen->titleForHeaderInSection(*table, 0), "搜索历史");
    auto footer = std::dynamic_pointer_cast<UITableViewCell>(screen->viewForFooterInSection(*table, 0));
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->reuseIdentifier(), "footer");
    EXPECT_EQ(rows(*screen), (Texts { "milk" }));
    run("expect 搜索历史");

    run("tap actionClearHistory");
    EXPECT_TRUE(screen->searchHistory().empty());
    EXPECT_TRUE(rows(*screen).empty());
    run("absent 搜索历史");
    EXPECT_EQ(onFile("11.ols"), Texts {}) << "the file stays, holding an empty history";
    EXPECT_TRUE(rows(*open()).empty());
}

TEST_F(SearchHistoryTest, ARowTapSearchesAgainWithoutReorderingOrTouchingTheField)
{
    auto screen = open();
    search("a");
    search("b");
    run("type ibInputSearch half");
    run("row 1");
    auto opened = backFromResults();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->text("keyword"), "a");
    EXPECT_EQ(screen->searchHistory(), (Texts { "b", "a" }));
    EXPECT_EQ(onFile("11.ols"), (Texts { "b", "a" }));
    EXPECT_EQ(screen->ibInputSearch()->text(), "half");
}

TEST_F(SearchHistoryTest, ATextHeldTwiceInTheFileIsHeldOnceAtTheFrontAfterItsNextSearch)
{
    writeFile("11.ols", archive({ "x", "y", "x", "z" }));
    auto screen = open();
    EXPECT_EQ(rows(*screen), (Texts { "x", "y", "x", "z" }));
    search("x");
    EXPECT_EQ(screen->searchHistory(), (Texts { "x", "y", "z" }));
    EXPECT_EQ(onFile("11.ols"), (Texts { "x", "y", "z" }));
}

TEST_F(SearchHistoryTest, EachOperatorSeesOnlyHisOwnHistory)
{
    open();
    search("a");
    signInAs(json { { "name", "clerk" }, { "sysUserId", 12 } });
    auto clerk = open();
    EXPECT_TRUE(rows(*clerk).empty());
    search("b");
    EXPECT_EQ(onFile("11.ols"), (Texts { "a" }));
    EXPECT_EQ(onFile("12.ols"), (Texts { "b" }));
    signInAs(json { { "name", "demo" }, { "sysUserId", 11 } });
    EXPECT_EQ(rows(*open()), (Texts { "a" }));
}

TEST_F(SearchHistoryTest, AnUnreadableFileIsAnEmptyHistoryThatTheNextSearchReplaces)
{
    const std::string whole = archive({ "kept" });
    struct Case {
        const char* name;
        std::string contents;
    };
    const Case cases[] = {
        { "truncated archive", whole.substr(0, whole.size() / 2) },
        { "not an archive", "\x89PNG\r\n\x1a\n" },
        { "empty file", "" },
        { "an archive of another kind", R"({"$archiver":"NSKeyedArchiver","root":{"$class":"NoSuchClass","items":["a"]}})" },
        { "texts that are not texts", R"({"$archiver":"NSKeyedArchiver","root":{"$class":"QvHomePageSearchModel","items":[1,{"a":2}]}})" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("11.ols", c.contents);
        auto screen = open();
        EXPECT_TRUE(rows(*screen).empty());
        EXPECT_TRUE(logged("is not a readable history"));
        search("q");
        EXPECT_EQ(onFile("11.ols"), (Texts { "q" }));
    }
}

// What is in the file's place and was not read (no regular file, or beyond the bound) may be a
// history of its own: it is left as it is, and searches go on with a history in memory only.
TEST_F(SearchHistoryTest, WhatWasNotReadIsLeftAsItIsAndNeverWrittenOver)
{
    namespace fs = std::filesystem;
    const std::string path = folder() + "/11.ols";
    for (auto kind : crafted::kNotAFile) {
        SCOPED_TRACE(crafted::nameOf(kind));
        ASSERT_TRUE(crafted::plant(kind, path));
        const auto planted = fs::symlink_status(path).type();
        const auto plantedSize = kind == crafted::NotAFile::SparseFile ? fs::file_size(path) : 0;
        testing::internal::CaptureStderr();
        auto screen = open();
        const std::string console = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(rows(*screen).empty());
        EXPECT_NE(console.find("file refused: " + path), std::string::npos) << console;
        EXPECT_TRUE(logged("search history file " + path + " was not read ("));
        auto results = search("q");
        ASSERT_TRUE(results);
        EXPECT_EQ(results->text("keyword"), "q");
        EXPECT_EQ(rows(*screen), (Texts { "q" }));
        EXPECT_TRUE(logged("search history not written to " + path + ": the file there was not read ("));
        EXPECT_EQ(fs::symlink_status(path).type(), planted);
        if (kind == crafted::NotAFile::SparseFile) {
            EXPECT_EQ(fs::file_size(path), plantedSize);
        }
        fs::remove(path);
    }
}

// A full disk: the search goes on, the file keeps the history it held, and the log says why.
TEST_F(SearchHistoryTest, AWriteThatFailsLeavesTheFileAsItWasAndSaysWhy)
{
    writeFile("11.ols", archive({ "kept" }));
    auto screen = open();
    NSFileManager::setWriteFaultForTesting(NSFileManager::WriteFault { 7, ENOSPC });
    auto results = search("q");
    NSFileManager::setWriteFaultForTesting(std::nullopt);
    ASSERT_TRUE(results);
    EXPECT_EQ(onFile("11.ols"), (Texts { "kept" }));
    EXPECT_TRUE(logged("search history not written to " + folder() + "/11.ols: No space left on device; the file keeps what it held"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder()), {}), 1) << "no temporary file is left";
    search("r");
    EXPECT_EQ(onFile("11.ols"), (Texts { "r", "q", "kept" })) << "the next write that can keeps all of it";
}

// There is no limit on the number of texts: a history of 125,000 texts of 32 characters (4.25 MB)
// is read whole, and the next search keeps every text of it.
TEST_F(SearchHistoryTest, ALargeHistoryIsReadWholeAndTheNextSearchKeepsAllOfIt)
{
    Texts texts;
    for (int i = 0; i < 125000; ++i) {
        const std::string number = std::to_string(1506010000000LL + i);
        texts.push_back(number + std::string(32 - number.size(), 'x'));
    }
    const std::string whole = archive(texts);
    ASSERT_GT(whole.size(), 4u << 20);
    ASSERT_LE(whole.size(), QvHomePageSearchViewController::kMaxHistoryFileLength);
    writeFile("11.ols", whole);
    auto screen = open();
    EXPECT_EQ(screen->searchHistory().size(), texts.size());
    search("1506010000729");
    auto kept = onFile("11.ols");
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->size(), texts.size() + 1);
    EXPECT_EQ(kept->front(), "1506010000729");
    EXPECT_TRUE(std::equal(texts.begin(), texts.end(), kept->begin() + 1));
}

TEST_F(SearchHistoryTest, PlantedLinksAreReplacedAndWhatTheyPointAtIsLeftAlone)
{
    namespace fs = std::filesystem;
    const std::string elsewhere = bundle->root() + "/elsewhere";
    fs::create_directories(elsewhere);
    const std::string victim = elsewhere + "/victim.ols";
    std::ofstream(victim) << archive({ "someone else's" });

    // The history file a link to another file: read through it, written beside it.
    fs::create_directories(folder());
    fs::create_symlink(victim, folder() + "/11.ols");
    auto screen = open();
    EXPECT_EQ(rows(*screen), (Texts { "someone else's" }));
    search("q");
    EXPECT_FALSE(fs::is_symlink(folder() + "/11.ols"));
    EXPECT_EQ(onFile("11.ols"), (Texts { "q", "someone else's" }));
    EXPECT_EQ(NSFileManager::defaultManager().contentsAtPath(victim), archive({ "someone else's" }));

    // The history folder a link to another folder: a folder of our own takes its place.
    fs::remove_all(folder());
    fs::create_symlink(elsewhere, folder());
    open();
    search("r");
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder())));
    EXPECT_EQ(onFile("11.ols"), (Texts { "r" })) << "the folder was replaced before the history was read";
    EXPECT_FALSE(fs::exists(elsewhere + "/11.ols"));
    EXPECT_EQ(NSFileManager::defaultManager().contentsAtPath(victim), archive({ "someone else's" }));
}

TEST_F(SearchHistoryTest, TemporaryFilesLeftByKilledWritesGoAtTheNextWriteAndAnotherInstancesStay)
{
    // A process that has ended; its number is not used again within the test.
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ASSERT_GT(ended, 0);
    ::waitpid(ended, nullptr, 0);
    // What a write ended by a kill leaves: the writer's own temporary file, named as it names it.
    auto leftover = [](const std::string& name, pid_t writer) {
        std::string path = folder() + "/" + name + "." + std::to_string(writer) + ".XXXXXX";
        int fd = ::mkstemp(path.data());
        EXPECT_GE(fd, 0);
        ::close(fd);
        return path;
    };
    writeFile("11.ols", archive({ "kept" }));
    std::vector<std::string> stale;
    for (int kill = 0; kill < 3; ++kill)
        stale.push_back(leftover("11.ols", ended));
    // Another instance's write in progress, on the same home.
    const std::string inFlight = leftover("11.ols", ::getppid());
    const std::string otherOperators = leftover("12.ols", ended);
    writeFile("11.ols.old", "not ours");

    open();
    search("q");
    EXPECT_EQ(onFile("11.ols"), (Texts { "q", "kept" }));
    for (const auto& path : stale)
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    EXPECT_TRUE(std::filesystem::exists(inFlight)) << "a living writer's file is its own";
    EXPECT_TRUE(std::filesystem::exists(otherOperators)) << "another operator's history is his to tidy";
    EXPECT_TRUE(std::filesystem::exists(folder() + "/11.ols.old"));
    EXPECT_TRUE(logged("removed 3 stale temporary files of the search history"));
}

TEST_F(SearchHistoryTest, TheFileIsNamedAfterTheOperatorsIdInDecimalAndOnlyAnOperatorWithoutOneSharesTheFixedName)
{
    struct Case {
        const char* name;
        std::optional<json> sysUser;
        std::string file;
    };
    const Case cases[] = {
        { "a whole id written with a point", json { { "sysUserId", 1001.0 } }, "1001.ols" },
        { "a large whole id written with a point", json { { "sysUserId", 2000000000000.0 } }, "2000000000000.ols" },
        { "a fractional id", json { { "sysUserId", 1.5 } }, "1.5.ols" },
        { "a negative id", json { { "sysUserId", -3 } }, "-3.ols" },
        { "no operator record", std::nullopt, QvHomePageSearchViewController::kNoUserFileName },
        { "no id", json { { "name", "x" } }, QvHomePageSearchViewController::kNoUserFileName },
        { "an id that is text", json { { "sysUserId", "../../escape" } }, QvHomePageSearchViewController::kNoUserFileName },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder());
        signInAs(c.sysUser);
        open();
        search("t");
        EXPECT_EQ(onFile(c.file), (Texts { "t" }));
        std::vector<std::string> names;
        for (auto& entry : std::filesystem::directory_iterator(folder()))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, (std::vector<std::string> { c.file }));
        EXPECT_EQ(logged("without a sysUserId"), c.file == QvHomePageSearchViewController::kNoUserFileName);
        memory->clear();
    }
    EXPECT_FALSE(std::filesystem::exists(NSCachesDirectoryPath() + "/../escape.ols"));
}

TEST_F(SearchHistoryTest, FortyTypedCharactersAreCutTo32)
{
    auto screen = open();
    const std::string forty(40, 'k');
    run("type ibInputSearch " + forty);
    EXPECT_EQ(screen->ibInputSearch()->text(), forty.substr(0, 32));
    run("tap actionSearchOK");
    backFromResults();
    EXPECT_EQ(screen->searchHistory(), (Texts { forty.substr(0, 32) }));
}

} // namespace
