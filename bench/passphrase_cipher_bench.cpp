// The passphrase cipher on a 4 KiB record: whole Encrypt / Decrypt (the key derivation
// dominates), the key derivation alone, and the block cipher's throughput in CBC mode.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/cipher/passphrase_cipher.h"
#include "engine/crypto/digest.h"
#include "engine/crypto/rijndael.h"

namespace {

// The text is built on the first call and kept; later calls return a reference to the same string,
// so the repeated calls inside the timed loop don't rebuild it.
const std::string& Record4KiB() {
    static const std::string text = [] {
        std::string json = R"({"unlocked":[)";
        // Stops once 4056 bytes are reached, leaving room for the tail. The entries end at 4061
        // bytes and the tail adds 19, giving 4080, so the resize adds 16 spaces and never cuts the
        // JSON.
        for (int i = 0; json.size() < 4096 - 40; ++i) json += "\"part-" + std::to_string(i) + "\",";
        // Overwrites the comma after the last entry, which closes the array without changing the
        // length.
        json.back() = ']';
        json += R"(,"experience":1200})";
        json.resize(4096, ' ');
        return json;
    }();
    return text;
}

void BM_Encrypt4KiB(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(vexmold::PassphraseCipher::Encrypt(Record4KiB(), "passphrase"));
}
BENCHMARK(BM_Encrypt4KiB)->Unit(benchmark::kMicrosecond);

void BM_Decrypt4KiB(benchmark::State& state) {
    // Enciphered once before the loop, under the same passphrase, so encryption stays out of the
    // measured time.
    const std::string enciphered = vexmold::PassphraseCipher::Encrypt(Record4KiB(), "passphrase");
    for (auto _ : state)
        benchmark::DoNotOptimize(vexmold::PassphraseCipher::Decrypt(enciphered, "passphrase"));
}
BENCHMARK(BM_Decrypt4KiB)->Unit(benchmark::kMicrosecond);

void BM_KeyDerivation(benchmark::State& state) {
    // The iteration count is the cipher's own, so this time can be set against the whole Encrypt
    // and Decrypt.
    const std::vector<std::uint8_t> salt(32, 7);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            engine::Pbkdf2HmacSha1("passphrase", salt, vexmold::PassphraseCipher::kIterations, 32));
    }
}
BENCHMARK(BM_KeyDerivation)->Unit(benchmark::kMicrosecond);

// range(0): block bytes (16 or 32); range(1): data bytes.
void BM_RijndaelCbcEncrypt(benchmark::State& state) {
    const auto block = static_cast<std::size_t>(state.range(0));
    // The 32-byte key is set up once outside the loop, so the figure is for the block work and not
    // for preparing the key.
    const engine::Rijndael cipher(block, std::vector<std::uint8_t>(32, 1));
    // The initial vector has to be as long as a block, so it follows the first argument.
    const std::vector<std::uint8_t> iv(block, 2);
    const std::vector<std::uint8_t> data(static_cast<std::size_t>(state.range(1)), 3);
    for (auto _ : state) benchmark::DoNotOptimize(engine::CbcEncrypt(cipher, iv, data));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(1));
}
// The 32-byte block runs on 4 KiB and on 1 MiB, which shows the effect of the data size; the
// 16-byte block, the size AES uses, runs on 1 MiB for comparison.
BENCHMARK(BM_RijndaelCbcEncrypt)->Args({32, 4096})->Args({32, 1 << 20})->Args({16, 1 << 20});

void BM_RijndaelCbcDecrypt(benchmark::State& state) {
    const auto block = static_cast<std::size_t>(state.range(0));
    const engine::Rijndael cipher(block, std::vector<std::uint8_t>(32, 1));
    const std::vector<std::uint8_t> iv(block, 2);
    const auto ciphertext = engine::CbcEncrypt(
        cipher, iv, std::vector<std::uint8_t>(static_cast<std::size_t>(state.range(1)), 3));
    for (auto _ : state) benchmark::DoNotOptimize(engine::CbcDecrypt(cipher, iv, ciphertext));
    // Counts the plaintext bytes and not the length of the ciphertext, so the rate compares
    // directly with the encryption benchmark.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(1));
}
BENCHMARK(BM_RijndaelCbcDecrypt)->Args({32, 4096})->Args({32, 1 << 20})->Args({16, 1 << 20});

}  // namespace
