#pragma once
// Field values as scene files hold them, and the conversions to and from C++ field types.
// A reference is a string "#id"; it resolves to the object with that id in the same file, or to
// the component of the field's type on it.

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace straddle {

struct FieldMember;

struct FieldValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<FieldValue> items;    // Array
    std::vector<FieldMember> members; // Object, in file order

    // Declared here, defined below FieldMember: members holds a type that is not complete yet.
    FieldValue();
    FieldValue(const FieldValue&);
    FieldValue(FieldValue&&) noexcept;
    FieldValue& operator=(const FieldValue&);
    FieldValue& operator=(FieldValue&&) noexcept;
    ~FieldValue();

    static FieldValue null();
    static FieldValue of(bool b);
    static FieldValue of(double n);
    static FieldValue of(std::string s);
    static FieldValue array(std::vector<FieldValue> items);
    bool isNumber() const { return kind == Kind::Number; }
    bool isReference() const { return kind == Kind::String && !text.empty() && text[0] == '#'; }
    /// Member of an Object value; null when absent.
    const FieldValue* member(std::string_view name) const;
    /// Short text for messages and the script's expect-field.
    std::string describe() const;
};

struct FieldMember {
    std::string first;
    FieldValue second;
};

inline FieldValue::FieldValue() = default;
inline FieldValue::FieldValue(const FieldValue&) = default;
inline FieldValue::FieldValue(FieldValue&&) noexcept = default;
inline FieldValue& FieldValue::operator=(const FieldValue&) = default;
inline FieldValue& FieldValue::operator=(FieldValue&&) noexcept = default;
inline FieldValue::~FieldValue() = default;
inline FieldValue FieldValue::null() { return {}; }
inline FieldValue FieldValue::of(bool b) { FieldValue v; v.kind = Kind::Bool; v.boolean = b; return v; }
inline FieldValue FieldValue::of(double n) { FieldValue v; v.kind = Kind::Number; v.number = n; return v; }
inline FieldValue FieldValue::of(std::string s) { FieldValue v; v.kind = Kind::String; v.text = std::move(s); return v; }
inline FieldValue FieldValue::array(std::vector<FieldValue> items) {
    FieldValue v; v.kind = Kind::Array; v.items = std::move(items); return v;
}

inline const FieldValue* FieldValue::member(std::string_view name) const {
    for (auto& m : members)
        if (m.first == name) return &m.second;
    return nullptr;
}

/// What a field conversion can ask of the loader.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    /// The object a reference names ("#id" or "id"); null when it does not resolve.
    virtual GameObject* resolve(std::string_view reference) = 0;
    /// Reports a problem inside a value (the loader adds file, object and field).
    virtual void problem(std::string message) = 0;
};

template <class T, class Enable = void> struct FieldTraits;

template <> struct FieldTraits<bool> {
    static bool read(const FieldValue& v, FieldContext&, bool& out) {
        if (v.kind == FieldValue::Kind::Bool) { out = v.boolean; return true; }
        if (v.isNumber() && (v.number == 0 || v.number == 1)) { out = v.number != 0; return true; }
        return false;
    }
    static FieldValue write(bool b) { return FieldValue::of(b); }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static bool read(const FieldValue& v, FieldContext&, T& out) {
        if (!v.isNumber()) return false;
        // Out of the type's range the conversion itself would be undefined, so it is refused first.
        if constexpr (std::is_integral_v<T>) {
            constexpr double limit = static_cast<double>(std::numeric_limits<T>::digits);
            if (!(v.number >= static_cast<double>(std::numeric_limits<T>::lowest()) && v.number < std::ldexp(1.0, limit)) ||
                v.number != std::floor(v.number))
                return false;
        } else if (std::abs(v.number) > static_cast<double>(std::numeric_limits<T>::max())) {
            return false;
        }
        out = static_cast<T>(v.number);
        return true;
    }
    static FieldValue write(T n) { return FieldValue::of(static_cast<double>(n)); }
};

template <> struct FieldTraits<std::string> {
    static bool read(const FieldValue& v, FieldContext&, std::string& out) {
        if (v.kind != FieldValue::Kind::String) return false;
        out = v.text;
        return true;
    }
    static FieldValue write(const std::string& s) { return FieldValue::of(s); }
};

namespace detail {
bool readFloats(const FieldValue& v, float* out, size_t n);
FieldValue writeFloats(const float* in, size_t n);
std::string referenceTo(const GameObject* object);
}  // namespace detail

