// Writes the small pictures of the decoder's test table (tests/support/PictureFiles.cpp) as seeds
// of the picture fuzz target: GIF, CMYK and YCCK JPEGs, JPEGs with extraneous bytes, pictures cut
// short, text-heavy PNG, QR finder patterns.
//
// Each is written twice, in the target's input layout: behind the byte that takes it to the image
// loader ("rgba.<name>") and the one that takes it to the barcode reader ("grey.<name>"), both at
// the largest fuzzing bound and with the decoder its own signature picks.
//
//   make-picture-seeds tests/fuzz/corpus/picture

#include "PictureFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace {

// The picture fuzz target's first byte: bit 0 the barcode reader, bits 1-2 the bound (3: 256²),
// bits 3-4 the decoder (0: as the signature says).
const std::pair<std::string, char> kPaths[] = { { "rgba.", '\x06' }, { "grey.", '\x07' } };

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path target = argv[1];
    std::error_code error;
    std::filesystem::create_directories(target, error);
    int status = 0;
    for (const auto& picture : PictureFiles::realPictures()) {
        if (!picture.seed)
            continue;
        for (const auto& [prefix, selector] : kPaths) {
            const auto path = target / (prefix + picture.name);
            std::ofstream file(path, std::ios::binary);
            file << selector << picture.bytes;
            if (!file.flush()) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                status = 1;
            } else {
                std::printf("%s (%zu bytes)\n", path.c_str(), picture.bytes.size() + 1);
            }
        }
    }
    return status;
}
