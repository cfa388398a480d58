#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>

#include <btBulletCollisionCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vector_relational.hpp>

#include "platform/core/lifecycle.h"
#include "platform/core/object_callbacks.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"

namespace arl {

namespace {

// Colliders that are not triggers only meet triggers, so two of them cost nothing.
constexpr int kSolidGroup = 1;
constexpr int kTriggerGroup = 2;

btVector3 toBullet(glm::vec3 v) { return {v.x, v.y, v.z}; }
glm::vec3 fromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

std::unique_ptr<btCollisionShape> makeShape(Collider::Shape shape, glm::vec3 m) {
    switch (shape) {
        case Collider::Shape::Box: return std::make_unique<btBoxShape>(toBullet(m));
        case Collider::Shape::Sphere: return std::make_unique<btSphereShape>(m.x);
        case Collider::Shape::Capsule:
            if (m.z == 0.0f) return std::make_unique<btCapsuleShapeX>(m.x, m.y);
            if (m.z == 2.0f) return std::make_unique<btCapsuleShapeZ>(m.x, m.y);
            return std::make_unique<btCapsuleShape>(m.x, m.y);
    }
    return nullptr;
}

}  // namespace

// A collider's object in the collision world, with the shape it was made for; the
// shape is made again only when the collider's shape, size or scale changes.
struct PhysicsBody {
    // A transform's local values, of which its place in the world is made.
    struct Level {
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };

    // What each step reads first, together.
    Collider* collider = nullptr;
    const Transform* transform = nullptr;  // the collider's
    std::uint64_t join = 0;
    // Learnt by telling its object of trigger overlaps: which callbacks none of the
    // object's behaviours has.
    CallbackAbsence noEnter, noStay, noExit;
    // What the collider was last placed from: its form and the local values of its
    // transform and of each one above it. While they are the same, so is its place and
    // its shape, and it is not looked at again.
    Collider::Form placedForm;
    Level placedFromOwn;
    std::vector<Level> placedFromAbove;  // nearest first
    bool placedFromNaN = false;          // a value that is not a number is never the same
    bool inBullet = false;
    bool awake = false;  // woken for the next detection, in the world's list of them
    bool left = false;   // its collider left the world

    std::size_t index = 0;  // its place in the world's list of bodies
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    Collider::Shape madeShape = Collider::Shape::Box;
    glm::vec3 madeMeasures{-1.0f};
    bool madeTrigger = false;

    static Level levelOf(const Transform& t) {
        return {t.localPosition(), t.localRotation(), t.localScale()};
    }
    // The same to the bit: the values make the same place and shape.
    template <class T>
    static bool same(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    static bool hasNaN(const Level& l) {
        return glm::any(glm::isnan(l.position)) || glm::any(glm::isnan(l.rotation)) ||
               glm::any(glm::isnan(l.scale));
    }
    bool placedFromSame() const {
        if (placedFromNaN || !same(placedForm, collider->form()) ||
            !same(placedFromOwn, levelOf(*transform)))
            return false;
        std::size_t level = 0;
        for (const Transform* t = transform->parent(); t != nullptr; t = t->parent(), ++level)
            if (level == placedFromAbove.size() || !same(placedFromAbove[level], levelOf(*t)))
                return false;
        return level == placedFromAbove.size();
    }
    void notePlacedFrom() {
        std::memcpy(&placedForm, &collider->form(), sizeof placedForm);
        placedFromOwn = levelOf(*transform);
        placedFromAbove.clear();
        for (const Transform* t = transform->parent(); t != nullptr; t = t->parent())
            placedFromAbove.push_back(levelOf(*t));
        const Collider::Form& f = placedForm;
        placedFromNaN =
            hasNaN(placedFromOwn) ||
            std::ranges::any_of(placedFromAbove, [](const Level& l) { return hasNaN(l); }) ||
            glm::any(glm::isnan(f.center)) || glm::any(glm::isnan(f.size)) ||
            std::isnan(f.radius) || std::isnan(f.height);
    }
    // The collision library's object knows its collider, join number and trigger flag,
    // so its pairs are read from it alone.
    void markObject() {
        object.setUserIndex(static_cast<int>(join & 0xffffffffu));
        object.setUserIndex2(static_cast<int>(join >> 32));
        object.setUserIndex3(madeTrigger ? 1 : 0);
    }
    static std::uint64_t joinOf(const btCollisionObject& o) {
        return static_cast<std::uint32_t>(o.getUserIndex()) |
               static_cast<std::uint64_t>(static_cast<std::uint32_t>(o.getUserIndex2())) << 32;
    }
};

// Counts the pairs of overlapping bounds the broadphase makes, each one a pair whose
// shapes it will test.
struct PairCount : btOverlappingPairCallback {
    std::uint64_t made = 0;
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy*, btBroadphaseProxy*) override {
        ++made;
        return nullptr;
    }
    void* removeOverlappingPair(btBroadphaseProxy*, btBroadphaseProxy*, btDispatcher*) override {
        return nullptr;
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}
};

// The broadphase's pairs. When an object leaves, the library looks through every pair
// for those it is in, twice; colliders that leave together have their pairs dropped in
// one pass instead (dropPairsOf), and while they then leave the library finds nothing to
// look for. Counts the pairs these looks go through.
class PairCache : public btHashedOverlappingPairCache {
public:
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        if (pairsDropped_) return;
        scanned_ += static_cast<std::uint64_t>(getNumOverlappingPairs());
        btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                               btDispatcher* dispatcher) override {
        if (pairsDropped_) return;
        scanned_ += static_cast<std::uint64_t>(getNumOverlappingPairs());
        btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
    }

