#pragma once
// Crafted pictures that once crashed, hung or exhausted the decoder, as files (tests/fixtures/
// pictures). The picture fuzz target's corpus holds each too, in its input layout, so that every
// fuzzing run starts from them.

#include <fstream>
#include <iterator>
#include <string>

inline std::string hostilePicturePath(const std::string& name)
{
    return std::string(QV_TEST_FIXTURES) + "/pictures/" + name;
}

inline std::string hostilePicture(const std::string& name)
{
    std::ifstream file(hostilePicturePath(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}
