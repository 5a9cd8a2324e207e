// The engine's JSON serialiser: records are written and read by field name, keys in the order
// the record describes them, as compact text. One description per type serves both directions.
//
// Describing a record, in the record's namespace (found by argument-dependent lookup):
//
//     struct Bone {
//         engine::Vec3 position{};
//         engine::Quat rotation = engine::QuatIdentity();
//         float weight = 0.0f;
//     };
//     ENGINE_JSON_FIELDS(Bone, position, rotation, weight)   // keys are the member names
//
// or by hand, when a key differs from the member name or a field needs code:
//
//     inline void Describe(engine::JsonArchive& archive, Bone& bone) {
//         archive("position", bone.position);
//         archive("rotation", bone.rotation);
//         archive("weight", bone.weight);
//     }
//
// While writing, Describe only reads the record; `archive.IsReading()` tells the direction.
// Declare it right after the type (before any use); declared as a friend it reaches private
// fields. A derived record describes its base first: ENGINE_JSON_FIELDS_DERIVED(Limb, Part, bones).
//
// Values: bool, integers, float, double, enums (their underlying integer), std::string,
// Vec2/Vec3/Vec4/Quat as {"x","y","z","w"}, Color as {"r","g","b","a"}, std::vector of any value,
// described records (objects), and std::unique_ptr / std::shared_ptr of a polymorphic base.
//
// A polymorphic base lists its concrete kinds once, by class name, beside the base:
//
//     inline const engine::JsonKinds<Part>& DescribeKinds(Part*) {
//         static const auto kinds = engine::JsonKinds<Part>().Add<Part>("Part").Add<Limb>("Limb");
//         return kinds;
//     }
//
// Such a pointer is written as null or as an object whose first key "$type" names the kind,
// followed by the kind's fields; reading makes that kind.
//
// Writing: a float is the shortest text that reads back the same single-precision value
// (0.1f is "0.1"); a non-finite number, a text that is not UTF-8 or an unlisted kind throws
// JsonError, so an unreadable text is never produced.
// Reading: a missing key keeps the record's default, an unknown key is ignored, a repeated key's
// last value counts. Malformed text, a type mismatch, an integer out of its field's range, a
// number out of a float's range, nesting deeper than kJsonMaxDepth or a text over the size cap
// fails, and the caller gets no record. Error texts name the failing key, never a value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/math.h"

namespace engine {

using JsonNode = nlohmann::ordered_json;

inline constexpr std::size_t kJsonMaxTextBytes = std::size_t{8} << 20;
inline constexpr int kJsonMaxDepth = 64;

// A value that cannot be written as JSON.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonArchive;

// The concrete kinds of a polymorphic base, each under its class name.
template <class Base>
class JsonKinds {
public:
    struct Kind {
        std::string name;
        std::type_index type;
        std::unique_ptr<Base> (*make)();
        void (*describe)(JsonArchive&, Base&);
    };

    template <class Derived>
    JsonKinds& Add(std::string name);

    const Kind* Find(const std::type_info& type) const {
        for (const Kind& kind : kinds_) {
            if (kind.type == std::type_index(type)) return &kind;
        }
        return nullptr;
    }
    const Kind* Find(std::string_view name) const {
        for (const Kind& kind : kinds_) {
            if (kind.name == name) return &kind;
        }
        return nullptr;
    }

private:
    std::vector<Kind> kinds_;
};

namespace json_detail {

template <class T>
struct IsVector : std::false_type {};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type {};

template <class T>
struct IsOwningPointer : std::false_type {};
template <class U, class D>
struct IsOwningPointer<std::unique_ptr<U, D>> : std::true_type {};
template <class U>
struct IsOwningPointer<std::shared_ptr<U>> : std::true_type {};

template <class T>
concept Record = requires(JsonArchive& archive, T& value) {
    Describe(archive, value);
};

template <class T>
concept Polymorphic = requires(T* pointer) {
    DescribeKinds(pointer);
};

template <class T>
constexpr bool kIsMathObject = std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                               std::is_same_v<T, Vec4> || std::is_same_v<T, Quat> || std::is_same_v<T, Color>;

// A failure on its way to the top, gathering the path of keys it passed through.
class Failure {
public:
    explicit Failure(std::string message) : message_(std::move(message)) {}
    void Within(std::string_view key);
    void WithinElement(std::size_t index);
    std::string Text() const;

private:
    std::string path_;
    std::string message_;
};

// Parses a whole document into `root`; false with a reason on any failure.
bool ParseDocument(std::string_view text, std::size_t maxBytes, JsonNode& root, std::string& error);

}  // namespace json_detail

class JsonArchive {
public:
    bool IsReading() const { return reading_; }

