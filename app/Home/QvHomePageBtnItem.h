#pragma once
// One menu cell of the home page: a category the operator may open, or a blank that fills a row
// of three (tag -1, no caption, no image). `num` is the count its badge shows.

#include "foundation/NSObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QvHomePageBtnItem : public NSObject {
public:
    static constexpr std::int64_t kBlankTag = -1;

    QvHomePageBtnItem() = default;
    static std::shared_ptr<QvHomePageBtnItem> blank() { return std::make_shared<QvHomePageBtnItem>(); }

    std::string className() const override { return "QvHomePageBtnItem"; }

    const std::optional<std::string>& name() const { return m_name; }
    void setName(std::optional<std::string> name) { m_name = std::move(name); }
    const std::optional<std::string>& image() const { return m_image; }
    void setImage(std::optional<std::string> image) { m_image = std::move(image); }
    std::int64_t num() const { return m_num; }
    void setNum(std::int64_t num) { m_num = num; }
    std::int64_t tag() const { return m_tag; }
    void setTag(std::int64_t tag) { m_tag = tag; }

private:
    std::optional<std::string> m_name;
    std::optional<std::string> m_image;
    std::int64_t m_num { 0 };
    std::int64_t m_tag { kBlankTag };
};
