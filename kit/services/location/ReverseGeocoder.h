#pragma once
// The map SDK's geocode search: reverse geocoding turns a point into an address. A request is
// accepted or refused at once; an accepted one is answered later, on the main queue, through
// the delegate (held weakly), with an error code that is 0 for success.
//
// The SDK here answers from its own table of places: the nearest one within
// kReverseGeoCodeRadius metres of the point, or GEOCODE_RESULT_NOT_FOUND.

#include "foundation/NSObject.h"
#include "services/location/CLLocation.h"

#include <cstdint>
#include <memory>
#include <string>

enum GeocodeErrorCode : std::int32_t {
    GEOCODE_NO_ERROR = 0,
    GEOCODE_RESULT_NOT_FOUND = 1,
};

struct ReverseGeocodeOption {
    CLLocationCoordinate2D reverseGeoPoint;
};

struct AddressComponent {
    std::string province;
    std::string city;
    std::string district;
    std::string streetName;
    std::string streetNumber;
};

struct ReverseGeocodeResult {
    // The whole address as one text ("北京市东城区东长安街1号").
    std::string address;
    AddressComponent addressDetail;
    // Where the address is.
    CLLocationCoordinate2D location;
};

class ReverseGeocoder;

class ReverseGeocoderDelegate {
public:
    virtual ~ReverseGeocoderDelegate() = default;
    virtual void onGetReverseGeoCodeResult(ReverseGeocoder& searcher, const ReverseGeocodeResult& result,
        GeocodeErrorCode error)
        = 0;
};

class ReverseGeocoder : public NSObject {
public:
    static constexpr double kReverseGeoCodeRadius = 50'000;

    static std::shared_ptr<ReverseGeocoder> make() { return std::shared_ptr<ReverseGeocoder>(new ReverseGeocoder); }
    std::string className() const override { return "ReverseGeocoder"; }

    std::shared_ptr<ReverseGeocoderDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<ReverseGeocoderDelegate>& delegate) { m_delegate = delegate; }

    // False, and no answer ever, when the point is not a valid coordinate or the SDK cannot send
    // searches. A search that is gone before the answer drops it.
    bool reverseGeoCode(const ReverseGeocodeOption& option);

private:
    ReverseGeocoder() = default;
    std::weak_ptr<ReverseGeocoderDelegate> m_delegate;
};