    // One field of the record being described.
    template <class T>
    void operator()(std::string_view key, T& value) {
        if (reading_) {
            const JsonNode* node = FindMember(*object_, key);
            if (!node) return;
            try {
                Read(*node, value);
            } catch (json_detail::Failure& failure) {
                failure.Within(key);
                throw;
            }
        } else {
            WriteKey(key);
            try {
                Write(std::as_const(value));
            } catch (json_detail::Failure& failure) {
                failure.Within(key);
                throw;
            }
        }
    }

    template <class T>
    static std::string WriteText(const T& value) {
        std::string out;
        JsonArchive archive(out);
        try {
            archive.Write(value);
        } catch (const json_detail::Failure& failure) {
            throw JsonError(failure.Text());
        }
        return out;
    }

    template <class T>
    static std::optional<T> ReadText(std::string_view text, std::string* error, std::size_t maxBytes) {
        JsonNode root;
        std::string reason;
        if (!json_detail::ParseDocument(text, maxBytes, root, reason)) {
            if (error) *error = std::move(reason);
            return std::nullopt;
        }
        T value{};
        try {
            JsonArchive archive(root);
            archive.Read(root, value);
        } catch (const json_detail::Failure& failure) {
            if (error) *error = failure.Text();
            return std::nullopt;
        }
        return value;
    }

private:
    explicit JsonArchive(std::string& out) : out_(&out), reading_(false) {}
    explicit JsonArchive(const JsonNode& root) : object_(&root), reading_(true) {}

