/*
 * Tests URL parsing, the web view's request and page text, named images, and the image view's
 * layout hook. Named images are looked up in a settable images folder, and a relative folder is
 * resolved against the main bundle's resource path. An @2x file gives a size in points that is
 * half its pixels. A picture is decoded once and then kept until the bundle changes. The hook
 * tests set static hooks that the KitTest fixture puts back afterwards.
 */
#include "KitTest.h"
#include "PictureFiles.h"
#include "foundation/NSBundle.h"
#include "foundation/NSURL.h"
#include "ui/UIActivityIndicatorView.h"
#include "ui/UIImage.h"
#include "ui/UIImageView.h"
#include "ui/UIWebView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(NSURLTest, ValidAndInvalidTexts)
{
    struct Case {
        const char* text;
        bool valid;
        const char* host;
        const char* path;
    } cases[] = {
        { "http://127.0.0.1:8080/merchant-service/interface/x.do?a=1#f", true, "127.0.0.1", "/merchant-service/interface/x.do" },
        { "itms-services:///?action=download-manifest;url=https://h/m.plist", true, "", "/" },
        { "https://img.example.com/a%20b.png", true, "img.example.com", "/a%20b.png" },
        { "relative/path", true, "", "relative/path" },
        { "http://host/a b.png", false, "", "" },
        { "http://host/商品.png", false, "", "" },
        { "http://host/%zz", false, "", "" },
        { "http://host/%4", false, "", "" },
        { "1http://host/", false, "", "" },
        { "http://host:99999999/", false, "", "" },
    };
    // A space, raw non-ASCII text, a bad or cut-short percent escape, a scheme starting with a
    // digit or a port out of range each give null. A valid URL keeps its text exactly as its
    // absolute string.
    for (auto& c : cases) {
        auto url = NSURL::URLWithString(c.text);
        EXPECT_EQ(url != nullptr, c.valid) << c.text;
        if (url && c.valid) {
            EXPECT_EQ(url->host(), c.host) << c.text;
            EXPECT_EQ(url->path(), c.path) << c.text;
            EXPECT_EQ(url->absoluteString(), c.text);
        }
    }
    EXPECT_EQ(NSURL::URLWithString("http://h:8080/")->port(), 8080);
}

// The hook slots go back to the application's after each of these.
using UIWebViewTest = KitTest;
using UIImageViewTest = KitTest;

TEST_F(UIWebViewTest, KeepsTheRequestAndShowsTheTextTheDeviceLoaded)
{
    auto web = UIView::make<UIWebView>();
    std::shared_ptr<UIWebView> reported;
    // The hook receives the view that started the load, so the test can see that loadRequest
    // passes in the same view.
    UIWebView::setLoadHook([&](const std::shared_ptr<UIWebView>& view) { reported = view; });
    web->setLoadedPageText("old page");
    web->loadRequest(NSURLRequest::requestWithURL(NSURL::URLWithString("http://127.0.0.1/noservice")));
    EXPECT_EQ(reported, web);
    EXPECT_EQ(web->request()->URL()->path(), "/noservice");
    EXPECT_FALSE(web->loadedPageText()) << "the old page goes with a new load";
    web->setLoadedPageText("服务暂停");
    EXPECT_EQ(web->visibleText(), "服务暂停");
}

