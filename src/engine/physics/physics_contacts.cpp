// Contact call-ins: which pairs touch after a step, and who hears "enter", "stay" and "exit".
#include <algorithm>

#include "engine/physics/physics_world.h"
#include "engine/runtime.h"
#include "platform/object.h"

namespace straddle {

namespace {

// Bullet keeps points a little beyond touching and lets them linger: a pair starts touching
// closer than kEnter and stops when no point is closer than kStay.
constexpr float kEnter = 0.01f;
// The gap between the limits stops flicker: at a distance of 0.02 a new pair does not start, but
// one already touching goes on.
constexpr float kStay = 0.03f;

// Gives null for an object with no owner set; gatherContacts skips those.
PhysicsOwner* ownerOf(const btCollisionObject* o) { return static_cast<PhysicsOwner*>(o->getUserPointer()); }

bool isTrigger(const PhysicsOwner* o) {
    // The kind must be checked before the cast below, which holds only for collider owners.
    if (o->kind != PhysicsOwner::Kind::Collider) return false;
    auto role = static_cast<const Collider::Native*>(o)->role;
    return role == ColliderRole::StaticTrigger || role == ColliderRole::BodyTrigger;
}

// One half of a contact. The serial gives the pair its key and its order; the velocity stays zero
// for statics and kinematic bodies.
struct Side {
    GameObject* object = nullptr;
    RigidBody* body = nullptr;
    Collider* collider = nullptr;
    std::uint64_t serial = 0;
    btVector3 velocity{0, 0, 0};
};

// The order matters: deliverContacts uses the value as an index into its name tables.
enum class Phase { Enter, Stay, Exit };

template <class F> void toEnabled(Runtime& rt, GameObject* o, const char* callIn, F&& f) {
    if (!o || !o->activeInHierarchy()) return;
    // Index loop: a call-in may add components.
    for (size_t i = 0; i < o->components().size(); ++i) {
        Component* c = o->components()[i].get();
        // Checked just before each call, so a component switched off by an earlier call-in of this
        // loop is passed over.
        if (!c->isActiveAndEnabled()) continue;
        rt.guarded(*c, callIn, [&] { f(*c); });
    }
}

}  // namespace

// Turns Bullet's manifolds into a list sorted by key with one entry per pair, the form that
// wasTouching and deliverContacts rely on.
void PhysicsWorld::gatherContacts(std::vector<Contact>& out) {
    auto wasTouching = [&](const Contact& probe) {
        // The binary search works because touching_ is the sorted list of the previous delivery.
        auto it = std::lower_bound(touching_.begin(), touching_.end(), probe);
        return it != touching_.end() && it->sameKey(probe);
    };
    auto sideOf = [&](PhysicsOwner* o, const btCollisionObject* co, int index) {
        Side s;
        if (o->kind == PhysicsOwner::Kind::Body) {
            auto* b = static_cast<RigidBody::Native*>(o);
            s.body = b->component;
            s.object = &b->component->gameObject();
            s.collider = colliderOf(co, index);
            s.serial = b->serial;
            // The step has already changed the bodies' velocities, so the speed of the impact has
            // to come from the one saved before it.
            if (!b->component->kinematic()) s.velocity = b->preStepVelocity;
        } else {
            auto* c = static_cast<Collider::Native*>(o);
            s.collider = c->collider;
            s.body = c->body ? c->body->component : nullptr;
            s.object = s.body ? &s.body->gameObject() : &c->collider->gameObject();
            s.serial = c->serial;
            if (c->body && !s.body->kinematic()) s.velocity = c->body->preStepVelocity;
        }
        return s;
    };

    int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        // Bullet also keeps manifolds for pairs that are merely near each other, with no points in
        // them.
        if (points == 0) continue;
        const btCollisionObject* co0 = m->getBody0();
        const btCollisionObject* co1 = m->getBody1();
        PhysicsOwner* o0 = ownerOf(co0);
        PhysicsOwner* o1 = ownerOf(co1);
        if (!o0 || !o1 || o0 == o1) continue;

        // Solid pairs are keyed by their owners, so two bodies touching with several parts make
        // one contact.
        if (!isTrigger(o0) && !isTrigger(o1)) {
            Contact probe;
            // Smaller serial first, so the key does not depend on which object Bullet put first.
            probe.a = std::min(o0->serial, o1->serial);
            probe.b = std::max(o0->serial, o1->serial);
            float limit = wasTouching(probe) ? kStay : kEnter;
            // The point with the smallest distance stands for the manifold; overlap is negative,
            // so of 0.005 and -0.02 the second is chosen.
            int best = -1;
            for (int p = 0; p < points; ++p)
                if (m->getContactPoint(p).getDistance() < limit &&
                    (best < 0 || m->getContactPoint(p).getDistance() < m->getContactPoint(best).getDistance()))
                    best = p;
            if (best < 0) continue;
            const btManifoldPoint& pt = m->getContactPoint(best);
            Side s0 = sideOf(o0, co0, pt.m_index0), s1 = sideOf(o1, co1, pt.m_index1);
            btVector3 normalOn1 = pt.m_normalWorldOnB;  // from body 1 towards body 0
            // Puts the sides in the order of the key. The normal is turned round with them, so it
            // still points from B towards A.
            if (s0.serial > s1.serial) {
                std::swap(s0, s1);
                normalOn1 = -normalOn1;
            }
            Contact c = probe;
            c.objectA = s0.object;
            c.objectB = s1.object;
            c.bodyA = s0.body;
            c.bodyB = s1.body;
            c.colliderA = s0.collider;
            c.colliderB = s1.collider;
            c.point = fromBt(pt.getPositionWorldOnB());
            c.normalOnB = fromBt(normalOn1);
            // Only the motion along the normal counts: 10 m/s straight into a wall gives 10,
            // sliding along it gives 0.
            c.relativeSpeed = std::abs((s0.velocity - s1.velocity).dot(normalOn1));
            out.push_back(c);
            continue;
        }

        // A trigger: each collider pair that overlaps counts on its own.
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            Side s0 = sideOf(o0, co0, pt.m_index0), s1 = sideOf(o1, co1, pt.m_index1);
            // The key below needs both colliders and their native serials, so a point lacking
            // either is skipped.
            if (!s0.collider || !s1.collider || !s0.collider->native() || !s1.collider->native()) continue;
            // Colliders of the same body do not trigger each other.
            if (s0.body && s0.body == s1.body) continue;
            // For a body, sideOf gave the body's serial; triggers count per collider, so the
            // colliders' own serials replace it.
            s0.serial = s0.collider->native()->serial;
            s1.serial = s1.collider->native()->serial;
            if (s0.serial > s1.serial) std::swap(s0, s1);
            Contact c;
            c.a = s0.serial;
            c.b = s1.serial;
            c.trigger = true;
            // Each point is tested by itself. Several points of one collider pair add equal keys,
            // which the final sort reduces to one.
            if (pt.getDistance() >= (wasTouching(c) ? kStay : kEnter)) continue;
            // These are the colliders' own objects, not the bodies' as for solid pairs;
            // deliverContacts tells the body's object separately.
            c.objectA = &s0.collider->gameObject();
            c.objectB = &s1.collider->gameObject();
            c.bodyA = s0.body;
            c.bodyB = s1.body;
            c.colliderA = s0.collider;
            c.colliderB = s1.collider;
            c.point = fromBt(pt.getPositionWorldOnB());
            out.push_back(c);
        }
    }
    Contact::sortKeepingFirstOfEachKey(out);
}

