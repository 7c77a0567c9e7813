#pragma once
// One order as lists show it, and what every order detail screen is given as "itemModel".
// Only the order record so far.

#include "Models/QvModelPkgBase.h"
#include "Order/QvOrderModle.h"

#include <memory>

class OrderListItemModel : public QvModelPkgBase {
    MTL_MODEL(OrderListItemModel, QvModelPkgBase)

    const std::shared_ptr<QvOrderModle>& order() const { return m_order; }
    void setOrder(std::shared_ptr<QvOrderModle> order) { m_order = std::move(order); }

private:
    std::shared_ptr<QvOrderModle> m_order;
};
