/*
 * Fills one product row of the detail screen's table. The picture loads from its URL through the
 * image cache, showing the placeholder meanwhile. The labels get the product's name, its
 * introduction, its discounted price formatted as money and its count. Each outlet that is not
 * connected is skipped.
 */
#include "Order/OrderDetailProductTableViewCell.h"

#include "Order/QvOrderDetailText.h"
#include "Order/QvOrderValues.h"
#include "Order/QvProductItem.h"
#include "QvKit/UIImageView+ImageCache.h"

#include "ui/UIImage.h"
#include "ui/UIImageView.h"
#include "ui/UILabel.h"

void OrderDetailProductTableViewCell::configCell(const QvProductItem& item)
{
    if (auto image = pruductImage())
        UIImageViewImageCache::cacheImageWithURL(image, item.httpImageUrl(), UIImage::imageNamed(kPlaceholderImage));
    if (auto label = productName())
        label->setText(QvOrderDetailText::text(item.productName()));
    if (auto label = productDesc())
        label->setText(QvOrderDetailText::text(item.introduction()));
    if (auto label = productPrice())
        label->setText(QvOrderDetailText::money(item.discountPrice()));
    if (auto label = productCount())
        label->setText("X" + std::to_string(QvCodeValue(item.amount())));
}