struct UIImageTest : KitTest {
    void SetUp() override
    {
        KitTest::SetUp();
        // The folder name carries the process id, so test runs going on at the same time neither
        // share nor delete each other's pictures.
        folder = std::filesystem::temp_directory_path() / ("ui_views_images_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        writePng(folder / "DefaultImage-M@2x.png", 100, 60);
        writePng(folder / "img.png", 7, 5);
        std::filesystem::create_directories(folder.parent_path() / "outside");
        UIImage::setImagesFolder(folder.string());
    }
    void TearDown() override
    {
        // Removes the per-process folder together with every picture written into it.
        KitTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    static void writePng(const std::filesystem::path& path, int w, int h)
    {
        std::filesystem::create_directories(path.parent_path());
        // Every byte, alpha included, is 200, so the picture is a uniform translucent grey.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h * 4), 200);
        std::ofstream file(path, std::ios::binary);
        file << PictureFiles::png(w, h, 4, pixels);
        // flush returns the stream, which tests false if a write failed, so a failed write stops
        // the set-up.
        ASSERT_TRUE(file.flush());
    }
    std::filesystem::path folder;
};

TEST_F(UIImageTest, NamedImagesCarryTheirScaleAndName)
{
    auto retina = UIImage::imageNamed("DefaultImage-M");
    ASSERT_TRUE(retina);
    // The @2x file is 100 × 60 pixels, read at scale 2 as 50 × 30 points, and the name is kept
    // without the suffix.
    EXPECT_EQ(retina->size(), (CGSize { 50, 30 }));
    EXPECT_EQ(retina->name(), "DefaultImage-M");
    EXPECT_EQ(UIImage::imageNamed("DefaultImage-M"), retina) << "cached";
    EXPECT_EQ(UIImage::imageNamed("img")->size(), (CGSize { 7, 5 }));

    EXPECT_FALSE(UIImage::imageNamed("ic_users_default"));
    // A name that climbs out with .. is refused, even when it leads back into the same folder.
    EXPECT_FALSE(UIImage::imageNamed("../" + folder.filename().string() + "/img.png")) << "no way out of the folder";
    EXPECT_FALSE(UIImage::imageWithData({ 1, 2, 3 })) << "not an image";

    auto view = UIImageView::makeWithImage(retina);
    EXPECT_EQ(view->frame().size, retina->size());
    // An image view describes itself by its image's name in brackets.
    EXPECT_EQ(view->visibleText(), "[DefaultImage-M]");
}

TEST_F(UIImageTest, ARelativeFolderIsTheMainBundlesAndEachPictureIsDecodedOnce)
{
    // Two bundles, each with its own pictures under the same name.
    writePng(folder / "first" / "Images" / "img.png", 3, 2);
    // The second bundle has only an @2x picture, 8 × 4 pixels, which gives a size of 4 × 2 points.
    writePng(folder / "second" / "Images" / "img@2x.png", 8, 4);
    auto& bundle = NSBundle::mainBundle();
    const auto previousResources = bundle.resourcePath();
    // A relative folder is joined to the main bundle's resource path, so changing that path
    // changes where img is found.
    UIImage::setImagesFolder("Images");

    bundle.setResourcePath((folder / "first").string());
    // The decode count runs for the whole process, so the test compares against the count taken
    // before it starts.
    const auto decodedBefore = UIImage::namedImagesDecoded();
    auto first = UIImage::imageNamed("img");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), (CGSize { 3, 2 }));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(UIImage::imageNamed("img"), first);
    EXPECT_EQ(UIImage::namedImagesDecoded(), decodedBefore + 1) << "decoded once, then kept";

    bundle.setResourcePath((folder / "second").string());
    auto second = UIImage::imageNamed("img");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->size(), (CGSize { 4, 2 })) << "the new bundle's picture, not the one kept";
    EXPECT_FALSE(UIImage::imageNamed("DefaultImage-M")) << "only the bundle's pictures";
    EXPECT_EQ(UIImage::namedImagesDecoded(), decodedBefore + 2);

    // Puts the bundle's resource path back so that later tests see the original one.
    bundle.setResourcePath(previousResources);
}

TEST_F(UIImageViewTest, LayoutHookRunsForEveryImageViewAndCentresASpinner)
{
    UIImageView::setLayoutHook([](const std::shared_ptr<UIImageView>& view) {
        for (auto& child : view->subviews()) {
            auto size = child->bounds().size;
            // Centres each child: (100 - 37) × 0.5 = 31.5 on both axes for the 37 × 37 large white
            // spinner.
            child->setFrame(CGRect { { (view->frame().width() - size.width) * 0.5, (view->frame().height() - size.height) * 0.5 }, size });
        }
    });
    auto view = UIView::make<UIImageView>(CGRectMake(0, 0, 100, 100));
    auto spinner = UIActivityIndicatorView::makeWithStyle(UIActivityIndicatorViewStyleWhiteLarge);
    view->addSubview(spinner);
    // Laying out the image view runs the hook, which places the spinner.
    view->layoutIfNeeded();
    EXPECT_EQ(spinner->frame(), CGRectMake(31.5, 31.5, 37, 37));

    EXPECT_TRUE(spinner->isHidden()) << "hidden while stopped";
    spinner->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    EXPECT_TRUE(spinner->isAnimating());
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
}

} // namespace