    // Drops every pair that one of `proxies` is in, looking through the pairs once; then
    // runs `leave`, in which those proxies go without the library's own look.
    void dropPairsOf(std::vector<btBroadphaseProxy*> proxies, btDispatcher* dispatcher,
                     const std::function<void()>& leave) {
        // Those leaving meet nothing from now on, which tells them apart.
        for (btBroadphaseProxy* p : proxies) p->m_collisionFilterMask = 0;
        const auto leaving = [](const btBroadphasePair& pair) {
            return pair.m_pProxy0->m_collisionFilterMask == 0 ||
                   pair.m_pProxy1->m_collisionFilterMask == 0;
        };
        btBroadphasePairArray& pairs = getOverlappingPairArray();
        scanned_ += static_cast<std::uint64_t>(pairs.size());
        std::vector<btBroadphasePair> kept;
        std::vector<std::pair<btBroadphaseProxy*, btBroadphaseProxy*>> dropped;
        for (int i = 0; i < pairs.size(); ++i) {
            if (!leaving(pairs[i])) {
                kept.push_back(pairs[i]);
            } else {
                dropped.emplace_back(pairs[i].m_pProxy0, pairs[i].m_pProxy1);
            }
        }
        // A few go one by one; many, and the survivors are filed anew in one pass.
        if (dropped.size() * 4 < kept.size()) {
            for (const auto& [a, b] : dropped) removeOverlappingPair(a, b, dispatcher);
        } else {
            for (int i = 0; i < pairs.size(); ++i)
                if (leaving(pairs[i])) cleanOverlappingPair(pairs[i], dispatcher);
            keepOnly(kept);
        }
        pairsDropped_ = true;
        leave();
        pairsDropped_ = false;
    }
    std::uint64_t scanned() const { return scanned_; }

private:
    // Makes `kept` the whole list of pairs, in its order, each with what the library had
    // made for it; the pairs are filed by the library itself, as if they were new, without
    // being counted as made.
    void keepOnly(const std::vector<btBroadphasePair>& kept) {
        btOverlappingPairCallback* counter = m_ghostPairCallback;
        m_ghostPairCallback = nullptr;
        getOverlappingPairArray().resize(0);
        for (int i = 0; i < m_hashTable.size(); ++i) m_hashTable[i] = BT_NULL_PAIR;
        for (const btBroadphasePair& pair : kept) {
            btBroadphasePair* filed = addOverlappingPair(pair.m_pProxy0, pair.m_pProxy1);
            filed->m_algorithm = pair.m_algorithm;
            filed->m_internalInfo1 = pair.m_internalInfo1;
        }
        m_ghostPairCallback = counter;
    }

    std::uint64_t scanned_ = 0;
    bool pairsDropped_ = false;
};

struct PhysicsWorld::Bullet {
    Bullet() {
        // Bounds are brought up to date for the woken objects only: those that moved.
        world.setForceUpdateAllAabbs(false);
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&pairCount);
    }
    // First, to outlive the world, which tells them of pairs to the end.
    PairCount pairCount;
    PairCache pairs;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase{&pairs};
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
};

