// How a value of a remote-call argument or a network variable crosses the wire: through the
// buffer serialiser, with the reading limits of the manager (texts and lists have a cap, so a
// peer cannot make the receiver hold more than the cap, whatever the message size).
//
// Supported: integers, enums, bool, float, double, texts, the math vectors, quaternions and
// colours, records with a NetworkSerialize method, and std::vector of any of these.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/net/buffer_serializer.h"

namespace engine {

struct NetworkReadLimits {
    std::size_t maxTextLength = 4096;  // UTF-16 code units of one text
    std::size_t maxListCount = 4096;   // elements of one list
};

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// The fewest bytes one element of T takes on the wire (for the reader's count check).
template <class T>
constexpr std::size_t MinWireSize() {
    if constexpr (std::is_same_v<T, bool>) {
        return 1;
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        return sizeof(T);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return 4;
    } else if constexpr (IsVector<T>::value) {
        return 4;
    } else if constexpr (std::is_same_v<T, Vec2>) {
        return 8;
    } else if constexpr (std::is_same_v<T, Vec3>) {
        return 12;
    } else if constexpr (std::is_same_v<T, Vec4> || std::is_same_v<T, Quat> || std::is_same_v<T, Color>) {
        return 16;
    } else {
        return 1;
    }
}
}  // namespace detail

template <class T>
concept NetworkValueType = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
    std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4> ||
    std::is_same_v<T, Quat> || std::is_same_v<T, Color> || NetworkSerializable<T> ||
    detail::IsVector<T>::value;

// Reads a text after checking its length against the cap (before anything is allocated).
inline void ReadCappedText(BufferSerializer& reader, std::string& value, std::size_t maxLength) {
    BufferSerializer peek = reader;
    std::uint32_t count = 0;
    peek.SerializeValue(count);
    if (count > maxLength) {
        BufferSerializer::Fail("A text of " + std::to_string(count) + " characters is over the cap of " +
                               std::to_string(maxLength));
    }
    reader.SerializeValue(value);
}

template <NetworkValueType T>
void WriteNetworkValue(BufferSerializer& writer, const T& value) {
    if constexpr (std::is_enum_v<T>) {
        auto raw = static_cast<std::underlying_type_t<T>>(value);
        writer.SerializeValue(raw);
    } else if constexpr (detail::IsVector<T>::value) {
        if (value.size() > static_cast<std::size_t>(INT32_MAX))
            BufferSerializer::Fail("A list is too long to write");
        auto count = static_cast<std::int32_t>(value.size());
        writer.SerializeValue(count);
        for (const auto& element : value) {
            if constexpr (std::is_same_v<typename T::value_type, bool>) {
                WriteNetworkValue(writer, static_cast<bool>(element));
            } else {
                WriteNetworkValue(writer, element);
            }
        }
    } else {
        T copy = value;
        writer.SerializeValue(copy);
    }
}

// Throws InvalidOperationError on a truncated or over-cap value; `value` may then be half read.
template <NetworkValueType T>
void ReadNetworkValue(BufferSerializer& reader, T& value, const NetworkReadLimits& limits) {
    if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        reader.SerializeValue(raw);
        value = static_cast<T>(raw);
    } else if constexpr (std::is_same_v<T, std::string>) {
        ReadCappedText(reader, value, limits.maxTextLength);
    } else if constexpr (detail::IsVector<T>::value) {
        using Element = typename T::value_type;
        std::int32_t count = 0;
        reader.SerializeValue(count);
        if (count < 0) BufferSerializer::Fail("Negative list length " + std::to_string(count));
        if (static_cast<std::size_t>(count) > limits.maxListCount) {
            BufferSerializer::Fail("A list of " + std::to_string(count) + " elements is over the cap of " +
                                   std::to_string(limits.maxListCount));
        }
        reader.CheckCount(static_cast<std::size_t>(count), detail::MinWireSize<Element>(), "list");
        T result(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < result.size(); ++i) {
            if constexpr (std::is_same_v<Element, bool>) {
                bool flag = false;  // std::vector<bool> hands out proxies, not references
                ReadNetworkValue(reader, flag, limits);
                result[i] = flag;
            } else {
                ReadNetworkValue(reader, result[i], limits);
            }
        }
        value = std::move(result);
    } else {
        reader.SerializeValue(value);
    }
}

}  // namespace engine