template <> struct FieldTraits<Vec2> {
    static bool read(const FieldValue& v, FieldContext&, Vec2& o) { return detail::readFloats(v, &o.x, 2); }
    static FieldValue write(Vec2 o) { return detail::writeFloats(&o.x, 2); }
};
template <> struct FieldTraits<Vec3> {
    static bool read(const FieldValue& v, FieldContext&, Vec3& o) { return detail::readFloats(v, &o.x, 3); }
    static FieldValue write(Vec3 o) { return detail::writeFloats(&o.x, 3); }
};
/// Colours are [r, g, b] or [r, g, b, a], channels 0..1.
template <> struct FieldTraits<Color> {
    static bool read(const FieldValue& v, FieldContext&, Color& o) {
        if (v.kind == FieldValue::Kind::Array && v.items.size() == 3) {
            o.a = 1;
            return detail::readFloats(v, &o.r, 3);
        }
        return detail::readFloats(v, &o.r, 4);
    }
    static FieldValue write(Color o) { return detail::writeFloats(&o.r, 4); }
};
/// Rectangles are [x, y, width, height] in pixels.
template <> struct FieldTraits<Rect> {
    static bool read(const FieldValue& v, FieldContext&, Rect& o) { return detail::readFloats(v, &o.x, 4); }
    static FieldValue write(Rect o) { return detail::writeFloats(&o.x, 4); }
};
/// Rotations are Euler angles in degrees, [x, y, z].
template <> struct FieldTraits<Quat> {
    static bool read(const FieldValue& v, FieldContext& c, Quat& o) {
        Vec3 e;
        if (!FieldTraits<Vec3>::read(v, c, e)) return false;
        o = Quat::euler(e);
        return true;
    }
    static FieldValue write(Quat o) { return FieldTraits<Vec3>::write(o.eulerAngles()); }
};

template <> struct FieldTraits<GameObject*> {
    static bool read(const FieldValue& v, FieldContext& ctx, GameObject*& out) {
        if (v.kind == FieldValue::Kind::Null) { out = nullptr; return true; }
        if (!v.isReference()) return false;
        out = ctx.resolve(v.text);
        if (!out) ctx.problem("unresolved reference " + v.text);
        return true;
    }
    static FieldValue write(const GameObject* o) {
        return o ? FieldValue::of(detail::referenceTo(o)) : FieldValue::null();
    }
};

/// A component reference: "#id" names the object; the field takes its component of type T.
template <class T> struct FieldTraits<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static bool read(const FieldValue& v, FieldContext& ctx, T*& out) {
        GameObject* object = nullptr;
        if (!FieldTraits<GameObject*>::read(v, ctx, object)) return false;
        out = object ? object->getComponent<T>() : nullptr;
        if (object && !out) ctx.problem(v.text + " has no " + T::kTypeName);
        return true;
    }
    static FieldValue write(const T* c) {
        return FieldTraits<GameObject*>::write(c ? &c->gameObject() : nullptr);
    }
};

template <class T> struct FieldTraits<std::vector<T>> {
    static bool read(const FieldValue& v, FieldContext& ctx, std::vector<T>& out) {
        if (v.kind != FieldValue::Kind::Array) return false;
        std::vector<T> result(v.items.size());
        for (size_t i = 0; i < v.items.size(); ++i) {
            T item{};
            if (!FieldTraits<T>::read(v.items[i], ctx, item)) return false;
            result[i] = std::move(item);
        }
        out = std::move(result);
        return true;
    }
    static FieldValue write(const std::vector<T>& in) {
        std::vector<FieldValue> items;
        for (auto& x : in) items.push_back(FieldTraits<T>::write(x));
        return FieldValue::array(std::move(items));
    }
};

/// Helper for enums that scene files write by name: specialise FieldTraits<E> with
/// `struct FieldTraits<E> : EnumTraits<E> { static constexpr ... }` or use enumRead/enumWrite.
template <class E>
bool enumRead(const FieldValue& v, E& out, std::initializer_list<std::pair<const char*, E>> names) {
    for (auto& [n, e] : names) {
        if ((v.kind == FieldValue::Kind::String && v.text == n) ||
            (v.isNumber() && v.number == static_cast<double>(static_cast<int>(e)))) {
            out = e;
            return true;
        }
    }
    return false;
}
template <class E>
FieldValue enumWrite(E value, std::initializer_list<std::pair<const char*, E>> names) {
    for (auto& [n, e] : names) if (e == value) return FieldValue::of(std::string(n));
    return FieldValue::of(static_cast<double>(static_cast<int>(value)));
}

}  // namespace straddle
