// An integer written in the variable-length packing: seven bits a byte, low bits first, the top
// bit set while more follow; signed values are zig-zag mapped first, so small magnitudes of
// either sign take one byte. A reader refuses an encoding longer than the type can hold.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/net/buffer_serializer.h"

namespace engine {

template <std::integral T>
requires(!std::is_same_v<T, bool>) struct Packed {
    T value{};

    Packed() = default;
    Packed(T v) : value(v) {}             // NOLINT(google-explicit-constructor): passed where a T is meant
    operator T() const { return value; }  // NOLINT(google-explicit-constructor)

    void NetworkSerialize(BufferSerializer& s) {
        using U = std::make_unsigned_t<T>;
        constexpr int kBits = sizeof(T) * 8;
        if (s.IsWriter()) {
            U bits = static_cast<U>(value);
            if constexpr (std::is_signed_v<T>)
                bits = static_cast<U>((bits << 1) ^ static_cast<U>(value >> (kBits - 1)));
            do {
                std::uint8_t byte = static_cast<std::uint8_t>(bits & 0x7F);
                bits = static_cast<U>(bits >> 7);
                if (bits != 0) byte |= 0x80;
                s.SerializeValue(byte);
            } while (bits != 0);
            return;
        }
        U bits = 0;
        for (int shift = 0;; shift += 7) {
            if (shift >= kBits) BufferSerializer::Fail("A packed integer is longer than its type");
            std::uint8_t byte = 0;
            s.SerializeValue(byte);
            const U part = static_cast<U>(byte & 0x7F);
            if (shift > 0 && (part >> (kBits - shift)) != 0 && kBits - shift < 7) {
                BufferSerializer::Fail("A packed integer does not fit its type");
            }
            bits = static_cast<U>(bits | static_cast<U>(part << shift));
            if ((byte & 0x80) == 0) break;
        }
        if constexpr (std::is_signed_v<T>) {
            value = static_cast<T>(static_cast<U>(bits >> 1) ^ static_cast<U>(-static_cast<T>(bits & 1)));
        } else {
            value = static_cast<T>(bits);
        }
    }
    friend bool operator==(const Packed&, const Packed&) = default;
};

}  // namespace engine
