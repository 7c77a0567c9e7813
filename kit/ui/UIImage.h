#pragma once
// A decoded bitmap (RGBA, 8 bits a channel) with its scale. Images named by the application are
// looked up in the images folder the application sets (a relative one inside the main bundle's
// resources as they are at the lookup): "name@2x.png", "name.png", "name@3x.png", "name.jpg" in
// that order, or the name itself when it carries an extension; a "@Nx" file has scale N, so its
// size in points is its pixel size divided by N. A named image is decoded once and kept while
// the folder stays the same.

#include "foundation/NSObject.h"
#include "ui/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class UIImage : public NSObject {
public:
    // nullptr when there is no such image, it cannot be decoded, or the name reaches outside
    // the images folder.
    static std::shared_ptr<UIImage> imageNamed(const std::string& name);
    static std::shared_ptr<UIImage> imageWithContentsOfFile(const std::string& path);
    static std::shared_ptr<UIImage> imageWithData(const std::vector<std::uint8_t>& data, double scale = 1);
    // An image from pixels already drawn (RGBA rows, pixelWidth × pixelHeight × 4 bytes).
    static std::shared_ptr<UIImage> imageWithPixels(int pixelWidth, int pixelHeight, std::vector<std::uint8_t> rgba,
        double scale = 1);

    static void setImagesFolder(const std::string& folder);
    static const std::string& imagesFolder();
    // How many named images have been read and decoded in this process.
    static std::size_t namedImagesDecoded();

    std::string className() const override { return "UIImage"; }

    CGSize size() const { return { m_pixelWidth / m_scale, m_pixelHeight / m_scale }; }
    double scale() const { return m_scale; }
    int pixelWidth() const { return m_pixelWidth; }
    int pixelHeight() const { return m_pixelHeight; }
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    // The name it was looked up by, or its file name; empty for decoded bytes. The device shows it.
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

private:
    UIImage() = default;

    int m_pixelWidth { 0 };
    int m_pixelHeight { 0 };
    double m_scale { 1 };
    std::vector<std::uint8_t> m_pixels;
    std::string m_name;
};
