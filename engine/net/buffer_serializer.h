// One serialiser that is either a writer or a reader, so a NetworkSerialize method runs the same
// steps in both directions. Little-endian; texts are a uint32 count of UTF-16 code units and the
// code units. A reader never reads past its buffer and never reserves more than the remaining
// bytes could hold; every failure raises InvalidOperationError.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/net/invalid_operation_error.h"

namespace engine {

class BufferSerializer;

template <class T>
concept NetworkSerializable = requires(T& value, BufferSerializer& serializer) { value.NetworkSerialize(serializer); };

class BufferSerializer {
public:
    static BufferSerializer Writer(std::size_t capacity = 256) {
        BufferSerializer writer;
        writer.written_.reserve(capacity);
        return writer;
    }
    // The reader does not copy: `bytes` must outlive it.
    static BufferSerializer Reader(std::span<const std::uint8_t> bytes) { return BufferSerializer(bytes); }
    static BufferSerializer Reader(std::vector<std::uint8_t>&& bytes) = delete;  // would dangle

    bool IsReader() const { return reading_; }
    bool IsWriter() const { return !reading_; }

    // Writer: what has been written so far.
    const std::vector<std::uint8_t>& Bytes() const { return written_; }
    std::vector<std::uint8_t> TakeBytes() { return std::move(written_); }
    // Reader: where it stands and what is left.
    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return input_.size() - position_; }

    template <class T>
        requires std::is_integral_v<T> && (!std::is_same_v<T, bool>)
    void SerializeValue(T& value) {
        using U = std::make_unsigned_t<T>;
        if (reading_) {
            const std::uint8_t* bytes = Take(sizeof(T));
            U bits = 0;
            for (std::size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<U>(static_cast<U>(bytes[i]) << (8 * i));
            value = static_cast<T>(bits);
        } else {
            const U bits = static_cast<U>(value);
            const std::size_t at = written_.size();
            written_.resize(at + sizeof(T));
            for (std::size_t i = 0; i < sizeof(T); ++i) written_[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
        }
    }
    void SerializeValue(bool& value);
    void SerializeValue(float& value);
    void SerializeValue(double& value);
    // Writes the UTF-8 text as UTF-16 (invalid bytes become U+FFFD); reads it back to UTF-8
    // (unpaired surrogates become U+FFFD).
    void SerializeValue(std::string& value);
    void SerializeValue(Vec2& value);
    void SerializeValue(Vec3& value);
    void SerializeValue(Vec4& value);
    // x, y, z, w.
    void SerializeValue(Quat& value);
    // r, g, b, a.
    void SerializeValue(Color& value);

    template <NetworkSerializable T>
    void SerializeValue(T& value) {
        value.NetworkSerialize(*this);
    }

    // An int32 count followed by the elements; a reader checks the count against what is left
    // (each element takes at least `minBytesPerElement`) before it makes the new list.
    template <class T>
    void SerializeArray(std::vector<T>& values, std::size_t minBytesPerElement) {
        std::int32_t count = static_cast<std::int32_t>(values.size());
        if (!reading_ && values.size() > static_cast<std::size_t>(INT32_MAX)) {
            Fail("An array of " + std::to_string(values.size()) + " elements is too long to write");
        }
        SerializeValue(count);
        if (reading_) {
            if (count < 0) Fail("Negative array length " + std::to_string(count));
            CheckCount(static_cast<std::size_t>(count), minBytesPerElement, "array");
            values = std::vector<T>(static_cast<std::size_t>(count));
        }
        for (T& value : values) SerializeValue(value);
    }

    // Reader: fails unless `count` elements of at least `minBytesPerElement` bytes each could
    // still be in the buffer. Call it before reserving room for a count read from the input.
    void CheckCount(std::size_t count, std::size_t minBytesPerElement, std::string_view what) const;

    [[noreturn]] static void Fail(const std::string& message);

private:
    BufferSerializer() = default;
    explicit BufferSerializer(std::span<const std::uint8_t> bytes) : reading_(true), input_(bytes) {}

    const std::uint8_t* Take(std::size_t count);

    bool reading_ = false;
    std::span<const std::uint8_t> input_;
    std::size_t position_ = 0;
    std::vector<std::uint8_t> written_;
};

}  // namespace engine
