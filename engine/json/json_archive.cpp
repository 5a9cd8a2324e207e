/*
 * Turns JSON text into a node tree and back into typed values, and holds the parts of JsonArchive
 * that need no template. On reading, ParseDocument checks the size and feeds the parser's events
 * to DocumentBuilder, after which the Read functions check each node's type and range. On writing,
 * the Write functions append straight to the output text. Value errors are thrown as Failure,
 * which gathers the key path while it unwinds; syntax, depth and size errors come back as a false
 * result with a message.
 */
#include "engine/json/json_archive.h"

#include <fmt/format.h>
#include <utf8.h>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {

namespace json_detail {

namespace {

// A failure passes the innermost key first, so each step goes in front. Element 2 gives "[2]",
// then key "bones" gives "bones[2]" with no dot because the path starts with a bracket, then key
// "arm" gives "arm.bones[2]".
void PrependStep(std::string& path, std::string step) {
    if (!path.empty() && path.front() != '[') step.push_back('.');
    path.insert(0, step);
}

// Values at or beyond this magnitude round to infinity as a float.
constexpr double kFloatOverflow = 0x1.ffffffp127;

// Builds the document bottom-up: a container's members are gathered in its frame and moved into
// it when it closes, so no element is ever copied, whatever the shape of the text.
class DocumentBuilder {
public:
    using number_integer_t = JsonNode::number_integer_t;
    using number_unsigned_t = JsonNode::number_unsigned_t;
    using number_float_t = JsonNode::number_float_t;
    using string_t = JsonNode::string_t;
    using binary_t = JsonNode::binary_t;

    // Open admits at most kJsonMaxDepth frames, so this reserve means the stack never reallocates
    // while parsing.
    explicit DocumentBuilder(JsonNode& root) : root_(root) { frames_.reserve(kJsonMaxDepth + 1); }

    const std::string& Error() const { return error_; }

    bool null() { return Add(JsonNode(nullptr)); }
    bool boolean(bool value) { return Add(JsonNode(value)); }
    bool number_integer(number_integer_t value) { return Add(JsonNode(value)); }
    bool number_unsigned(number_unsigned_t value) { return Add(JsonNode(value)); }
    bool number_float(number_float_t value, const string_t& text) {
        // Read through a double, a few decimal texts round to the wrong float. Those keep their
        // text (as a binary node, which text never produces) so a float field reads them exactly.
        float direct = 0.0f;
        // Example: 1.00000005960464477539063 lies just above the midpoint between 1 and the next
        // float. As a double it becomes exactly that midpoint, which then rounds down to 1, while
        // the direct parse gives the next float up.
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, direct);
        // The magnitude test must come before the cast, since converting a double beyond float's
        // range is undefined. A text that from_chars cannot read as a float is kept as a plain
        // double.
        if (ec == std::errc() && ptr == end && std::fabs(value) < kFloatOverflow &&
            static_cast<float>(value) != direct) {
            return Add(JsonNode::binary(std::vector<std::uint8_t>(text.begin(), text.end())));
        }
        return Add(JsonNode(value));
    }
    bool string(string_t& value) { return Add(JsonNode(std::move(value))); }
    bool binary(binary_t&) { return Fail("unexpected binary data"); }
    bool start_object(std::size_t) { return Open(true); }
    // The name waits in the frame until its value arrives; Add then moves it out.
    bool key(string_t& key) {
        frames_.back().key = std::move(key);
        return true;
    }
    bool end_object() {
        // The frame is popped before Add runs, so that the finished object lands in its parent and
        // not in itself.
        Frame frame = std::move(frames_.back());
        frames_.pop_back();
        JsonNode object = JsonNode::object();
        // Filling the underlying vector skips the search for an equal key that ordered_map does on
        // each insert. Repeated keys therefore stay side by side, and FindMember decides between
        // them.
        auto& members = static_cast<JsonNode::object_t::Container&>(object.get_ref<JsonNode::object_t&>());
        members.reserve(frame.members.size());
        for (auto& [name, value] : frame.members) members.emplace_back(std::move(name), std::move(value));
        return Add(std::move(object));
    }
    bool start_array(std::size_t) { return Open(false); }
    bool end_array() {
        Frame frame = std::move(frames_.back());
        frames_.pop_back();
        JsonNode array = JsonNode::array();
        array.get_ref<JsonNode::array_t&>() = std::move(frame.elements);
        return Add(std::move(array));
    }
    // Returning false ends the parse; a message that is already set is kept.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
        // The offending token is left out: the text may be private.
        if (error_.empty()) error_ = fmt::format("malformed JSON near byte {}", position);
        return false;
    }

private:
    // A container that is still open. An object fills members and key, an array fills elements.
    struct Frame {
        bool isObject = false;
        std::vector<std::pair<std::string, JsonNode>> members;
        JsonNode::array_t elements;
        std::string key;
    };

