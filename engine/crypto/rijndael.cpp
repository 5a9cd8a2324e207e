/*
 * Implements Rijndael for 16 and 32-byte blocks, with CBC mode and padding on top. Tables computed
 * at compile time merge substitution and column mixing into lookups. The constructor expands the
 * key into two schedules, one per direction, and the block methods pick the template for the block
 * size. The CBC functions chain those block calls and add or check the padding. A cipher's const
 * methods only read its schedules, so one object can serve many messages.
 */
#include "engine/crypto/rijndael.h"

#include <openssl/crypto.h>

#include <algorithm>

#include "engine/crypto/crypto_error.h"

namespace engine {

namespace {

// Doubles x in the cipher's field of 256 elements: a bit shifted out at the top is folded back as
// 0x1b, so 0x80 becomes 0x1b.
constexpr std::uint8_t Xtime(std::uint8_t x) {
    return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) != 0 ? 0x1b : 0));
}

// Adds, by XOR, the doublings of a that b's set bits select: for b = 3 that is a ^ Xtime(a).
constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    while (b != 0) {
        if ((b & 1) != 0) product ^= a;
        a = Xtime(a);
        b >>= 1;
    }
    return product;
}

constexpr std::uint8_t RotateByte(std::uint8_t x, int n) {
    return static_cast<std::uint8_t>((x << n) | (x >> (8 - n)));
}

