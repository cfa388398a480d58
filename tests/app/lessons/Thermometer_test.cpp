#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/lessons/Thermometer.h"
#include "field_access.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using app::Thermometer;

constexpr float kStep = 0.02f;  // one frame of this length is one physics step
constexpr float kHot = 0.98f;
constexpr float kCold = 0.4f;
constexpr float kRoom = 0.7f;

// One physics step's move of the zone routines: a fraction `t` of what is left.
float closer(float level, float target, float t) { return level + (target - level) * t; }

// A thermometer with a solid collider, its column below it, and three trigger zones far
// apart: "hot", "cold" and an untagged shelf. The thermometer moves by its position; the
// physics world tells it where it is.
class ThermometerTest : public EngineTest {
protected:
    ThermometerTest() {
        SceneObject& body = object("Thermometer");
        body.addComponent<Collider>().setShape(Collider::Shape::Sphere);
        column = &object("Mercury", &body);
        column->transform().setLocalScale({2.0f, kRoom, 3.0f});
        thermometer = &body.addComponent<Thermometer>();
        thermometer->mercry = *column;
        zone("Hot", "hot", {10.0f, 0.0f, 0.0f});
        zone("Cold", "cold", {-10.0f, 0.0f, 0.0f});
        zone("Shelf", std::string(SceneObject::kUntagged), {20.0f, 0.0f, 0.0f});
        zone("Stove", "hot", {30.0f, 0.0f, 0.0f});
        zone("Fridge", "cold", {30.0f, 0.0f, 0.0f});  // overlaps the stove
    }
    void zone(std::string name, std::string tag, glm::vec3 at) {
        SceneObject& o = object(std::move(name));
        o.setTag(std::move(tag));
        o.transform().setPosition(at);
        Collider& c = o.addComponent<Collider>();
        c.setTrigger(true);
        c.setSize({2.0f, 2.0f, 2.0f});
    }
    void moveTo(float x) { thermometer->transform().setPosition({x, 0.0f, 0.0f}); }
    void steps(int n) { frames(n, kStep); }
    float level() const { return column->transform().localScale().y; }
    // The thermometer's working state, as it declares it.
    template <class T>
    T field(std::string_view name) const {
        const T* value = declaredField<T>(*thermometer, name);
        return value ? *value : T{};
    }

    SceneObject* column = nullptr;
    Thermometer* thermometer = nullptr;
};

TEST_F(ThermometerTest, AHotZoneClosesOnePercentAtFirstAndSitsExactlyOnTargetAfter9_9s) {
    steps(1);  // out of every zone: the blend rests at 0.01
    EXPECT_EQ(field<float>("time"), 0.01f);
    moveTo(10.0f);
    steps(1);
    EXPECT_FLOAT_EQ(level(), closer(kRoom, kHot, 0.01f));
    EXPECT_EQ(column->transform().localScale().x, 1.0f) << "the first write resets x and z";
    EXPECT_EQ(column->transform().localScale().z, 1.0f);
    EXPECT_TRUE(field<bool>("temp"));

    // The blend grows by 0.1 a second: 0.01 + 0.1 × 9.8 s is still short of 1, and
    // 9.9 s in the zone reach it.
    steps(489);
    EXPECT_NEAR(field<float>("time"), 0.99f, 1e-5f);
    steps(6);
    EXPECT_GE(field<float>("time"), 1.0f);
    EXPECT_EQ(level(), kHot) << "exactly, once the blend reaches 1";
    EXPECT_EQ(field<float>("yt"), kHot);
}

TEST_F(ThermometerTest, LeavingDriftsLinearlyForTenSecondsAndStopsShortOfRoomLevel) {
    moveTo(10.0f);
    steps(600);
    ASSERT_EQ(level(), kHot);
    moveTo(0.0f);
    // The exit's pass leaves the level as it is; the pass at the end of that frame moves
    // it by the 0.002 the physics step's frame time gave.
    steps(1);
    EXPECT_FLOAT_EQ(level(), closer(kHot, kRoom, 0.002f));
    EXPECT_FALSE(field<bool>("temp"));
    steps(249);
    EXPECT_NEAR(level(), closer(kHot, kRoom, 0.5f), 1e-5f);
    steps(300);
    const float last = level();
    EXPECT_NEAR(last, kRoom, (kHot - kRoom) * 0.002f + 1e-6f) << "within one frame's step";
    steps(60);
    EXPECT_EQ(level(), last) << "the drift has ended";
    EXPECT_EQ(thermometer->runningRoutineCount(), 0);
}

TEST_F(ThermometerTest, ReenteringAZoneStopsTheDriftAndTheZoneStartsSlowlyFromWhereItIs) {
    moveTo(10.0f);
    steps(600);
    moveTo(0.0f);
    steps(150);  // three seconds of drift
    const float drifted = level();
    ASSERT_LT(drifted, kHot - 0.05f);
    moveTo(-10.0f);
    steps(1);
    // Had the drift written at the end of this frame, it would have moved towards 0.7.
    EXPECT_FLOAT_EQ(level(), closer(drifted, kCold, 0.01f));
    steps(1);
    EXPECT_FLOAT_EQ(level(), closer(closer(drifted, kCold, 0.01f), kCold, 0.012f));
}

TEST_F(ThermometerTest, AnUntaggedZoneChangesNothingButLeavingItStartsTheDrift) {
    column->transform().setLocalScale({1.0f, 0.5f, 1.0f});
    moveTo(20.0f);
    steps(50);
    EXPECT_EQ(level(), 0.5f);
    EXPECT_FALSE(field<bool>("temp"));
    moveTo(0.0f);
    steps(250);  // five seconds of drift
    EXPECT_NEAR(level(), closer(0.5f, kRoom, 0.5f), 1e-5f);
}

TEST_F(ThermometerTest, OverlappingZonesBothReactInTheOrderTheEngineReportsThem) {
    steps(1);
    moveTo(30.0f);
    steps(1);
    // The stove joined the physics world before the fridge: hot first, then cold from
    // the level the hot routine left.
    EXPECT_FLOAT_EQ(level(), closer(closer(kRoom, kHot, 0.01f), kCold, 0.01f));
}

}  // namespace
}  // namespace arl::testing