PhysicsWorld::PhysicsWorld(Lifecycle& lifecycle) : lifecycle_(lifecycle) {}

PhysicsWorld::Bullet& PhysicsWorld::bullet() {
    // Made with the first collider that takes part: its pools are large, and most engines
    // (menus, tests) have no collider at all.
    if (!bullet_) bullet_ = std::make_unique<Bullet>();
    return *bullet_;
}

// The whole world goes at once: every collider still in it leaves together.
PhysicsWorld::~PhysicsWorld() {
    for (auto& body : bodies_)
        if (body->inBullet) leaving_.push_back(std::move(body));
    letLeftGo();
}

void PhysicsWorld::add(Collider& collider) {
    if (collider.body_) return;
    auto body = std::make_unique<PhysicsBody>();
    body->collider = &collider;
    body->join = nextJoin_++;
    body->transform = &collider.transform();
    body->object.setUserPointer(&collider);
    body->index = bodies_.size();
    collider.body_ = body.get();
    bodies_.push_back(std::move(body));
}

void PhysicsWorld::remove(Collider& collider) {
    PhysicsBody* body = collider.body_;
    if (!body) return;
    collider.body_ = nullptr;
    body->left = true;
    // Its pairs go the next time the pairs are looked at, with those of every other
    // collider that left by then: a scene's colliders leave together. Pairs walked right
    // now are skipped once their collider has left.
    leftJoins_.push_back(body->join);
    // The last body takes its place. Its object leaves the collision library with the
    // others that left by then (letLeftGo).
    const std::size_t index = body->index;
    std::swap(bodies_[index], bodies_.back());
    bodies_[index]->index = index;
    if (body->inBullet) leaving_.push_back(std::move(bodies_.back()));
    bodies_.pop_back();
}

// Takes the objects of the colliders that left since out of the collision library
// together: their pairs are dropped in one pass over the library's pairs, rather than one
// for each, so a scene's colliders leave in a time that grows with their number alone.
void PhysicsWorld::letLeftGo() {
    if (leaving_.empty()) return;
    Bullet& b = bullet();
    // The latest to join first: colliders at rest sit in the library's tree in the order
    // they joined, and taken out from the last it stays shallow where they come out.
    std::sort(leaving_.begin(), leaving_.end(),
              [](const auto& x, const auto& y) { return x->join > y->join; });
    // Those woken for the next detection leave its list, which they may not outlive.
    if (std::ranges::any_of(leaving_, [](const auto& body) { return body->awake; }))
        std::erase_if(woken_, [](const PhysicsBody* body) { return body->left; });
    std::vector<btBroadphaseProxy*> proxies;
    proxies.reserve(leaving_.size());
    for (const auto& body : leaving_) proxies.push_back(body->object.getBroadphaseHandle());
    b.pairs.dropPairsOf(std::move(proxies), &b.dispatcher, [&] {
        for (const auto& body : leaving_) b.world.removeCollisionObject(&body->object);
    });
    leaving_.clear();
}

// Drops the pairs of the colliders that left since the last time, in one pass. A pair is
// told apart by its join numbers only: a collider that left may be gone. Not while the
// pairs are walked to tell of them: notify drops them itself at its end.
void PhysicsWorld::dropLeftPairs() const {
    if (leftJoins_.empty() || notifying_) return;
    std::sort(leftJoins_.begin(), leftJoins_.end());
    const auto left = [&](std::uint64_t join) {
        return std::binary_search(leftJoins_.begin(), leftJoins_.end(), join);
    };
    std::erase_if(pairs_, [&](const Pair& p) { return left(p.first) || left(p.second); });
    leftJoins_.clear();
}

// Moves each collider's object in the collision world to where its collider is now. A
// collider whose form and transforms are as they were when it was last placed is not
// looked at. An object that has not moved since the library last saw it is left alone:
// re-placing it would make the broadphase take its bounds out and put them back, testing
// it anew against every other. An object that moved or joined is woken for the next
// detection.
void PhysicsWorld::syncTransforms() {
    for (auto& body : bodies_) {
        if (body->inBullet && body->placedFromSame()) continue;
        body->notePlacedFrom();
        const Collider& c = *body->collider;
        const Transform& t = *body->transform;
        const glm::vec3 measures = c.worldMeasures();
        const bool remake = !body->inBullet || measures != body->madeMeasures ||
                            c.shape() != body->madeShape || c.isTrigger() != body->madeTrigger;
        const glm::quat r = t.rotation();
        const btTransform placed(btQuaternion(r.x, r.y, r.z, r.w),
                                 toBullet(t.transformPoint(c.center())));
        if (!remake && placed == body->object.getWorldTransform()) continue;
        // Placed before it joins: the library makes its first pairs where it stands.
        body->object.setWorldTransform(placed);
        if (remake) join(*body, measures);
        body->object.forceActivationState(ACTIVE_TAG);
        if (!body->awake) woken_.push_back(body.get());
        body->awake = true;
    }
}

