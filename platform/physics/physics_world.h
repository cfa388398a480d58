#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace arl {

class Behaviour;
class Collider;
class Lifecycle;
struct PhysicsBody;
struct Ray;

// What a ray cast hit: the point on the surface, the surface's outward normal there,
// the distance along the ray and the collider.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
};

// The colliders of the engine in one collision world. Each fixed step, after the
// behaviours' FixedUpdate, `step` moves every collider to its transform, finds the
// overlapping pairs where at least one collider is a trigger and tells both colliders'
// objects: OnTriggerEnter for a pair new in this step, OnTriggerStay for every
// overlapping pair (a new one too), then OnTriggerExit for pairs that separated.
// Pairs go in the order their colliders joined the world, so runs repeat exactly.
//
// A collider that leaves the world (disabled, its object deactivated or destroyed)
// leaves its pairs without an exit: nothing is told about a collider that is gone. The
// colliders that leave in one frame (a scene unloading, objects destroyed together) leave
// the collision library together, and the world's teardown takes them all at once.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Lifecycle& lifecycle);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void add(Collider& collider);
    void remove(Collider& collider);
    std::size_t colliderCount() const { return bodies_.size(); }
    // How many pairs of overlapping bounds the collision library has made, each one a pair
    // whose shapes it then tests. Colliders at rest make none; for tests and benchmarks.
    std::uint64_t pairsMade() const;
    // How many pairs the collision library's list of pairs was looked through for when
    // colliders left it: once for all those that left together, and for a collider that
    // changes shape, once as it leaves the library to join again. For tests and benchmarks.
    std::uint64_t pairsScanned() const;
    // Takes the colliders that left since out of the collision library, all together. Each
    // physics step and ray cast does it first; the engine, at the end of each frame.
    void letLeftGo();

    // One physics step. Costs nothing while there are no colliders.
    void step();

    // The nearest collider along the ray within `maxDistance`; false when there is none.
    // Triggers are hit unless `hitTriggers` is false.
    bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit, bool hitTriggers = true);

    // True while the two colliders overlap, as of the last physics step.
    bool areTouching(const Collider& a, const Collider& b) const;
    // The colliders `collider` overlaps as of the last physics step, in the order that
    // step told it of them.
    std::vector<Collider*> touching(const Collider& collider) const;

private:
    struct Pair {
        std::uint64_t first;  // the lower join number
        std::uint64_t second;
        Collider* a;
        Collider* b;
        bool operator<(const Pair& o) const {
            return first != o.first ? first < o.first : second < o.second;
        }
        bool operator==(const Pair& o) const { return first == o.first && second == o.second; }
    };
    struct Bullet;
    struct Notice;

    void syncTransforms();
    void join(PhysicsBody& body, glm::vec3 measures);
    void rest();
    void collectPairs();
    void notify();
    void tellBoth(const Pair& pair, const Notice& notice);
    void tell(Collider& self, Collider& other, const Pair& pair, const Notice& notice);
    bool inWorld(const Pair& pair) const;
    void dropLeftPairs() const;

    Lifecycle& lifecycle_;
    Bullet& bullet();
    std::unique_ptr<Bullet> bullet_;  // made when first needed
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
    // The bodies of colliders that left, still in the collision library until letLeftGo.
    std::vector<std::unique_ptr<PhysicsBody>> leaving_;
    std::uint64_t nextJoin_ = 1;
    // Overlapping as of the last step, sorted. Those of colliders that left since are
    // dropped when the pairs are next looked at (dropLeftPairs), so the readers that are
    // const do so too.
    mutable std::vector<Pair> pairs_;
    mutable std::vector<std::uint64_t> leftJoins_;  // of the colliders that left since
    std::size_t leftBeforeNotify_ = 0;              // how many had left when the step began to tell
    std::vector<Pair> newPairs_;                    // being gathered in this step, sorted
    std::vector<PhysicsBody*> woken_;               // for the next detection, to rest after it
    // The overlapping pairs in the order the library listed them in the last step, and sorted.
    std::vector<Pair> listed_;
    std::vector<Pair> listedSorted_;
    bool notifying_ = false;
};

}  // namespace arl
