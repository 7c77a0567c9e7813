#pragma once
// What the barcode reader decoded from one picture: one symbol per barcode found, in the order
// zbar found them.

#include <cstddef>
#include <string>
#include <vector>

struct BarcodeSymbol {
    int type { 0 };       // zbar's symbology number (ZBAR_QRCODE, ZBAR_EAN13 ...)
    std::string typeName; // zbar's name for it ("QR-Code", "EAN-13" ...)
    std::string data;     // the decoded text, UTF-8 as zbar delivers it
    int quality { 0 };
};

struct BarcodeSymbolSet {
    std::vector<BarcodeSymbol> symbols;

    std::size_t count() const { return symbols.size(); }
    auto begin() const { return symbols.begin(); }
    auto end() const { return symbols.end(); }
};