// Puts the body into the collision world with a shape of the collider's present measures.
void PhysicsWorld::join(PhysicsBody& body, glm::vec3 measures) {
    const Collider& c = *body.collider;
    if (body.inBullet) bullet_->world.removeCollisionObject(&body.object);
    body.shape = makeShape(c.shape(), measures);
    body.object.setCollisionShape(body.shape.get());
    body.madeShape = c.shape();
    body.madeMeasures = measures;
    body.madeTrigger = c.isTrigger();
    body.markObject();
    const int group = c.isTrigger() ? kTriggerGroup : kSolidGroup;
    const int mask = c.isTrigger() ? kTriggerGroup | kSolidGroup : kTriggerGroup;
    bullet().world.addCollisionObject(&body.object, group, mask);
    body.inBullet = true;
}

// Every collider rests until it moves again. The library tests a pair only while one of
// its objects is awake, so a pair at rest keeps the contacts it was last found with:
// neither object moved, so they still hold.
void PhysicsWorld::rest() {
    for (PhysicsBody* body : woken_) {
        body->object.forceActivationState(ISLAND_SLEEPING);
        body->awake = false;
    }
    woken_.clear();
}

void PhysicsWorld::step() {
    letLeftGo();
    dropLeftPairs();
    if (bodies_.empty() && pairs_.empty()) return;
    syncTransforms();
    bullet().world.performDiscreteCollisionDetection();
    rest();
    collectPairs();
    notify();
}

void PhysicsWorld::collectPairs() {
    newPairs_.clear();
    btCollisionDispatcher& dispatcher = bullet().dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        bool overlapping = false;
        for (int p = 0; p < m.getNumContacts() && !overlapping; ++p)
            overlapping = m.getContactPoint(p).getDistance() <= 0.0f;
        if (!overlapping) continue;
        const btCollisionObject* a = m.getBody0();
        const btCollisionObject* b = m.getBody1();
        if (!a->getUserIndex3() && !b->getUserIndex3()) continue;  // neither is a trigger
        std::uint64_t joinA = PhysicsBody::joinOf(*a);
        std::uint64_t joinB = PhysicsBody::joinOf(*b);
        if (joinA > joinB) {
            std::swap(a, b);
            std::swap(joinA, joinB);
        }
        newPairs_.push_back({joinA, joinB, static_cast<Collider*>(a->getUserPointer()),
                             static_cast<Collider*>(b->getUserPointer())});
    }
    // While nothing changes the library lists the same pairs in the same order, step after
    // step, and they are sorted as they were the last time.
    if (std::ranges::equal(newPairs_, listed_)) {
        newPairs_ = listedSorted_;
        return;
    }
    listed_ = newPairs_;
    std::sort(newPairs_.begin(), newPairs_.end());
    newPairs_.erase(std::unique(newPairs_.begin(), newPairs_.end()), newPairs_.end());
    listedSorted_ = newPairs_;
}

// While no collider has left since the step began to tell of its pairs, every pair it
// tells of is in the world: it found them all there.
bool PhysicsWorld::inWorld(const Pair& pair) const {
    if (leftJoins_.size() == leftBeforeNotify_) return true;
    return pair.a->body_ && pair.a->body_->join == pair.first && pair.b->body_ &&
           pair.b->body_->join == pair.second;
}

// What a trigger notification tells: the callback, its name for the log, what the body
// learns of its object's behaviours for it, and its call.
struct PhysicsWorld::Notice {
    ObjectCallback callback;
    std::string_view name;
    CallbackAbsence PhysicsBody::*absence;
    void (*call)(Behaviour&, Collider&);
};

