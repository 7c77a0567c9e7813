#pragma once
// A zbar image scanner: its configuration by symbology, configuration number and value as zbar
// defines them, and the scan of an 8-bit grey picture. A new scanner has zbar's defaults. Its
// settings can be taken along to scan on another thread with a zbar scanner of that thread's own.
//
//   scanner->setSymbology(zbar::ZBAR_I25, zbar::ZBAR_CFG_ENABLE, 0);

#include "services/scan/BarcodeSymbol.h"

#include <zbar.h>

#include <cstdint>
#include <memory>
#include <vector>

class BarcodeScanner {
public:
    static std::shared_ptr<BarcodeScanner> make() { return std::shared_ptr<BarcodeScanner>(new BarcodeScanner); }
    ~BarcodeScanner();
    BarcodeScanner(const BarcodeScanner&) = delete;
    BarcodeScanner& operator=(const BarcodeScanner&) = delete;

    // zbar's result: 0 when the setting applied. ZBAR_NONE as the symbology sets it for all.
    int setSymbology(zbar::zbar_symbol_type_t symbology, zbar::zbar_config_t config, int value);

    // The symbols in a picture of width × height grey bytes, rows top down; an empty set when
    // there is none or the picture is malformed.
    BarcodeSymbolSet scanImage(const std::uint8_t* grey, int width, int height);

    struct Setting {
        zbar::zbar_symbol_type_t symbology;
        zbar::zbar_config_t config;
        int value;
    };
    using Settings = std::vector<Setting>;
    // What setSymbology applied, in order.
    const Settings& settings() const { return m_settings; }
    // A scan with a scanner of its own given these settings: any thread.
    static BarcodeSymbolSet scanImage(const Settings& settings, const std::uint8_t* grey, int width, int height);

private:
    BarcodeScanner();

    zbar::zbar_image_scanner_t* m_scanner { nullptr };
    Settings m_settings;
};