// A pair often touches through several manifolds (a compound's parts) or points (a trigger), each
// with its own point and normal. The stable sort keeps the choice to Bullet's order, the same in
// every build; std::sort leaves the order of equal keys to the standard library, and from 17
// contacts on the browser's (libc++) and the desktop's (libstdc++) order them differently.
void PhysicsWorld::Contact::sortKeepingFirstOfEachKey(std::vector<Contact>& contacts) {
    std::stable_sort(contacts.begin(), contacts.end());
    // std::unique removes only neighbours, so equal keys must already lie side by side.
    contacts.erase(std::unique(contacts.begin(), contacts.end(),
                               [](const Contact& x, const Contact& y) { return x.sameKey(y); }),
                   contacts.end());
}

// Walks the old and new lists together, both sorted by key. With 1-2 and 1-5 before, and 1-5 and
// 3-4 now, it gives Exit for 1-2, Stay for 1-5 and Enter for 3-4.
void PhysicsWorld::deliverContacts(std::vector<Contact>& now) {
    std::vector<std::pair<Contact, Phase>> events;
    size_t i = 0, j = 0;
    while (i < touching_.size() || j < now.size()) {
        if (j == now.size() || (i < touching_.size() && touching_[i] < now[j])) {
            // The pair is missing from the new list, so Exit carries the point and colliders
            // recorded last time.
            events.emplace_back(touching_[i++], Phase::Exit);
        } else if (i == touching_.size() || now[j] < touching_[i]) {
            events.emplace_back(now[j++], Phase::Enter);
        } else {
            // The closing speed is the one the pair met with.
            now[j].relativeSpeed = touching_[i].relativeSpeed;
            events.emplace_back(now[j++], Phase::Stay);
            ++i;
        }
    }
    // Stored before any call-in runs; the loop below works from the copies in events. The caller's
    // list is moved from and should not be read afterwards.
    touching_ = std::move(now);

    // Plain names rather than a structured binding: the lambdas below capture them, which clang 14
    // (the fuzz build) does not allow for bindings.
    for (auto& event : events) {
        const auto& c = event.first;
        const Phase phase = event.second;
        if (c.trigger) {
            static const char* names[] = {"onTriggerEnter", "onTriggerStay", "onTriggerExit"};
            const char* name = names[static_cast<int>(phase)];
            auto tell = [&](GameObject* own, RigidBody* body, Collider& other) {
                auto call = [&](Component& k) {
                    if (phase == Phase::Enter) k.onTriggerEnter(other);
                    else if (phase == Phase::Stay) k.onTriggerStay(other);
                    else k.onTriggerExit(other);
                };
                // The collider's own object hears first, then the body's object if it is a
                // different one, so neither is told twice.
                toEnabled(runtime_, own, name, call);
                GameObject* bodyObject = body ? &body->gameObject() : nullptr;
                if (bodyObject && bodyObject != own) toEnabled(runtime_, bodyObject, name, call);
            };
            // Each side is handed the other side's collider.
            tell(c.objectA, c.bodyA, *c.colliderB);
            tell(c.objectB, c.bodyB, *c.colliderA);
            continue;
        }
        static const char* names[] = {"onCollisionEnter", "onCollisionStay", "onCollisionExit"};
        const char* name = names[static_cast<int>(phase)];
        auto tell = [&](GameObject* own, const Collision& col) {
            toEnabled(runtime_, own, name, [&](Component& k) {
                if (phase == Phase::Enter) k.onCollisionEnter(col);
                else if (phase == Phase::Stay) k.onCollisionStay(col);
                else k.onCollisionExit(col);
            });
        };
        // Each side gets the other's details and a normal pointing towards itself: normalOnB runs
        // from B to A, so B's copy is negated.
        Collision forA{c.objectB, c.bodyB, c.colliderB, c.point, c.normalOnB, c.relativeSpeed};
        Collision forB{c.objectA, c.bodyA, c.colliderA, c.point, -c.normalOnB, c.relativeSpeed};
        tell(c.objectA, forA);
        tell(c.objectB, forB);
    }
}

}  // namespace straddle