    bool Fail(std::string message) {
        error_ = std::move(message);
        return false;
    }
    bool Open(bool isObject) {
        // With a limit of 64, the 64th nested container still opens and the 65th is refused.
        if (frames_.size() >= static_cast<std::size_t>(kJsonMaxDepth)) {
            return Fail(fmt::format("JSON nested deeper than {}", kJsonMaxDepth));
        }
        frames_.push_back(Frame{isObject, {}, {}, {}});
        return true;
    }
    bool Add(JsonNode value) {
        // No open frame means the value is the whole document, be it a scalar or the outermost
        // container that has just closed.
        if (frames_.empty()) {
            root_ = std::move(value);
        } else if (Frame& top = frames_.back(); top.isObject) {
            top.members.emplace_back(std::move(top.key), std::move(value));
        } else {
            top.elements.push_back(std::move(value));
        }
        return true;
    }

    JsonNode& root_;
    std::vector<Frame> frames_;
    std::string error_;
};

// The view points into the node's own bytes and must not outlive it.
std::string_view BinaryText(const JsonNode& node) {
    const auto& bytes = node.get_binary();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The whole text has to be consumed, so "1.5x" fails rather than giving 1.5.
template <class T>
bool ParseText(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

}  // namespace

void Failure::Within(std::string_view key) { PrependStep(path_, std::string(key)); }

void Failure::WithinElement(std::size_t index) { PrependStep(path_, fmt::format("[{}]", index)); }

// Reads like "bones[2].weight: expected a number", or just the message when the top-level value
// itself failed.
std::string Failure::Text() const { return path_.empty() ? message_ : path_ + ": " + message_; }

bool ParseDocument(std::string_view text, std::size_t maxBytes, JsonNode& root, std::string& error) {
    // Checked before any parsing, so an oversized text costs no node memory; root is left as it
    // was.
    if (text.size() > maxBytes) {
        error = fmt::format("JSON text of {} bytes is over the limit of {}", text.size(), maxBytes);
        return false;
    }
    DocumentBuilder builder(root);
    // The last two arguments make the parser refuse anything after the document and treat comments
    // as errors.
    const bool parsed = JsonNode::sax_parse(text.data(), text.data() + text.size(), &builder,
                                            nlohmann::detail::input_format_t::json, true, false);
    if (!parsed) {
        error = builder.Error().empty() ? std::string("malformed JSON") : builder.Error();
        // Root may already be filled when the parse fails: in "1 x" the 1 is stored before the
        // trailing text is seen. Clearing it keeps a partial document from being used.
        root = nullptr;
    }
    return parsed;
}

}  // namespace json_detail

using json_detail::Failure;

// WriteObject sets firstKey_ on entry and restores the outer value on exit, so the comma is right
// again after a nested object.
void JsonArchive::WriteKey(std::string_view key) {
    if (!firstKey_) out_->push_back(',');
    firstKey_ = false;
    WriteString(key);
    out_->push_back(':');
}

void JsonArchive::WriteBool(bool value) { out_->append(value ? "true" : "false"); }

void JsonArchive::WriteSigned(std::int64_t value) {
    // The longest 64-bit integers take 20 characters, sign included.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_->append(buffer, result.ptr);
}

void JsonArchive::WriteUnsigned(std::uint64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_->append(buffer, result.ptr);
}

void JsonArchive::WriteFloat(float value) {
    if (!std::isfinite(value)) throw Failure("a non-finite number cannot be written");
    // "-0" would read back as the integer 0 and lose its sign.
    if (value == 0.0f && std::signbit(value)) {
        out_->append("-0.0");
        return;
    }
    char buffer[32];
    // A whole value such as 1.0f comes out as "1" and is parsed back as an integer, which is why
    // ReadFloat and ReadDouble accept integer nodes.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_->append(buffer, result.ptr);
}

void JsonArchive::WriteDouble(double value) {
    if (!std::isfinite(value)) throw Failure("a non-finite number cannot be written");
    if (value == 0.0 && std::signbit(value)) {
        out_->append("-0.0");
        return;
    }
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_->append(buffer, result.ptr);
}

void JsonArchive::WriteString(std::string_view value) {
    // The whole text is checked before the opening quote, so the loop below can pass bytes of
    // multi-byte characters through unchanged.
    if (utf8::find_invalid(value.begin(), value.end()) != value.end()) {
        throw Failure("a text that is not UTF-8 cannot be written");
    }
    out_->push_back('"');
    for (const char c : value) {
        switch (c) {
            case '"':
                out_->append("\\\"");
                break;
            case '\\':
                out_->append("\\\\");
                break;
            case '\b':
                out_->append("\\b");
                break;
            case '\f':
                out_->append("\\f");
                break;
            case '\n':
                out_->append("\\n");
                break;
            case '\r':
                out_->append("\\r");
                break;
            case '\t':
                out_->append("\\t");
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                    out_->append(escape);
                } else {
                    out_->push_back(c);
                }
        }
    }
    out_->push_back('"');
}

