#pragma once
// Small scenes for the car kit's tests: prefab instances by id, objects by scene id, frames
// counted from a click.

#include <gtest/gtest.h>

#include <string>

#include "platform/object.h"
#include "support/runtime_fixture.h"

namespace straddle::testing {

class CarTest : public RuntimeTest {
protected:
    /// The object loaded under this scene id ("car.body" for a prefab's part).
    GameObject& byId(const std::string& id) {
        for (auto& o : rt_.scene()->objects())
            if (o->id() == id) return *o;
        throw std::runtime_error("no object with id " + id);
    }
    template <class T> T& part(const std::string& id) {
        T* c = byId(id).getComponent<T>();
        if (!c) throw std::runtime_error(id + " lacks " + T::kTypeName);
        return *c;
    }
    /// Position of `id` in the axes of `rootId` (the shape of a car, whatever the car does).
    Vec3 shapePoint(const std::string& rootId, const std::string& id) {
        return byId(rootId).transform().inverseTransformPoint(byId(id).transform().position());
    }
    /// Some recent log line contains `text`.
    bool loggedSomething(const std::string& text) const {
        for (auto& line : LogSink::get().recent())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    /// Runs `n` frames, calling `each(k)` after frame k (1-based).
    template <class F> void framesWith(int n, F&& each) {
        for (int k = 1; k <= n; ++k) {
            frames(1);
            each(k);
        }
    }
};

/// A car prefab instance standing still: a kinematic body, so no ground is needed.
inline std::string parkedInstance(const std::string& id, const std::string& prefab, float x = 0) {
    return R"({"id": ")" + id + R"(", "prefab": ")" + prefab + R"(", "position": [)" + std::to_string(x) +
           R"(, 0, 0], "overrides": {"root": {"components": {"RigidBody": {"isKinematic": true}}}}})";
}

}  // namespace straddle::testing
