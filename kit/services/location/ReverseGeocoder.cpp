/*
 * Answers reverse-geocode requests from a fixed table of places. A valid point, while searches are
 * available, is recorded at once and looked up on a later main-queue turn. The delegate then gets
 * the nearest place within kReverseGeoCodeRadius, or an empty result with
 * GEOCODE_RESULT_NOT_FOUND. The lookup happens when the answer is delivered, not when the request
 * is made.
 */
#include "services/location/ReverseGeocoder.h"

#include "foundation/RunLoop.h"
#include "services/location/LocationSimulator.h"

#include <optional>

namespace {

struct Place {
    CLLocationCoordinate2D location;
    AddressComponent address;
};

// The SDK's own table of places: a central street of each of the larger cities.
const Place places[] = {
    { { 39.9087, 116.3975 }, { "北京市", "北京市", "东城区", "东长安街", "1号" } },
    { { 31.2397, 121.4900 }, { "上海市", "上海市", "黄浦区", "中山东一路", "1号" } },
    { { 39.1189, 117.1950 }, { "天津市", "天津市", "和平区", "南京路", "" } },
    { { 29.5576, 106.5770 }, { "重庆市", "重庆市", "渝中区", "民族路", "" } },
    { { 23.1291, 113.2644 }, { "广东省", "广州市", "越秀区", "北京路", "" } },
    { { 22.5431, 114.0579 }, { "广东省", "深圳市", "福田区", "深南大道", "" } },
    { { 30.2741, 120.1551 }, { "浙江省", "杭州市", "西湖区", "北山街", "" } },
    { { 32.0603, 118.7969 }, { "江苏省", "南京市", "玄武区", "中山路", "" } },
    { { 30.6570, 104.0817 }, { "四川省", "成都市", "锦江区", "春熙路", "" } },
    { { 30.5928, 114.3055 }, { "湖北省", "武汉市", "江汉区", "解放大道", "" } },
    { { 34.2610, 108.9423 }, { "陕西省", "西安市", "碑林区", "东大街", "" } },
    { { 41.8057, 123.4315 }, { "辽宁省", "沈阳市", "沈河区", "中街路", "" } },
};

std::optional<ReverseGeocodeResult> lookUp(CLLocationCoordinate2D point)
{
    const CLLocation here(point.latitude, point.longitude);
    const Place* nearest = nullptr;
    // Starting at the radius makes it the cut-off: a place counts only within it, and because the
    // test is <=, a place exactly at the radius still counts. Between places at equal distances,
    // the later table entry wins.
    double nearestDistance = ReverseGeocoder::kReverseGeoCodeRadius;
    for (auto& place : places) {
        double distance = here.distanceFromLocation(CLLocation(place.location.latitude, place.location.longitude));
        if (distance <= nearestDistance) {
            nearest = &place;
            nearestDistance = distance;
        }
    }
    if (!nearest)
        return std::nullopt;
    const auto& a = nearest->address;
    // A city that is its own province is named once.
    std::string address = a.province + (a.city == a.province ? std::string() : a.city) + a.district + a.streetName + a.streetNumber;
    return ReverseGeocodeResult { address, a, nearest->location };
}

} // namespace

bool ReverseGeocoder::reverseGeoCode(const ReverseGeocodeOption& option)
{
    if (!CLLocationCoordinate2DIsValid(option.reverseGeoPoint) || !LocationSimulator::searchServiceAvailable())
        return false;
    LocationSimulator::recordReverseGeoCodeRequest(option.reverseGeoPoint);
    // The task holds the search weakly: if the search or its delegate is gone when the task runs,
    // the answer is dropped, though the request stays recorded.
    RunLoop::main().post([weak = weakSelf<ReverseGeocoder>(), point = option.reverseGeoPoint] {
        auto search = weak.lock();
        auto delegate = search ? search->delegate() : nullptr;
        if (!delegate)
            return;
        auto found = lookUp(point);
        delegate->onGetReverseGeoCodeResult(*search, found.value_or(ReverseGeocodeResult {}),
            found ? GEOCODE_NO_ERROR : GEOCODE_RESULT_NOT_FOUND);
    });
    return true;
}
