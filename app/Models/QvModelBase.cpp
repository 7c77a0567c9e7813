#include "Models/QvModelBase.h"

#include "services/model/ModelPropertyList.h"

#include "foundation/NSDateFormatter.h"

MAPPED_MODEL_IMPLEMENTATION(QvModelBase)

void QvModelBase::declareProperties(ModelPropertyList&) { }

std::shared_ptr<NSDateFormatter> QvModelBase::classDateFormatter()
{
    // The kit's formatter has fixed English names and digits: the "en_US_POSIX" locale.
    auto formatter = std::make_shared<NSDateFormatter>();
    formatter->setDateFormat("yyyy-MM-dd HH:mm:ss.S");
    return formatter;
}