// The old and the new pairs are both sorted, so each is walked beside the other: a new
// pair enters when the old ones hold none equal, an old pair exits when the new ones do not.
void PhysicsWorld::notify() {
    static constexpr Notice enter{ObjectCallback::TriggerEnter, "OnTriggerEnter",
                                  &PhysicsBody::noEnter,
                                  [](Behaviour& b, Collider& o) { b.OnTriggerEnter(o); }};
    static constexpr Notice stay{ObjectCallback::TriggerStay, "OnTriggerStay", &PhysicsBody::noStay,
                                 [](Behaviour& b, Collider& o) { b.OnTriggerStay(o); }};
    static constexpr Notice exit{ObjectCallback::TriggerExit, "OnTriggerExit", &PhysicsBody::noExit,
                                 [](Behaviour& b, Collider& o) { b.OnTriggerExit(o); }};
    notifying_ = true;
    leftBeforeNotify_ = leftJoins_.size();
    auto old = pairs_.begin();
    for (const Pair& p : newPairs_) {
        while (old != pairs_.end() && *old < p) ++old;
        if (old == pairs_.end() || !(*old == p)) tellBoth(p, enter);
        tellBoth(p, stay);
    }
    auto now = newPairs_.begin();
    for (const Pair& p : pairs_) {
        while (now != newPairs_.end() && *now < p) ++now;
        if (now == newPairs_.end() || !(*now == p)) tellBoth(p, exit);
    }
    notifying_ = false;
    pairs_.swap(newPairs_);
    if (leftJoins_.size() != leftBeforeNotify_)
        std::erase_if(pairs_, [this](const Pair& p) { return !inWorld(p); });
    newPairs_.clear();
}

void PhysicsWorld::tellBoth(const Pair& pair, const Notice& notice) {
    tell(*pair.a, *pair.b, pair, notice);
    tell(*pair.b, *pair.a, pair, notice);
}

// Every active, enabled behaviour on the collider's object that has the callback hears
// of the other collider, as long as both are still in the world. Once none of the
// object's behaviours has it, the object is not walked for it until its components change.
void PhysicsWorld::tell(Collider& self, Collider& other, const Pair& pair, const Notice& notice) {
    if (!inWorld(pair)) return;
    callBehaviours(
        lifecycle_, self.object(), notice.callback, notice.name, self.body_->*notice.absence,
        [&](Behaviour& b) { notice.call(b, other); }, [&] { return inWorld(pair); });
}

bool PhysicsWorld::raycast(const Ray& ray, float maxDistance, RaycastHit& hit, bool hitTriggers) {
    letLeftGo();
    if (bodies_.empty() || !(maxDistance > 0.0f)) return false;
    syncTransforms();
    bullet().world.updateAabbs();
    // An endless ray is cut at a distance no lesson scene comes near.
    const float length = std::min(maxDistance, 1.0e6f);
    const btVector3 from = toBullet(ray.origin);
    const btVector3 to = toBullet(ray.origin + glm::normalize(ray.direction) * length);
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    result.m_collisionFilterGroup = kSolidGroup | kTriggerGroup;
    result.m_collisionFilterMask = hitTriggers ? kSolidGroup | kTriggerGroup : kSolidGroup;
    bullet().world.rayTest(from, to, result);
    if (!result.hasHit()) return false;
    hit.point = fromBullet(result.m_hitPointWorld);
    hit.normal = glm::normalize(fromBullet(result.m_hitNormalWorld));
    hit.distance = result.m_closestHitFraction * length;
    hit.collider = static_cast<Collider*>(result.m_collisionObject->getUserPointer());
    return true;
}

std::uint64_t PhysicsWorld::pairsMade() const { return bullet_ ? bullet_->pairCount.made : 0; }

std::uint64_t PhysicsWorld::pairsScanned() const { return bullet_ ? bullet_->pairs.scanned() : 0; }

bool PhysicsWorld::areTouching(const Collider& a, const Collider& b) const {
    if (!a.body_ || !b.body_) return false;
    dropLeftPairs();
    const auto joins = std::minmax(a.body_->join, b.body_->join);
    return std::any_of(pairs_.begin(), pairs_.end(), [&](const Pair& p) {
        return p.first == joins.first && p.second == joins.second;
    });
}

std::vector<Collider*> PhysicsWorld::touching(const Collider& collider) const {
    std::vector<Collider*> others;
    if (!collider.body_) return others;
    dropLeftPairs();
    const std::uint64_t join = collider.body_->join;
    for (const Pair& p : pairs_) {
        if (p.first == join) others.push_back(p.b);
        if (p.second == join) others.push_back(p.a);
    }
    return others;
}

}  // namespace arl