// Returns a pointer into the tree, or null for a missing key, which the archive's field operator
// takes as "keep the default".
const JsonNode* JsonArchive::FindMember(const JsonNode& object, std::string_view key) {
    const auto& members = object.get_ref<const JsonNode::object_t&>();
    // From the back: of repeated keys, the last one counts.
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        if (it->first == key) return &it->second;
    }
    return nullptr;
}

void JsonArchive::ExpectObject(const JsonNode& node) {
    if (!node.is_object()) throw Failure("expected an object");
}

const JsonNode::array_t& JsonArchive::ExpectArray(const JsonNode& node) {
    if (!node.is_array()) throw Failure("expected a list");
    return node.get_ref<const JsonNode::array_t&>();
}

bool JsonArchive::ReadBool(const JsonNode& node) {
    if (!node.is_boolean()) throw Failure("expected true or false");
    return node.get<bool>();
}

// The parser stores "-5" as a signed node and "5" as an unsigned one, so both kinds are accepted.
// A number written with a fraction or exponent, such as 1.0, is refused.
std::int64_t JsonArchive::ReadSigned(const JsonNode& node, std::int64_t min, std::int64_t max) {
    if (node.type() == JsonNode::value_t::number_integer) {
        const auto value = node.get<std::int64_t>();
        if (value < min || value > max) throw Failure("an integer out of range");
        return value;
    }
    if (node.type() == JsonNode::value_t::number_unsigned) {
        const auto value = node.get<std::uint64_t>();
        // Only max needs checking: callers pass the limits of a signed type, so max is not
        // negative and min is not above zero. For an 8-bit field, 200 exceeds 127 and fails.
        if (value > static_cast<std::uint64_t>(max)) throw Failure("an integer out of range");
        return static_cast<std::int64_t>(value);
    }
    throw Failure("expected an integer");
}

std::uint64_t JsonArchive::ReadUnsigned(const JsonNode& node, std::uint64_t max) {
    if (node.type() == JsonNode::value_t::number_unsigned) {
        const auto value = node.get<std::uint64_t>();
        if (value > max) throw Failure("an integer out of range");
        return value;
    }
    if (node.type() == JsonNode::value_t::number_integer) {
        const auto value = node.get<std::int64_t>();
        // The sign is tested before the cast, which would turn -1 into the largest 64-bit value
        // and let it pass for a 64-bit field.
        if (value < 0 || static_cast<std::uint64_t>(value) > max) throw Failure("an integer out of range");
        return static_cast<std::uint64_t>(value);
    }
    throw Failure("expected an integer");
}

float JsonArchive::ReadFloat(const JsonNode& node) {
    switch (node.type()) {
        case JsonNode::value_t::number_integer:
            return static_cast<float>(node.get<std::int64_t>());
        case JsonNode::value_t::number_unsigned:
            return static_cast<float>(node.get<std::uint64_t>());
        case JsonNode::value_t::number_float: {
            const double value = node.get<double>();
            // Written as a negated "less than" so that NaN fails as well.
            if (!(std::fabs(value) < json_detail::kFloatOverflow))
                throw Failure("a number out of a float's range");
            return static_cast<float>(value);
        }
        // The text that number_float kept is parsed directly as a float, with a single rounding.
        case JsonNode::value_t::binary: {
            float value = 0.0f;
            if (!json_detail::ParseText(json_detail::BinaryText(node), value) || !std::isfinite(value)) {
                throw Failure("a number out of a float's range");
            }
            return value;
        }
        default:
            throw Failure("expected a number");
    }
}

double JsonArchive::ReadDouble(const JsonNode& node) {
    switch (node.type()) {
        case JsonNode::value_t::number_integer:
            return static_cast<double>(node.get<std::int64_t>());
        case JsonNode::value_t::number_unsigned:
            return static_cast<double>(node.get<std::uint64_t>());
        case JsonNode::value_t::number_float:
            return node.get<double>();
        // A double field can meet the same kept text; parsing it as a double loses nothing to the
        // float check made earlier.
        case JsonNode::value_t::binary: {
            double value = 0.0;
            if (!json_detail::ParseText(json_detail::BinaryText(node), value) || !std::isfinite(value)) {
                throw Failure("expected a number");
            }
            return value;
        }
        default:
            throw Failure("expected a number");
    }
}

// The reference belongs to the node, so a caller that needs the text longer has to copy it.
const std::string& JsonArchive::ReadString(const JsonNode& node) {
    if (!node.is_string()) throw Failure("expected a text");
    return node.get_ref<const std::string&>();
}

}  // namespace engine
