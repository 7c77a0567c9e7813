#include "QvKit/QvKitHooks.h"

#include "foundation/NSBundle.h"
#include "ui/UIApplicationMain.h"
#include "ui/UIImage.h"

#include <optional>
#include <string>

// The process entry: the resources built into the application (the device's --resources
// replaces them), the application's hooks into the kit, then the platform's loop with
// AppDelegate as the application's delegate.
int main(int argc, char** argv)
{
    NSBundle::mainBundle().setResourcePath(QV_APP_RESOURCES);
    UIImage::setImagesFolder(std::string(QV_APP_RESOURCES) + "/Images");
    QvKitHooks::install();
    return UIApplicationMain(argc, argv, std::nullopt, "AppDelegate");
}