// n must be 1 to 31, as a shift by 32 is undefined; the table builder therefore handles row 0
// apart.
constexpr std::uint32_t RotateRight(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Puts the first byte on top, so in a state word row 0 is the highest byte.
constexpr std::uint32_t Word(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    return (std::uint32_t{b0} << 24) | (std::uint32_t{b1} << 16) | (std::uint32_t{b2} << 8) | b3;
}

// The substitution boxes and the round tables: a table entry is the column a byte contributes
// through (inverse) MixColumns, one rotation per row.
struct Tables {
    std::array<std::uint8_t, 256> sbox{};
    std::array<std::uint8_t, 256> inverseSbox{};
    std::array<std::array<std::uint32_t, 256>, 4> encrypt{};
    std::array<std::array<std::uint32_t, 256>, 4> decrypt{};
    // Indexed from 1. The longest schedule, 120 words from a 4-word key, reaches index 119 / 4 =
    // 29.
    std::array<std::uint8_t, 32> rcon{};
};

constexpr Tables MakeTables() {
    Tables t;
    std::array<std::uint8_t, 256> power{};
    std::array<std::uint8_t, 256> logarithm{};
    std::uint8_t x = 1;
    // The 255 powers meet each non-zero byte once, which fills both tables.
    for (int i = 0; i < 255; ++i) {  // powers of the generator 3
        power[i] = x;
        logarithm[x] = static_cast<std::uint8_t>(i);
        // x ^ Xtime(x) is 3 * x.
        x = static_cast<std::uint8_t>(x ^ Xtime(x));
    }
    for (int i = 0; i < 256; ++i) {
        // The 255th power is 1, so the inverse of power n is power 255 - n. The modulo maps 1,
        // whose logarithm is 0, to itself; zero has no logarithm and stays zero.
        const std::uint8_t inverse = i == 0 ? 0 : power[(255 - logarithm[i]) % 255];
        const auto s = static_cast<std::uint8_t>(inverse ^ RotateByte(inverse, 1) ^ RotateByte(inverse, 2) ^
                                                 RotateByte(inverse, 3) ^ RotateByte(inverse, 4) ^ 0x63);
        t.sbox[i] = s;
        t.inverseSbox[s] = static_cast<std::uint8_t>(i);
    }
    // A second pass, because the inverse box is complete only after the first.
    for (int i = 0; i < 256; ++i) {
        const std::uint8_t s = t.sbox[i];
        // For i = 0, s is 0x63, so the entry is 0xc66363a5: twice s, s, s, three times s.
        const std::uint32_t e = Word(Multiply(s, 2), s, s, Multiply(s, 3));
        const std::uint8_t v = t.inverseSbox[i];
        const std::uint32_t d = Word(Multiply(v, 14), Multiply(v, 9), Multiply(v, 13), Multiply(v, 11));
        for (int row = 0; row < 4; ++row) {
            t.encrypt[row][i] = row == 0 ? e : RotateRight(e, 8 * row);
            t.decrypt[row][i] = row == 0 ? d : RotateRight(d, 8 * row);
        }
    }
    std::uint8_t r = 1;
    for (std::size_t i = 1; i < t.rcon.size(); ++i) {
        // Each constant doubles the last: 1, 2, 4 up to 0x80 at index 8, then 0x1b.
        t.rcon[i] = r;
        r = Xtime(r);
    }
    return t;
}

constexpr Tables kTables = MakeTables();

std::uint32_t LoadWord(const std::uint8_t* p) { return Word(p[0], p[1], p[2], p[3]); }

void StoreWord(std::uint32_t w, std::uint8_t* p) {
    p[0] = static_cast<std::uint8_t>(w >> 24);
    p[1] = static_cast<std::uint8_t>(w >> 16);
    p[2] = static_cast<std::uint8_t>(w >> 8);
    p[3] = static_cast<std::uint8_t>(w);
}

std::uint32_t SubWord(std::uint32_t w) {
    const auto& s = kTables.sbox;
    return Word(s[w >> 24], s[(w >> 16) & 0xff], s[(w >> 8) & 0xff], s[w & 0xff]);
}

// ShiftRows moves row r left by Shift(r) columns: 0, 1, 2, 3 at four words, 0, 1, 3, 4 at eight.
template <int Nb>
constexpr int Shift(int row) {
    return Nb == 8 && row >= 2 ? row + 1 : row;
}

template <int Nb>
void Encrypt(const std::uint32_t* keys, int rounds, const std::uint8_t* in, std::uint8_t* out) {
    const auto& [t0, t1, t2, t3] = kTables.encrypt;
    std::uint32_t s[Nb];
    std::uint32_t next[Nb];
    // The whole input is read before any output is written, so in and out may be the same buffer.
    for (int j = 0; j < Nb; ++j) s[j] = LoadWord(in + 4 * j) ^ keys[j];
    for (int round = 1; round < rounds; ++round) {
        const std::uint32_t* k = keys + round * Nb;
#pragma GCC unroll 8
        for (int j = 0; j < Nb; ++j) {
            // Column j takes its row r byte from column j + Shift(r), which performs ShiftRows
            // while the tables do the rest of the round.
            next[j] = t0[s[j] >> 24] ^ t1[(s[(j + Shift<Nb>(1)) % Nb] >> 16) & 0xff] ^
                      t2[(s[(j + Shift<Nb>(2)) % Nb] >> 8) & 0xff] ^ t3[s[(j + Shift<Nb>(3)) % Nb] & 0xff] ^
                      k[j];
        }
        // Each new column needs bytes of several old ones, so the state is replaced only when all
        // are done.
        std::copy(next, next + Nb, s);
    }
    // The last round has no MixColumns, so it uses the plain box instead of the round tables.
    const auto& sbox = kTables.sbox;
    const std::uint32_t* k = keys + rounds * Nb;
    for (int j = 0; j < Nb; ++j) {
        const std::uint32_t w =
            Word(sbox[s[j] >> 24], sbox[(s[(j + Shift<Nb>(1)) % Nb] >> 16) & 0xff],
                 sbox[(s[(j + Shift<Nb>(2)) % Nb] >> 8) & 0xff], sbox[s[(j + Shift<Nb>(3)) % Nb] & 0xff]);
        StoreWord(w ^ k[j], out + 4 * j);
    }
}

template <int Nb>
void Decrypt(const std::uint32_t* keys, int rounds, const std::uint8_t* in, std::uint8_t* out) {
    const auto& [t0, t1, t2, t3] = kTables.decrypt;
    std::uint32_t s[Nb];
    std::uint32_t next[Nb];
    // The keys come already reversed and transformed, which lets the rounds run in the same order
    // as in Encrypt.
    for (int j = 0; j < Nb; ++j) s[j] = LoadWord(in + 4 * j) ^ keys[j];
    for (int round = 1; round < rounds; ++round) {
        const std::uint32_t* k = keys + round * Nb;
#pragma GCC unroll 8
        for (int j = 0; j < Nb; ++j) {
            // Rows move the other way here. Adding Nb first keeps the index from going negative:
            // at eight words, column 0 takes row 3 from 0 + 8 - 4 = 4.
            next[j] = t0[s[j] >> 24] ^ t1[(s[(j + Nb - Shift<Nb>(1)) % Nb] >> 16) & 0xff] ^
                      t2[(s[(j + Nb - Shift<Nb>(2)) % Nb] >> 8) & 0xff] ^
                      t3[s[(j + Nb - Shift<Nb>(3)) % Nb] & 0xff] ^ k[j];
        }
        std::copy(next, next + Nb, s);
    }
    const auto& inverse = kTables.inverseSbox;
    const std::uint32_t* k = keys + rounds * Nb;
    for (int j = 0; j < Nb; ++j) {
        const std::uint32_t w =
            Word(inverse[s[j] >> 24], inverse[(s[(j + Nb - Shift<Nb>(1)) % Nb] >> 16) & 0xff],
                 inverse[(s[(j + Nb - Shift<Nb>(2)) % Nb] >> 8) & 0xff],
                 inverse[s[(j + Nb - Shift<Nb>(3)) % Nb] & 0xff]);
        StoreWord(w ^ k[j], out + 4 * j);
    }
}

}  // namespace

