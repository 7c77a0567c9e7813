#pragma once
// The map SDK's geocode search: reverse geocoding turns a point into an address. A request is
// accepted or refused at once; an accepted one is answered later, on the main queue, through
// the delegate (held weakly), with an error code that is 0 for success.
//
// The SDK here answers from its own table of places: the nearest one within
// kReverseGeoCodeRadius metres of the point, or BMK_SEARCH_RESULT_NOT_FOUND.

#include "foundation/NSObject.h"
#include "services/location/CLLocation.h"

#include <cstdint>
#include <memory>
#include <string>

enum BMKSearchErrorCode : std::int32_t {
    BMK_SEARCH_NO_ERROR = 0,
    BMK_SEARCH_RESULT_NOT_FOUND = 1,
};

struct BMKReverseGeoCodeOption {
    CLLocationCoordinate2D reverseGeoPoint;
};

struct BMKAddressComponent {
    std::string province;
    std::string city;
    std::string district;
    std::string streetName;
    std::string streetNumber;
};

struct BMKReverseGeoCodeResult {
    // The whole address as one text ("北京市东城区东长安街1号").
    std::string address;
    BMKAddressComponent addressDetail;
    // Where the address is.
    CLLocationCoordinate2D location;
};

class BMKGeoCodeSearch;

class BMKGeoCodeSearchDelegate {
public:
    virtual ~BMKGeoCodeSearchDelegate() = default;
    virtual void onGetReverseGeoCodeResult(BMKGeoCodeSearch& searcher, const BMKReverseGeoCodeResult& result,
        BMKSearchErrorCode error)
        = 0;
};

class BMKGeoCodeSearch : public NSObject {
public:
    static constexpr double kReverseGeoCodeRadius = 50'000;

    static std::shared_ptr<BMKGeoCodeSearch> make() { return std::shared_ptr<BMKGeoCodeSearch>(new BMKGeoCodeSearch); }
    std::string className() const override { return "BMKGeoCodeSearch"; }

    std::shared_ptr<BMKGeoCodeSearchDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<BMKGeoCodeSearchDelegate>& delegate) { m_delegate = delegate; }

    // False, and no answer ever, when the point is not a valid coordinate or the SDK cannot send
    // searches. A search that is gone before the answer drops it.
    bool reverseGeoCode(const BMKReverseGeoCodeOption& option);

private:
    BMKGeoCodeSearch() = default;
    std::weak_ptr<BMKGeoCodeSearchDelegate> m_delegate;
};
