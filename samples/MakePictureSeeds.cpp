// Writes the small pictures of the decoder's test table (tests/support/PictureFiles.cpp) as seeds
// of the picture fuzz target: GIF, CMYK and YCCK JPEGs, JPEGs with extraneous bytes, pictures cut
// short, a one-bit PNG of 8192 × 8192, text-heavy PNG, QR finder patterns.
//
//   make-picture-seeds tests/fuzz/corpus/picture

#include "PictureFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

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
        const auto path = target / picture.name;
        std::ofstream file(path, std::ios::binary);
        file << picture.bytes;
        if (!file.flush()) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            status = 1;
        } else {
            std::printf("%s (%zu bytes)\n", path.c_str(), picture.bytes.size());
        }
    }
    return status;
}