Rijndael::Rijndael(std::size_t blockBytes, std::span<const std::uint8_t> key) {
    if (blockBytes != 16 && blockBytes != 32) throw CryptoError("Rijndael blocks are 16 or 32 bytes");
    if (key.size() != 16 && key.size() != 24 && key.size() != 32) {
        throw CryptoError("Rijndael keys are 16, 24 or 32 bytes");
    }
    blockWords_ = static_cast<int>(blockBytes / 4);
    const int keyWords = static_cast<int>(key.size() / 4);
    // Gives 10 rounds for a 16-byte block and key, and 14 whenever either is 32 bytes.
    rounds_ = std::max(blockWords_, keyWords) + 6;
    // One round key more than there are rounds, for the XOR before the first: 8 * 15 = 120 words
    // at the most.
    const int total = blockWords_ * (rounds_ + 1);

    std::uint32_t* w = encryptKeys_.data();
    for (int i = 0; i < keyWords; ++i) w[i] = LoadWord(key.data() + 4 * i);
    for (int i = keyWords; i < total; ++i) {
        std::uint32_t temp = w[i - 1];
        // The first word of each key-length group is rotated by a byte, substituted and given a
        // round constant.
        if (i % keyWords == 0) {
            temp = SubWord((temp << 8) | (temp >> 24)) ^ (std::uint32_t{kTables.rcon[i / keyWords]} << 24);
        } else if (keyWords > 6 && i % keyWords == 4) {
            temp = SubWord(temp);
        }
        w[i] = w[i - keyWords] ^ temp;
    }

    // The equivalent inverse cipher: round keys in reverse, the inner ones through InvMixColumns.
    const auto& sbox = kTables.sbox;
    const auto& [d0, d1, d2, d3] = kTables.decrypt;
    for (int round = 0; round <= rounds_; ++round) {
        const std::uint32_t* from = w + (rounds_ - round) * blockWords_;
        std::uint32_t* to = decryptKeys_.data() + round * blockWords_;
        for (int j = 0; j < blockWords_; ++j) {
            const std::uint32_t k = from[j];
            // The decrypt tables begin with the inverse box, so applying the box first cancels it
            // and leaves InvMixColumns alone.
            to[j] = round == 0 || round == rounds_ ? k
                                                   : d0[sbox[k >> 24]] ^ d1[sbox[(k >> 16) & 0xff]] ^
                                                         d2[sbox[(k >> 8) & 0xff]] ^ d3[sbox[k & 0xff]];
        }
    }
}