    template <class T>
    void Write(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            WriteBool(value);
        } else if constexpr (std::is_enum_v<T>) {
            Write(static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            WriteSigned(value);
        } else if constexpr (std::is_integral_v<T>) {
            WriteUnsigned(value);
        } else if constexpr (std::is_same_v<T, float>) {
            WriteFloat(value);
        } else if constexpr (std::is_same_v<T, double>) {
            WriteDouble(value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            WriteString(value);
        } else if constexpr (json_detail::IsVector<T>::value) {
            out_->push_back('[');
            std::size_t index = 0;
            for (const auto& element : value) {
                if (index != 0) out_->push_back(',');
                try {
                    Write(static_cast<const typename T::value_type&>(element));
                } catch (json_detail::Failure& failure) {
                    failure.WithinElement(index);
                    throw;
                }
                ++index;
            }
            out_->push_back(']');
        } else if constexpr (json_detail::IsOwningPointer<T>::value) {
            static_assert(json_detail::Polymorphic<typename T::element_type>,
                          "a pointer's base lists its kinds with DescribeKinds");
            WritePolymorphic(value.get());
        } else if constexpr (json_detail::kIsMathObject<T> || json_detail::Record<T>) {
            WriteObject([&] { Fields(const_cast<T&>(value)); });
        } else {
            static_assert(sizeof(T) == 0,
                          "no JSON form: describe the type with Describe or ENGINE_JSON_FIELDS");
        }
    }

    template <class T>
    void Read(const JsonNode& node, T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            value = ReadBool(node);
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> raw{};
            Read(node, raw);
            value = static_cast<T>(raw);
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            value = static_cast<T>(
                ReadSigned(node, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
        } else if constexpr (std::is_integral_v<T>) {
            value = static_cast<T>(ReadUnsigned(node, std::numeric_limits<T>::max()));
        } else if constexpr (std::is_same_v<T, float>) {
            value = ReadFloat(node);
        } else if constexpr (std::is_same_v<T, double>) {
            value = ReadDouble(node);
        } else if constexpr (std::is_same_v<T, std::string>) {
            value = ReadString(node);
        } else if constexpr (json_detail::IsVector<T>::value) {
            const auto& elements = ExpectArray(node);
            T result;
            result.reserve(elements.size());
            for (std::size_t i = 0; i < elements.size(); ++i) {
                typename T::value_type element{};
                try {
                    Read(elements[i], element);
                } catch (json_detail::Failure& failure) {
                    failure.WithinElement(i);
                    throw;
                }
                result.push_back(std::move(element));
            }
            value = std::move(result);
        } else if constexpr (json_detail::IsOwningPointer<T>::value) {
            static_assert(json_detail::Polymorphic<typename T::element_type>,
                          "a pointer's base lists its kinds with DescribeKinds");
            value = T(ReadPolymorphic<typename T::element_type>(node).release());
        } else if constexpr (json_detail::kIsMathObject<T> || json_detail::Record<T>) {
            ReadObject(node, [&] { Fields(value); });
        } else {
            static_assert(sizeof(T) == 0,
                          "no JSON form: describe the type with Describe or ENGINE_JSON_FIELDS");
        }
    }

    template <class T>
    void Fields(T& value) {
        auto& self = *this;
        if constexpr (std::is_same_v<T, Vec2>) {
            self("x", value.x);
            self("y", value.y);
        } else if constexpr (std::is_same_v<T, Vec3>) {
            self("x", value.x);
            self("y", value.y);
            self("z", value.z);
        } else if constexpr (std::is_same_v<T, Vec4> || std::is_same_v<T, Quat>) {
            self("x", value.x);
            self("y", value.y);
            self("z", value.z);
            self("w", value.w);
        } else if constexpr (std::is_same_v<T, Color>) {
            self("r", value.r);
            self("g", value.g);
            self("b", value.b);
            self("a", value.a);
        } else {
            Describe(self, value);
        }
    }

    template <class Describer>
    void WriteObject(Describer&& describe) {
        out_->push_back('{');
        const bool outerFirst = firstKey_;
        firstKey_ = true;
        describe();
        firstKey_ = outerFirst;
        out_->push_back('}');
    }

    template <class Describer>
    void ReadObject(const JsonNode& node, Describer&& describe) {
        ExpectObject(node);
        const JsonNode* outer = object_;
        object_ = &node;
        describe();
        object_ = outer;
    }

    template <class Base>
    void WritePolymorphic(const Base* element) {
        if (!element) {
            out_->append("null");
            return;
        }
        const auto* kind = DescribeKinds(static_cast<Base*>(nullptr)).Find(typeid(*element));
        if (!kind)
            throw json_detail::Failure(std::string("no JSON kind listed for ") + typeid(*element).name());
        WriteObject([&] {
            WriteKey("$type");
            WriteString(kind->name);
            kind->describe(*this, const_cast<Base&>(*element));
        });
    }

    template <class Base>
    std::unique_ptr<Base> ReadPolymorphic(const JsonNode& node) {
        if (node.is_null()) return nullptr;
        ExpectObject(node);
        const JsonNode* typeNode = FindMember(node, "$type");
        if (!typeNode || !typeNode->is_string())
            throw json_detail::Failure("an element without a \"$type\" text");
        const auto* kind =
            DescribeKinds(static_cast<Base*>(nullptr)).Find(typeNode->get_ref<const std::string&>());
        if (!kind) throw json_detail::Failure("an element of an unknown \"$type\"");
        std::unique_ptr<Base> element = kind->make();
        ReadObject(node, [&] { kind->describe(*this, *element); });
        return element;
    }

    void WriteKey(std::string_view key);
    void WriteBool(bool value);
    void WriteSigned(std::int64_t value);
    void WriteUnsigned(std::uint64_t value);
    void WriteFloat(float value);
    void WriteDouble(double value);
    void WriteString(std::string_view value);

    static const JsonNode* FindMember(const JsonNode& object, std::string_view key);
    static void ExpectObject(const JsonNode& node);
    static const JsonNode::array_t& ExpectArray(const JsonNode& node);
    static bool ReadBool(const JsonNode& node);
    static std::int64_t ReadSigned(const JsonNode& node, std::int64_t min, std::int64_t max);
    static std::uint64_t ReadUnsigned(const JsonNode& node, std::uint64_t max);
    static float ReadFloat(const JsonNode& node);
    static double ReadDouble(const JsonNode& node);
    static const std::string& ReadString(const JsonNode& node);

    std::string* out_ = nullptr;
    bool firstKey_ = true;
    const JsonNode* object_ = nullptr;
    bool reading_;
};

template <class Base>
template <class Derived>
JsonKinds<Base>& JsonKinds<Base>::Add(std::string name) {
    static_assert(std::is_base_of_v<Base, Derived>, "a kind derives the base");
    static_assert(json_detail::Record<Derived>, "a kind is a described record");
    kinds_.push_back(Kind{
        std::move(name),
        std::type_index(typeid(Derived)),
        []() -> std::unique_ptr<Base> { return std::make_unique<Derived>(); },
        [](JsonArchive& archive, Base& value) { Describe(archive, static_cast<Derived&>(value)); },
    });
    return *this;
}

// The record as compact JSON text; throws JsonError when a value cannot be written.
template <class T>
std::string ToJson(const T& value) {
    return JsonArchive::WriteText(value);
}

// A new T filled from the text, or nothing (with the reason in `error`) when the text fails.
template <class T>
std::optional<T> FromJson(std::string_view text, std::string* error = nullptr,
                          std::size_t maxBytes = kJsonMaxTextBytes) {
    return JsonArchive::ReadText<T>(text, error, maxBytes);
}

}  // namespace engine

#define ENGINE_JSON_FIELD_(field) archive(#field, value.field);

// Describes a record whose keys are its member names.
#define ENGINE_JSON_FIELDS(Type, ...)                                              \
    inline void Describe(::engine::JsonArchive& archive, Type& value) {            \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_FIELD_, __VA_ARGS__)) \
    }

// The same for a derived record: the base's fields first, then these.
#define ENGINE_JSON_FIELDS_DERIVED(Type, Base, ...)                                \
    inline void Describe(::engine::JsonArchive& archive, Type& value) {            \
        Describe(archive, static_cast<Base&>(value));                              \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_FIELD_, __VA_ARGS__)) \
    }
