#include "QvKit/QvKitHooks.h"

#include "foundation/NSBundle.h"
#include "ui/UIApplicationMain.h"
#include "ui/UIImage.h"

#include <optional>

// The process entry: the resources built into the application (the device's --resources
// replaces them, pictures included), the application's hooks into the kit, then the platform's loop with
// AppDelegate as the application's delegate.
int main(int argc, char** argv)
{
    NSBundle::mainBundle().setResourcePath(QV_APP_RESOURCES);
    UIImage::setImagesFolder("Images");
    QvKitHooks::install();
    return UIApplicationMain(argc, argv, std::nullopt, "AppDelegate");
}
