// Of the several contacts one pair gathers in a step (a compound's parts, a trigger's points), the
// one delivered is the first gathered, whatever the standard library: the browser build must hand
// the game the same point and collider as the desktop does.
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

#include "engine/physics/physics_world.h"

namespace straddle {
namespace {

using Contact = PhysicsWorld::Contact;
using Key = std::tuple<std::uint64_t, std::uint64_t, bool>;

Key keyOf(const Contact& c) { return {c.a, c.b, c.trigger}; }

// `count` contacts over `keys` keys in a scattered order; point.x is the order gathered.
std::vector<Contact> gathered(int count, int keys) {
    std::vector<Contact> out;
    for (int i = 0; i < count; ++i) {
        int k = (i * 7919 + i / 3) % keys;
        Contact c;
        c.a = static_cast<std::uint64_t>(k / 2 + 1);
        c.b = c.a + 1 + static_cast<std::uint64_t>(k % 3);
        c.trigger = k % 2 == 1;
        c.point = {static_cast<float>(i), 0, 0};
        out.push_back(c);
    }
    return out;
}

TEST(ContactOrder, EachPairKeepsItsFirstGatheredContactInListsOfEverySize) {
    struct Case {
        int count, keys;
    };
    // Short lists, the sizes where sorting algorithms switch methods (16, 17, 30, 31), long lists.
    const Case cases[] = {{1, 1}, {3, 2}, {5, 2}, {16, 5}, {17, 4}, {20, 3}, {24, 7}, {30, 6},
                          {31, 9}, {40, 5}, {100, 11}, {1000, 17}};
    for (const Case& c : cases) {
        std::vector<Contact> contacts = gathered(c.count, c.keys);
        std::map<Key, float> first;
        for (const Contact& k : contacts) first.emplace(keyOf(k), k.point.x);

        Contact::sortKeepingFirstOfEachKey(contacts);

        ASSERT_EQ(contacts.size(), first.size()) << c.count << " contacts";
        auto expected = first.begin();
        for (const Contact& k : contacts) {
            EXPECT_EQ(keyOf(k), expected->first) << c.count << " contacts: sorted by key";
            EXPECT_EQ(k.point.x, expected->second) << c.count << " contacts: the first gathered stays";
            ++expected;
        }
    }
}

}  // namespace
}  // namespace straddle
