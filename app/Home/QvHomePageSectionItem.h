#pragma once
// One section of the home page's menu: its title and its cells, blanks included.

#include "Home/QvHomePageBtnItem.h"

#include "foundation/NSObject.h"

#include <memory>
#include <string>
#include <vector>

class QvHomePageSectionItem : public NSObject {
public:
    QvHomePageSectionItem() = default;

    std::string className() const override { return "QvHomePageSectionItem"; }

    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    std::vector<std::shared_ptr<QvHomePageBtnItem>>& items() { return m_items; }
    const std::vector<std::shared_ptr<QvHomePageBtnItem>>& items() const { return m_items; }

private:
    std::string m_title;
    std::vector<std::shared_ptr<QvHomePageBtnItem>> m_items;
};
