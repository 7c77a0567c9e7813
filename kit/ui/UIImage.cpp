/*
 * Builds images from raw RGBA pixels, from encoded bytes, from files, and by name from a
 * configurable folder. imageNamed resolves that folder on each call and clears its cache when the
 * resolved path changes. It then tries candidate file names in order through
 * imageWithContentsOfFile and caches the first one that decodes. Every path ends in
 * imageWithPixels, which checks the sizes before building the object.
 */
#include "ui/UIImage.h"

#include "ui/PictureDecoder.h"

#include "foundation/NSBundle.h"

#include <filesystem>
#include <map>

namespace {

// The folder as set, possibly relative; namedImagesFolder resolves it.
std::string s_folder;
// The named images decoded so far, all from s_namedFolder.
std::map<std::string, std::shared_ptr<UIImage>> s_named;
// The resolved folder that the entries in s_named were loaded from.
std::string s_namedFolder;
// Counts only the decodes that imageNamed caches, not direct file or data loads.
std::size_t s_namedDecodes = 0;

// A relative folder is inside the main bundle's resources, read at each lookup, so a bundle
// set after start-up (the device's --resources) brings its own pictures.
std::string namedImagesFolder()
{
    // An empty or absolute folder is used as it is; an empty result makes imageNamed return
    // nullptr.
    if (s_folder.empty() || std::filesystem::path(s_folder).is_absolute())
        return s_folder;
    auto resources = NSBundle::mainBundle().resourcePath();
    if (resources.empty())
        return {};
    return (std::filesystem::path(resources) / s_folder).string();
}

// A name is a relative path that stays inside the images folder.
bool isSafeName(const std::string& name)
{
    std::filesystem::path path(name);
    if (name.empty() || path.is_absolute())
        return false;
    // Each path component is checked, so "a/../b" is refused even though it would end inside the
    // folder.
    for (auto& part : path) {
        if (part == "..")
            return false;
    }
    return true;
}

} // namespace

std::shared_ptr<UIImage> UIImage::imageWithPixels(int pixelWidth, int pixelHeight, std::vector<std::uint8_t> rgba,
    double scale)
{
    // The buffer must hold exactly width × height × 4 bytes, so a 3 × 2 image needs 24.
    if (pixelWidth <= 0 || pixelHeight <= 0 || scale <= 0
        || rgba.size() != static_cast<std::size_t>(pixelWidth) * static_cast<std::size_t>(pixelHeight) * 4)
        return nullptr;
    auto image = std::shared_ptr<UIImage>(new UIImage);
    image->m_pixelWidth = pixelWidth;
    image->m_pixelHeight = pixelHeight;
    image->m_scale = scale;
    image->m_pixels = std::move(rgba);
    return image;
}

std::shared_ptr<UIImage> UIImage::imageWithData(const std::vector<std::uint8_t>& data, double scale)
{
    auto picture = decodePicture(data.data(), data.size(), DecodedPicture::Channels::RGBA, "data");
    if (!picture)
        return nullptr;
    return imageWithPixels(picture->width, picture->height, std::move(picture->pixels), scale);
}

std::shared_ptr<UIImage> UIImage::imageWithContentsOfFile(const std::string& path)
{
    auto data = readPictureFile(path);
    if (!data)
        return nullptr;
    auto stem = std::filesystem::path(path).stem().string();
    double scale = 1;
    // Only a stem ending in "@", one digit from 1 to 9 and "x" sets the scale: "icon@2x" gives 2,
    // while "icon@10x" and "icon@0x" keep 1.
    if (auto at = stem.rfind('@'); at != std::string::npos && stem.size() == at + 3 && stem.back() == 'x'
        && stem[at + 1] >= '1' && stem[at + 1] <= '9')
        scale = stem[at + 1] - '0';
    auto picture = decodePicture(data->data(), data->size(), DecodedPicture::Channels::RGBA, path);
    auto image = picture ? imageWithPixels(picture->width, picture->height, std::move(picture->pixels), scale) : nullptr;
    if (image)
        image->m_name = std::filesystem::path(path).filename().string();
    return image;
}

std::shared_ptr<UIImage> UIImage::imageNamed(const std::string& name)
{
    auto folderPath = namedImagesFolder();
    if (!isSafeName(name) || folderPath.empty())
        return nullptr;
    // A different resolved folder, for example after the main bundle changes, drops every cached
    // image.
    if (folderPath != s_namedFolder) {
        s_named.clear();
        s_namedFolder = folderPath;
    }
    if (auto it = s_named.find(name); it != s_named.end())
        return it->second;
    std::filesystem::path folder(folderPath);
    std::vector<std::string> candidates;
    if (std::filesystem::path(name).has_extension())
        candidates.push_back(name);
    for (const char* suffix : { "@2x.png", ".png", "@3x.png", ".jpg" })
        candidates.push_back(name + suffix);
    for (auto& candidate : candidates) {
        if (auto image = imageWithContentsOfFile((folder / candidate).string())) {
            ++s_namedDecodes;
            // The cached image carries the lookup name rather than the file name that
            // imageWithContentsOfFile set.
            image->m_name = name;
            s_named[name] = image;
            return image;
        }
    }
    return nullptr;
}

void UIImage::setImagesFolder(const std::string& folder)
{
    s_folder = folder;
    s_named.clear();
    s_namedFolder.clear();
}

const std::string& UIImage::imagesFolder() { return s_folder; }

std::size_t UIImage::namedImagesDecoded() { return s_namedDecodes; }
