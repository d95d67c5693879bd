/*
 * Turns a component class into a record of type-erased functions, so code that knows only names
 * can create an object, set or read its fields and call its methods. The registering macro runs
 * registerType during static initialisation. That adds a TypeInfo to the one shared Registry,
 * fills in the factory and the frame-loop flags, then hands a TypeBuilder to the class's describe,
 * which appends fields and operations. Later, callers look a type up by name, then a field or
 * operation within it, and pass the component to the stored function.
 */
#pragma once
// The component registry: every component type, its scene-file fields and its public operations.
//
// In the class:            STRADDLE_COMPONENT(ElevatorScript_A22)
// In its .cpp file:        STRADDLE_REGISTER(ElevatorScript_A22) {
//                              type.field("LerpScript", &ElevatorScript_A22::LerpScript);
//                              type.operation("bodyUp", &ElevatorScript_A22::bodyUp);
//                          }
// Scene files, button bindings, delayed calls and the automation script all go through it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/field.h"

namespace straddle {

enum class ArgKind { None, Int, Float, Bool, String };

/// The argument of an operation called from a button binding, a delayed call or a script.
struct OpArg {
    ArgKind kind = ArgKind::None;
    // Carries Int and also Bool arguments, where any non-zero value means true.
    long long i = 0;
    double f = 0;
    std::string s;
};

struct FieldInfo {
    std::string name;
    // Returns false when the value could not be read as the field's type.
    std::function<bool(Component&, const FieldValue&, FieldContext&)> set;
    std::function<FieldValue(const Component&)> get;
};

struct OperationInfo {
    std::string name;
    // Tells which member of OpArg `call` reads, so an argument must be converted to this kind
    // beforehand.
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArg&)> call;
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    bool hasUpdate = true, hasLateUpdate = true, hasPhysicsStep = true;

    const FieldInfo* field(std::string_view n) const;
    const OperationInfo* operation(std::string_view n) const;
};

class Registry {
public:
    static Registry& get();
    TypeInfo& add(std::string name);
    /// Null for an unknown name.
    const TypeInfo* find(std::string_view name) const;
    std::vector<const TypeInfo*> all() const;

private:
    // Held by pointer so that a TypeInfo keeps its address when the vector grows; references from
    // add() and pointers already given out stay valid.
    std::vector<std::unique_ptr<TypeInfo>> types_;
};

/// Converts an operation argument to the parameter type, or reports that it cannot.
bool convertArg(const OpArg& arg, ArgKind wanted, OpArg& out);

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// A data member set from the scene file.
    template <class M, class B> TypeBuilder& field(const char* name, M B::*member) {
        // B is deduced separately because a member inherited from a base class has the type `M
        // Base::*`, not `M T::*`.
        static_assert(std::is_base_of_v<B, T>);
        info_.fields.push_back({name,
            [member](Component& c, const FieldValue& v, FieldContext& ctx) {
                // The cast is unchecked: the component must really be a T, so use a FieldInfo only
                // on objects of the type it was registered for.
                return FieldTraits<M>::read(v, ctx, static_cast<T&>(c).*member);
            },
            [member](const Component& c) {
                return FieldTraits<M>::write(static_cast<const T&>(c).*member);
            }});
        return *this;
    }

    /// A value reached through a getter and a setter (the setter may act on the engine).
    template <class V, class B> TypeBuilder& property(const char* name, V (B::*getter)() const,
                                                     void (B::*setter)(V)) {
        static_assert(std::is_base_of_v<B, T>);
        using Plain = std::remove_cvref_t<V>;
        info_.fields.push_back({name,
            [setter](Component& c, const FieldValue& v, FieldContext& ctx) {
                // Reads into a temporary first, so a value that fails to convert never reaches the
                // setter and the component stays as it was.
                Plain value{};
                if (!FieldTraits<Plain>::read(v, ctx, value)) return false;
                (static_cast<T&>(c).*setter)(value);
                return true;
            },
            [getter](const Component& c) {
                return FieldTraits<Plain>::write((static_cast<const T&>(c).*getter)());
            }});
        return *this;
    }

    // The overloads choose the ArgKind from the method's parameter type. An inherited method fits
    // too, since a pointer to a base member converts to one of T.
    TypeBuilder& operation(const char* name, void (T::*fn)()) {
        info_.operations.push_back(
            {name, ArgKind::None, [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    TypeBuilder& operation(const char* name, void (T::*fn)(int)) {
        // The kind is not checked here: an unconverted Float argument of 2.5 leaves `i` at 0, and
        // the method would receive 0.
        info_.operations.push_back({name, ArgKind::Int, [fn](Component& c, const OpArg& a) {
                                        (static_cast<T&>(c).*fn)(static_cast<int>(a.i));
                                    }});
        return *this;
    }
    TypeBuilder& operation(const char* name, void (T::*fn)(float)) {
        info_.operations.push_back({name, ArgKind::Float, [fn](Component& c, const OpArg& a) {
                                        (static_cast<T&>(c).*fn)(static_cast<float>(a.f));
                                    }});
        return *this;
    }
    TypeBuilder& operation(const char* name, void (T::*fn)(bool)) {
        info_.operations.push_back({name, ArgKind::Bool, [fn](Component& c, const OpArg& a) {
                                        (static_cast<T&>(c).*fn)(a.i != 0);
                                    }});
        return *this;
    }
    TypeBuilder& operation(const char* name, void (T::*fn)(std::string)) {
        info_.operations.push_back({name, ArgKind::String, [fn](Component& c, const OpArg& a) {
                                        (static_cast<T&>(c).*fn)(a.s);
                                    }});
        return *this;
    }
    TypeBuilder& operation(const char* name, void (T::*fn)(const std::string&)) {
        // The method gets a reference into the caller's OpArg, so it must copy the string to keep
        // it after the call.
        info_.operations.push_back({name, ArgKind::String, [fn](Component& c, const OpArg& a) {
                                        (static_cast<T&>(c).*fn)(a.s);
                                    }});
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T> bool registerType() {
    TypeInfo& info = Registry::get().add(T::kTypeName);
    info.create = [] { return std::unique_ptr<Component>(new T()); };
    // A call-in that the type does not override is never visited by the frame loop.
    info.hasUpdate = !std::is_same_v<decltype(&T::onUpdate), void (Component::*)()>;
    // `&T::onLateUpdate` has type `void (Component::*)()` only while the method is inherited
    // straight from Component; an override in T or in a class between them changes the type and
    // sets the flag. The override must be accessible from here, so keep it public.
    info.hasLateUpdate = !std::is_same_v<decltype(&T::onLateUpdate), void (Component::*)()>;
    info.hasPhysicsStep = !std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()>;
    TypeBuilder<T> builder(info);
    T::describe(builder);
    return true;
}

}  // namespace straddle

// Leaves the access level at public, so members declared after it are public until another
// specifier.
#define STRADDLE_COMPONENT(T)                                \
public:                                                      \
    static constexpr const char* kTypeName = #T;             \
    static void describe(::straddle::TypeBuilder<T>& type);

// T must be a plain, unqualified name because it is pasted into the variable's name. The order in
// which different source files register is unspecified, so a describe body must not rely on
// another type being present.
#define STRADDLE_REGISTER(T)                                                              \
    [[maybe_unused]] static const bool straddle_registered_##T = ::straddle::registerType<T>(); \
    void T::describe([[maybe_unused]] ::straddle::TypeBuilder<T>& type)
