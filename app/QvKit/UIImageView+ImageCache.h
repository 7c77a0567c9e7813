#pragma once
// An image view that loads its image from a URL with a placeholder while a spinner turns in its
// centre. The spinner is added and started on the main queue after the current turn, so a load
// served at once by the memory cache never shows one; two loads on one view share one spinner.
// Every image view of the application keeps its spinner centred when it is laid out.
//
//   UIImageViewImageCache::cacheImageWithURL(logo, model->logoUrl, UIImage::imageNamed("ic_users_default"));

#include <memory>
#include <optional>
#include <string>

class UIActivityIndicatorView;
class UIImage;
class UIImageView;

class UIImageViewImageCache {
public:
    // Absent or "" text: the view is left exactly as it was.
    static void cacheImageWithURL(const std::shared_ptr<UIImageView>& imageView, const std::optional<std::string>& url,
        const std::shared_ptr<UIImage>& placeHolder);

    static std::shared_ptr<UIActivityIndicatorView> activityIndicator(const UIImageView& imageView);
    static void setActivityIndicator(UIImageView& imageView, std::shared_ptr<UIActivityIndicatorView> indicator);
    // style: a UIActivityIndicatorViewStyle.
    static void addActivityIndicatorWithStyle(const std::shared_ptr<UIImageView>& imageView, long style);
    // Centres the spinner (at single precision); every image view's layout ends with it.
    static void updateActivityIndicatorFrame(UIImageView& imageView);
    static void removeActivityIndicator(UIImageView& imageView);
    // Makes every image view keep its spinner centred (at start-up).
    static void install();
};
