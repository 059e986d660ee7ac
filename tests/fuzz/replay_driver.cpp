// Stand-in for libFuzzer's main when the compiler has no fuzzing runtime: feeds every seed
// file of the given folders (or files) to the target, then a bounded number of deterministic
// mutations of each (bit flips, byte changes, truncations, splices), so a g++ sanitizer build
// still exercises the parser on malformed input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void run(const Bytes& input) { LLVMFuzzerTestOneInput(input.data(), input.size()); }

Bytes mutate(const Bytes& seed, std::mt19937& rng) {
    Bytes out = seed;
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int i = 0; i < edits; ++i) {
        if (out.empty()) {
            out.push_back(static_cast<uint8_t>(rng()));
            continue;
        }
        const size_t at = rng() % out.size();
        switch (rng() % 5) {
            case 0: out[at] ^= static_cast<uint8_t>(1u << (rng() % 8)); break;
            case 1: out[at] = static_cast<uint8_t>(rng()); break;
            case 2: out[at] = (rng() & 1) ? 0xFF : 0x00; break;
            case 3: out.resize(at); break;
            default: out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), out.begin(),
                                out.begin() + static_cast<std::ptrdiff_t>(std::min(out.size() - at, size_t{16})));
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Bytes> seeds;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p)) {
            for (const auto& e : std::filesystem::directory_iterator(p))
                if (e.is_regular_file()) seeds.push_back(readFile(e.path()));
        } else if (std::filesystem::exists(p)) {
            seeds.push_back(readFile(p));
        }
    }
    seeds.push_back({});
    const char* env = std::getenv("FUZZ_MUTATIONS");
    const int perSeed = env ? std::atoi(env) : 2000;
    std::mt19937 rng(12345);
    for (const Bytes& seed : seeds) {
        run(seed);
        for (int i = 0; i < perSeed; ++i) run(mutate(seed, rng));
    }
    std::cout << "replayed " << seeds.size() << " seeds with " << perSeed << " mutations each\n";
    return 0;
}
