/*
 * Keeps the catalogue of registered types, along with conversions for the values that go with it.
 * Registration appends a TypeInfo to the one shared Registry; lookups by name walk the lists in
 * order, so the first match wins and an unknown name gives null. The remaining functions turn
 * loosely typed values into the kind asked for, into readable text, and to and from float arrays.
 */
#include "platform/registry.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace straddle {

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view n) const {
    for (auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

Registry& Registry::get() {
    // Built on the first call, so it is ready even when that call comes from another file's static
    // initialiser.
    static Registry registry;
    return registry;
}

TypeInfo& Registry::add(std::string name) {
    // Each TypeInfo has its own allocation, so the returned reference stays valid when later
    // additions make the list grow.
    types_.push_back(std::make_unique<TypeInfo>());
    types_.back()->name = std::move(name);
    return *types_.back();
}

const TypeInfo* Registry::find(std::string_view name) const {
    for (auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

std::vector<const TypeInfo*> Registry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& t : types_) out.push_back(t.get());
    return out;
}

bool convertArg(const OpArg& arg, ArgKind wanted, OpArg& out) {
    // Filled in before the kinds are compared, so `out` is changed even when the result is false;
    // callers must go by the return value.
    out = arg;
    out.kind = wanted;
    switch (wanted) {
        case ArgKind::None: return arg.kind == ArgKind::None;
        case ArgKind::String: return arg.kind == ArgKind::String;
        // A Float counts as an Int only when it is whole: 3.0 gives 3, while 3.5 is refused.
        case ArgKind::Int:
            if (arg.kind == ArgKind::Int) return true;
            if (arg.kind == ArgKind::Float && arg.f == std::floor(arg.f)) { out.i = static_cast<long long>(arg.f); return true; }
            return false;
        case ArgKind::Bool:
            // An Int passes with its number untouched, so 2 stays 2 in out.i and is not reduced to
            // 1.
            if (arg.kind == ArgKind::Int || arg.kind == ArgKind::Bool) return true;
            if (arg.kind == ArgKind::String && (arg.s == "true" || arg.s == "false")) { out.i = arg.s == "true"; return true; }
            return false;
        case ArgKind::Float:
            if (arg.kind == ArgKind::Float) return true;
            if (arg.kind == ArgKind::Int) { out.f = static_cast<double>(arg.i); return true; }
            return false;
    }
    return false;
}

// ---- field helpers ----

std::string FieldValue::describe() const {
    std::ostringstream o;
    switch (kind) {
        case Kind::Null: return "null";
        case Kind::Bool: return boolean ? "true" : "false";
        case Kind::Number: {
            // Whole numbers below 1e15 print as integers, so 3.0 gives "3"; the rest get the
            // stream's default six significant digits, so 1234.5678 gives "1234.57".
            if (number == std::floor(number) && std::abs(number) < 1e15) o << static_cast<long long>(number);
            else o << number;
            return o.str();
        }
        case Kind::String: return text;
        case Kind::Array: {
            o << "[";
            for (size_t i = 0; i < items.size(); ++i) o << (i ? "," : "") << items[i].describe();
            o << "]";
            return o.str();
        }
        case Kind::Object: {
            o << "{";
            for (size_t i = 0; i < members.size(); ++i)
                o << (i ? "," : "") << members[i].first << ":" << members[i].second.describe();
            o << "}";
            return o.str();
        }
    }
    return "?";
}

namespace detail {
bool readFloats(const FieldValue& v, float* out, size_t n) {
    if (v.kind != FieldValue::Kind::Array || v.items.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        // Past a float's range the conversion would be undefined.
        if (!v.items[i].isNumber() || std::abs(v.items[i].number) > std::numeric_limits<float>::max()) return false;
        // Written item by item: if items[2] is not a number, false comes back with out[0] and
        // out[1] already replaced.
        out[i] = static_cast<float>(v.items[i].number);
    }
    return true;
}
FieldValue writeFloats(const float* in, size_t n) {
    std::vector<FieldValue> items;
    for (size_t i = 0; i < n; ++i) items.push_back(FieldValue::of(static_cast<double>(in[i])));
    return FieldValue::array(std::move(items));
}
std::string referenceTo(const GameObject* object) {
    return "#" + (object->id().empty() ? object->name() : object->id());
}
}  // namespace detail

}  // namespace straddle
