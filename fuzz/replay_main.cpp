// Deterministic driver for a fuzz target: runs every file of the given
// folders, then a fixed number of mutations of them (seeded, so every run
// is the same). A crash or sanitizer report fails the test.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

// Loads every input named on the command line into memory, hands each one unchanged to the target,
// then feeds the same entry point edited copies. The entry point is only declared here, so the
// fuzz target linked in supplies it. Its return value is ignored: a failure has to end the
// process, or main reports success with 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    std::vector<std::vector<uint8_t>> inputs;
    int mutations = 0;
    for (int i = 1; i < argc; ++i) {
        fs::path p(argv[i]);
        if (fs::is_directory(p)) {
            std::vector<fs::path> files;
            // Subfolders are not entered.
            for (const auto& e : fs::directory_iterator(p))
                if (e.is_regular_file()) files.push_back(e.path());
            // Directory order is unspecified, and mutations pick inputs by index, so without the
            // sort the seed alone would not repeat a run.
            std::sort(files.begin(), files.end());
            for (const auto& f : files) {
                std::ifstream in(f, std::ios::binary);
                inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
        } else if (fs::is_regular_file(p)) {
            std::ifstream in(p, std::ios::binary);
            inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else if (i == argc - 1) {
            mutations = std::atoi(argv[i]);
        }
    }
    for (const auto& in : inputs) LLVMFuzzerTestOneInput(in.data(), in.size());
    // Keeps the modulo below from dividing by zero; added after the replay, so this empty input
    // only runs mutated.
    if (inputs.empty()) inputs.push_back({});
    std::mt19937 rng(12345);
    for (int m = 0; m < mutations; ++m) {
        std::vector<uint8_t> d = inputs[rng() % inputs.size()];
        int edits = 1 + static_cast<int>(rng() % 8);
        for (int e = 0; e < edits; ++e) {
            switch (rng() % 4) {
                case 0:
                    if (!d.empty()) d[rng() % d.size()] = static_cast<uint8_t>(rng());
                    break;
                case 1:
                    // Always shortens: the new length is 0 to size - 1.
                    if (!d.empty()) d.resize(rng() % d.size());
                    break;
                case 2:
                    d.insert(d.begin() + static_cast<long>(d.empty() ? 0 : rng() % d.size()),
                             static_cast<uint8_t>(rng()));
                    break;
                default:
                    if (d.size() >= 2) {
                        // Stops at size - 2 so that at + 1 stays inside.
                        size_t at = rng() % (d.size() - 1);
                        d[at] = 0xFF;
                        d[at + 1] = static_cast<uint8_t>(rng() & 0x7F);
                    }
                    break;
            }
        }
        LLVMFuzzerTestOneInput(d.data(), d.size());
    }
    std::printf("%zu inputs and %d mutations ran\n", inputs.size(), mutations);
    return 0;
}