Rijndael::~Rijndael() {
    // Unlike a plain memset before destruction, this wipe is not optimised away.
    OPENSSL_cleanse(encryptKeys_.data(), sizeof encryptKeys_);
    OPENSSL_cleanse(decryptKeys_.data(), sizeof decryptKeys_);
}

void Rijndael::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    // The constructor allows only 4 or 8 words, so the other branch is always 4.
    if (blockWords_ == 8) {
        Encrypt<8>(encryptKeys_.data(), rounds_, in, out);
    } else {
        Encrypt<4>(encryptKeys_.data(), rounds_, in, out);
    }
}

void Rijndael::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    if (blockWords_ == 8) {
        Decrypt<8>(decryptKeys_.data(), rounds_, in, out);
    } else {
        Decrypt<4>(decryptKeys_.data(), rounds_, in, out);
    }
}

std::vector<std::uint8_t> CbcEncrypt(const Rijndael& cipher, std::span<const std::uint8_t> iv,
                                     std::span<const std::uint8_t> plaintext) {
    const std::size_t block = cipher.BlockBytes();
    if (iv.size() != block) throw CryptoError("the initialisation vector is not one block");
    const std::size_t pad = block - plaintext.size() % block;  // 1..block: always at least one byte
    std::vector<std::uint8_t> out(plaintext.begin(), plaintext.end());
    // Every padding byte holds the padding's length: 3 bytes of text in a 16-byte block are
    // followed by 13 bytes of 0x0d.
    out.resize(plaintext.size() + pad, static_cast<std::uint8_t>(pad));
    const std::uint8_t* previous = iv.data();
    for (std::size_t at = 0; at < out.size(); at += block) {
        for (std::size_t i = 0; i < block; ++i) out[at + i] ^= previous[i];
        cipher.EncryptBlock(out.data() + at, out.data() + at);
        // Points into the output itself, which stays valid because out is not resized again.
        previous = out.data() + at;
    }
    return out;
}

std::vector<std::uint8_t> CbcDecrypt(const Rijndael& cipher, std::span<const std::uint8_t> iv,
                                     std::span<const std::uint8_t> ciphertext) {
    const std::size_t block = cipher.BlockBytes();
    if (iv.size() != block) throw CryptoError("the initialisation vector is not one block");
    // Padding makes even an empty message one block long, so empty ciphertext is an error; the
    // check also ensures there is a last byte to read below.
    if (ciphertext.empty() || ciphertext.size() % block != 0) {
        throw CryptoError("the ciphertext is not a whole number of blocks");
    }
    std::vector<std::uint8_t> out(ciphertext.size());
    const std::uint8_t* previous = iv.data();
    for (std::size_t at = 0; at < ciphertext.size(); at += block) {
        cipher.DecryptBlock(ciphertext.data() + at, out.data() + at);
        for (std::size_t i = 0; i < block; ++i) out[at + i] ^= previous[i];
        // The chain needs the ciphertext block unchanged, which is why the result goes to a buffer
        // of its own.
        previous = ciphertext.data() + at;
    }
    const std::uint8_t pad = out.back();
    // A count no larger than a block also keeps the loop below inside the output.
    bool valid = pad >= 1 && pad <= block;
    for (std::size_t i = 0; valid && i < pad; ++i) valid = out[out.size() - 1 - i] == pad;
    if (!valid) {
        // Wipes the deciphered bytes before the error discards them.
        OPENSSL_cleanse(out.data(), out.size());
        throw CryptoError("bad padding");
    }
    // A full block of padding, as after an empty message, leaves nothing or just the earlier
    // blocks.
    out.resize(out.size() - pad);
    return out;
}

}  // namespace engine
