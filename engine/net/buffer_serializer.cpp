/*
 * Implements the bounds checks and the non-integer values of the two-way serialiser. Composite
 * values break down into floats, and floats, doubles and bools into integers, so byte order is
 * decided in the integer template and, for text units, in the string overload. Input bytes are
 * obtained through Take, which fails before moving the position.
 */
#include "engine/net/buffer_serializer.h"

#include <bit>
#include <limits>

#include "engine/text/utf.h"

namespace engine {

void BufferSerializer::Fail(const std::string& message) { throw InvalidOperationError(message); }

// Compares with what is left instead of adding count to the position, which could wrap around. The
// pointer leads into the caller's buffer and lives as long as that does.
const std::uint8_t* BufferSerializer::Take(std::size_t count) {
    if (count > Remaining()) {
        Fail("Reading past the end of the buffer: " + std::to_string(count) + " bytes needed at offset " +
             std::to_string(position_) + ", " + std::to_string(Remaining()) + " left");
    }
    const std::uint8_t* start = input_.data() + position_;
    position_ += count;
    return start;
}

void BufferSerializer::CheckCount(std::size_t count, std::size_t minBytesPerElement, std::string_view what) const {
    if (!reading_) return;
    // Zero would divide by zero below, so it counts as one byte.
    if (minBytesPerElement == 0) minBytesPerElement = 1;
    // Dividing avoids the overflow that count * minBytesPerElement could hit. With 7 bytes left
    // and 2 per element, 3 elements pass and 4 fail.
    if (count > Remaining() / minBytesPerElement) {
        Fail("A " + std::string(what) + " of " + std::to_string(count) + " elements cannot fit in the " +
             std::to_string(Remaining()) + " bytes left");
    }
}

void BufferSerializer::SerializeValue(bool& value) {
    // The same three steps serve both directions: a writer gets its own value back, and a reader
    // accepts any non-zero byte as true.
    std::uint8_t byte = value ? 1 : 0;
    SerializeValue(byte);
    value = byte != 0;
}

void BufferSerializer::SerializeValue(float& value) {
    // Going through the bit pattern keeps negative zero and NaN payloads intact.
    std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    SerializeValue(bits);
    value = std::bit_cast<float>(bits);
}

void BufferSerializer::SerializeValue(double& value) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    SerializeValue(bits);
    value = std::bit_cast<double>(bits);
}

void BufferSerializer::SerializeValue(std::string& value) {
    if (reading_) {
        std::uint32_t count = 0;
        SerializeValue(count);
        // Has to come before the string is allocated, or four bytes of input could demand
        // gigabytes. value is assigned last, so a failed read leaves the old text in place.
        CheckCount(count, 2, "text");
        const std::uint8_t* bytes = Take(static_cast<std::size_t>(count) * 2);
        std::u16string units(count, u'\0');
        for (std::uint32_t i = 0; i < count; ++i) {
            // Low byte first: 0x3D, 0xD8 becomes 0xD83D.
            units[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        }
        value = Utf16ToUtf8(units);
        return;
    }
    const std::u16string units = Utf8ToUtf16(value);
    // Tested before the cast, which would silently cut the count down and leave a stream the
    // reader misinterprets.
    if (units.size() > std::numeric_limits<std::uint32_t>::max()) Fail("A text is too long to write");
    // Counts UTF-16 units, not UTF-8 bytes or characters: a two-byte "é" is 1 unit, an emoji
    // outside the basic plane is 2.
    std::uint32_t count = static_cast<std::uint32_t>(units.size());
    SerializeValue(count);
    written_.reserve(written_.size() + units.size() * 2);
    for (const char16_t unit : units) {
        written_.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        written_.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
}

void BufferSerializer::SerializeValue(Vec2& value) {
    SerializeValue(value.x);
    SerializeValue(value.y);
}

// The order of the components is the wire format. A read that fails partway leaves the earlier
// components already overwritten.
void BufferSerializer::SerializeValue(Vec3& value) {
    SerializeValue(value.x);
    SerializeValue(value.y);
    SerializeValue(value.z);
}

void BufferSerializer::SerializeValue(Vec4& value) {
    SerializeValue(value.x);
    SerializeValue(value.y);
    SerializeValue(value.z);
    SerializeValue(value.w);
}

// Fields are named one by one, so the layout does not depend on how GLM stores or constructs a
// quaternion.
void BufferSerializer::SerializeValue(Quat& value) {
    SerializeValue(value.x);
    SerializeValue(value.y);
    SerializeValue(value.z);
    SerializeValue(value.w);
}

void BufferSerializer::SerializeValue(Color& value) {
    SerializeValue(value.r);
    SerializeValue(value.g);
    SerializeValue(value.b);
    SerializeValue(value.a);
}

}  // namespace engine
