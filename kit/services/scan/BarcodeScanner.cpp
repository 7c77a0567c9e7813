/*
 * Wraps one zbar image scanner, which it owns for its lifetime. It records each setting zbar
 * accepted and scans 8-bit grey pictures into BarcodeSymbol values. The static scanImage builds a
 * fresh scanner, replays a settings list into it and scans with it, so settings() from one scanner
 * can drive a scan that never touches that scanner's zbar handle.
 */
#include "services/scan/BarcodeScanner.h"

using namespace zbar;

BarcodeScanner::BarcodeScanner()
    : m_scanner(zbar_image_scanner_create())
{
}

BarcodeScanner::~BarcodeScanner()
{
    // Creation can fail and leave the handle null, so it is destroyed only when present.
    if (m_scanner)
        zbar_image_scanner_destroy(m_scanner);
}

int BarcodeScanner::setSymbology(zbar_symbol_type_t symbology, zbar_config_t config, int value)
{
    // A scanner whose creation failed accepts nothing and records nothing.
    if (!m_scanner)
        return -1;
    const int result = zbar_image_scanner_set_config(m_scanner, symbology, config, value);
    // Only settings zbar accepted are recorded, so a replay repeats just those.
    if (result == 0) {
        // A later setting of the same symbology and configuration replaces the earlier one.
        std::erase_if(m_settings, [&](const Setting& s) { return s.symbology == symbology && s.config == config; });
        m_settings.push_back({ symbology, config, value });
    }
    return result;
}

BarcodeSymbolSet BarcodeScanner::scanImage(const Settings& settings, const std::uint8_t* grey, int width, int height)
{
    BarcodeScanner own;
    // Return values are ignored: a setting the fresh scanner rejects is skipped and the scan still
    // runs.
    for (const auto& setting : settings)
        own.setSymbology(setting.symbology, setting.config, setting.value);
    return own.scanImage(grey, width, height);
}

BarcodeSymbolSet BarcodeScanner::scanImage(const std::uint8_t* grey, int width, int height)
{
    BarcodeSymbolSet found;
    if (!m_scanner || !grey || width <= 0 || height <= 0)
        return found;
    zbar_image_t* image = zbar_image_create();
    if (!image)
        return found;
    // Y800 is one 8-bit grey byte per pixel, which is why the data length below is width × height.
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // zbar only reads the bytes; they stay the caller's (no cleanup handler).
    zbar_image_set_data(image, grey, static_cast<unsigned long>(width) * static_cast<unsigned long>(height), nullptr);
    // zbar returns the number of symbols found, or a negative value on error; only a positive
    // count is walked.
    if (zbar_scan_image(m_scanner, image) > 0) {
        for (const zbar_symbol_t* symbol = zbar_image_first_symbol(image); symbol; symbol = zbar_symbol_next(symbol)) {
            zbar_symbol_type_t type = zbar_symbol_get_type(symbol);
            found.symbols.push_back(BarcodeSymbol {
                .type = static_cast<int>(type),
                .typeName = zbar_get_symbol_name(type),
                .data = std::string(zbar_symbol_get_data(symbol), zbar_symbol_get_data_length(symbol)),
                .quality = zbar_symbol_get_quality(symbol),
            });
        }
    }
    // The symbols belong to the image, so it is destroyed only after their fields have been copied
    // out.
    zbar_image_destroy(image);
    return found;
}
