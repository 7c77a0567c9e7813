#pragma once
// Crafted pictures that once crashed, hung or exhausted the decoder, kept in the picture fuzz
// target's corpus (tests/fuzz/corpus/picture) so that every fuzzing run starts from them too.

#include <fstream>
#include <iterator>
#include <string>

inline std::string hostilePicturePath(const std::string& name)
{
    return std::string(QV_TEST_FIXTURES) + "/../fuzz/corpus/picture/" + name;
}

inline std::string hostilePicture(const std::string& name)
{
    std::ifstream file(hostilePicturePath(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}
