// The main of a fuzz target built as a plain program: it runs every input of the target's corpus
// folder through the target once, and so does every test run, in the normal and the sanitizer
// builds alike. Files or folders given as arguments are replayed instead (a crashing input that a
// fuzzing run wrote out, say). A fault ends the program (a sanitizer report, an abort, a crash);
// the name of the input that was running is on standard error just before it.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

std::vector<std::filesystem::path> replayInputs(const std::filesystem::path& path)
{
    std::vector<std::filesystem::path> inputs;
    if (std::filesystem::is_directory(path)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
            if (entry.is_regular_file())
                inputs.push_back(entry.path());
        std::sort(inputs.begin(), inputs.end());
    } else if (std::filesystem::is_regular_file(path)) {
        inputs.push_back(path);
    }
    return inputs;
}

}

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::string> paths(argv + 1, argv + argc);
    if (paths.empty())
        paths.push_back(QV_FUZZ_CORPUS);
    // The empty input is always worth one run.
    LLVMFuzzerTestOneInput(nullptr, 0);
    size_t replayed = 0;
    for (const auto& path : paths) {
        auto inputs = replayInputs(path);
        if (inputs.empty()) {
            std::fprintf(stderr, "no inputs at %s\n", path.c_str());
            return 1;
        }
        for (const auto& input : inputs) {
            std::ifstream file(input, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            std::fprintf(stderr, "replaying %s (%zu bytes)\n", input.c_str(), bytes.size());
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ++replayed;
        }
    }
    std::fprintf(stderr, "%zu inputs replayed clean\n", replayed);
    return 0;
}
