/*
 * Turns watch expressions into text read from a running engine. Watch::parse sorts an expression
 * into one of four forms: the location status, a draw-list value, an object's property or a
 * component's member; it keeps the path, component and member as text. Watch::value takes the same
 * split at each call and looks the object up afresh, so a watch can outlast the object it names.
 * read and changed both build on value and use its note where there is no value; changed also
 * remembers the last text and whether a value was ever found. whyMissing repeats the lookups to
 * tell which step fails.
 */
#include "cli/watch.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "cli/scene_paths.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/content/component_registry.h"
#include "platform/content/content_errors.h"
#include "platform/core/event.h"
#include "platform/core/log_format.h"
#include "platform/core/scene_object.h"
#include "platform/device/location_service.h"
#include "platform/loop/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/video/video_player.h"

namespace arl::cli {

namespace {

// parse admits only these names for an object, and objectValue needs a branch for each: its last
// line answers for whatever is left, so a name added here alone would print the scale.
const std::vector<std::string_view> kObjectProperties = {
    "active",   "activeInHierarchy", "position",         "localPosition",
    "rotation", "eulerAngles",       "localEulerAngles", "scale"};

// The device's location status; no object has a property "status", so the two never meet.
constexpr std::string_view kLocationStatus = "location.status";

// The draw list of the frame just run: "draws.instanced", "draws.instance(0,5)".
constexpr std::string_view kDraws = "draws.";
// Matched after "draws." has been cut off, so it carries no prefix.
constexpr std::string_view kInstance = "instance(";
// Used for messages and suggestions only; isDrawMember decides what is accepted. The last entry is
// a pattern, not a literal name.
const std::vector<std::string_view> kDrawMembers = {"instanced", "lines", "debugLines",
                                                    "instance(CALL,INDEX)"};

constexpr std::string_view kMaterial = "material.";
constexpr std::string_view kOffset = ".offset";
constexpr std::string_view kPixel = ".pixel(";
// A world point's place on a camera's screen: "screenPoint(1,0,5)".
constexpr std::string_view kScreenPoint = "screenPoint(";

// The N numbers of a member "NAME(A,B,...)" that begins with `call`, "NAME(".
template <class T, int N>
std::optional<std::array<T, N>> argumentsOf(std::string_view member, std::string_view call) {
    // `call` ends in "(", so a closing ")" must lie beyond it and the length taken below cannot go
    // under zero.
    if (!member.starts_with(call) || !member.ends_with(')')) return std::nullopt;
    // "instance(0,5)" leaves "0,5".
    std::string_view rest = member.substr(call.size(), member.size() - call.size() - 1);
    std::array<T, N> numbers{};
    for (int i = 0; i < N; ++i) {
        const auto comma = rest.find(',');
        // A comma must follow each number but the last. For two numbers, "0" fails in the first
        // round for want of a comma and "0,5,1" in the second for having one too many.
        if ((i < N - 1) == (comma == std::string_view::npos)) return std::nullopt;
        const std::string_view number = rest.substr(0, comma);
        T& n = numbers[static_cast<std::size_t>(i)];
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
        // The whole piece must be a number, so "0, 5" is refused for its space. With an unsigned T
        // a minus sign is refused as well.
        if (ec != std::errc() || end != number.data() + number.size()) return std::nullopt;
        // from_chars reads "inf" and "nan" as floating-point numbers, which are no use as
        // coordinates.
        if constexpr (std::is_floating_point_v<T>)
            if (!std::isfinite(n)) return std::nullopt;
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    }
    return numbers;
}

// The world point of a "screenPoint(X,Y,Z)" member.
std::optional<glm::vec3> screenPointOf(std::string_view member) {
    // Used both by hasMember, to check the form when parsing, and by stateValue, to get the point
    // when reading.
    const auto p = argumentsOf<float, 3>(member, kScreenPoint);
    if (!p) return std::nullopt;
    return glm::vec3((*p)[0], (*p)[1], (*p)[2]);
}

// What a "material.PROPERTY" member reads: the property's value, or of a texture property
// its offset (".offset") or one pixel of its texture (".pixel(X,Y)").
struct MaterialMember {
    enum class Part { Value, Offset, Pixel };
    // A view into the member text it was parsed from, so that text must outlive this struct.
    std::string_view property;
    Part part = Part::Value;
    std::array<int, 2> pixel{};
};

// Takes "material._BaseMap.pixel(1,2)" apart as follows: the prefix goes, ".pixel(" is found at 8
// in what remains, and the result is property "_BaseMap", part Pixel, pixel {1, 2}. Whether the
// material has such a property is not asked here; materialValue finds that out when reading.
std::optional<MaterialMember> materialMemberOf(std::string_view member) {
    if (!member.starts_with(kMaterial)) return std::nullopt;
    MaterialMember m{member.substr(kMaterial.size())};
    if (const auto at = m.property.rfind(kPixel); at != std::string_view::npos) {
        // Both sides drop the leading dot, so argumentsOf compares from "pixel(" on. A malformed
        // argument list refuses the member instead of being taken as a property name.
        const auto pixel = argumentsOf<int, 2>(m.property.substr(at + 1), kPixel.substr(1));
        if (!pixel) return std::nullopt;
        m = {m.property.substr(0, at), MaterialMember::Part::Pixel, *pixel};
    } else if (m.property.ends_with(kOffset)) {
        m = {m.property.substr(0, m.property.size() - kOffset.size()),
             MaterialMember::Part::Offset};
    }
    // Catches "material." alone and also "material..offset", whose property is empty once the
    // suffix is cut.
    if (m.property.empty()) return std::nullopt;
    return m;
}

// A matrix row by row, each row as a 4-vector prints.
template <class Show>
std::string matrixValue(const glm::mat4& m, const Show& show) {
    // glm indexes a matrix by column first, so a row is gathered from the same place in all four
    // columns.
    std::string out = "[";
    for (int row = 0; row < 4; ++row)
        out += (row ? ", " : "") + show(glm::vec4(m[0][row], m[1][row], m[2][row], m[3][row]));
    return out + "]";
}

// parse lets only these members through, which drawValue counts on when it dereferences the parsed
// indices.
bool isDrawMember(std::string_view member) {
    return member == "instanced" || member == "lines" || member == "debugLines" ||
           argumentsOf<std::size_t, 2>(member, kInstance).has_value();
}

// Counts of the frame's instanced calls and lines, or one instance's matrix; nothing,
// with `note` saying why, for an instance the frame did not draw.
template <class Show>
std::optional<std::string> drawValue(const DrawList& draws, std::string_view member,
                                     const Show& show, std::string& note) {
    auto count = [](std::size_t n) { return logValue(static_cast<int>(n)); };
    if (member == "instanced") return count(draws.instancedDraws().size());
    if (member == "lines") return count(draws.lines().size());
    if (member == "debugLines") return count(draws.debugLines().size());
    // The three counts are dealt with above, so the member must be an instance whose indices
    // parse.
    const auto at = argumentsOf<std::size_t, 2>(member, kInstance);
    // How many calls and instances there are changes from frame to frame, so the range can be
    // judged only here, and the exception's text becomes the note.
    try {
        return matrixValue(draws.instanceMatrix((*at)[0], (*at)[1]), show);
    } catch (const std::out_of_range& e) {
        note = fmt::format("({})", e.what());
        return std::nullopt;
    }
}

// Numbers as the log shows them, or every one in shortest round-trip form.
class Numbers {
public:
    explicit Numbers(bool precise) : precise_(precise) {}

    template <class V>
    std::string operator()(const V& v) const {
        // A single number prints the same way in both modes; `precise_` matters only for vectors.
        if constexpr (std::is_arithmetic_v<V>) {
            return logValue(v);
        } else {
            // Without precision the vector goes to logValue whole. With it, each component goes
            // through the logValue for single numbers, and the results are joined as "(a, b, c)".
            if (!precise_) return logValue(v);
            std::string out = "(";
            for (int i = 0; i < V::length(); ++i) out += (i ? ", " : "") + logValue(v[i]);
            return out + ")";
        }
    }

private:
    bool precise_;
};

// Expects a property from kObjectProperties, which parse has checked; there is no answer for an
// unknown one.
std::string objectValue(SceneObject& o, std::string_view property, const Numbers& show) {
    const Transform& t = o.transform();
    if (property == "active") return logValue(o.activeSelf());
    if (property == "activeInHierarchy") return logValue(o.activeInHierarchy());
    if (property == "position") return show(t.position());
    if (property == "localPosition") return show(t.localPosition());
    if (property == "rotation") {
        // The components are named one by one so that the printed order is x, y, z, w however glm
        // stores a quaternion.
        const glm::quat q = t.rotation();
        return show(glm::vec4(q.x, q.y, q.z, q.w));
    }
    if (property == "eulerAngles") return show(t.eulerAngles());
    if (property == "localEulerAngles") return show(t.localEulerAngles());
    // Only "scale" is left, and it reads the local scale.
    return show(t.localScale());
}

// Declared ahead because listValue and fieldValue call each other, which is also how a list within
// a list gets printed.
std::string fieldValue(const FieldPtr& field, const WatchStyle& style);

// Tries the kinds of target in turn: an object shows its name, a component its object's name and
// its type, and anything else the path style.assetPath gives for it. Without a path only the kind
// of reference is shown.
std::string referenceValue(const RefBase& ref, const WatchStyle& style) {
    EngineObject* target = ref.target();
    if (!target) return "None";
    if (auto* o = dynamic_cast<SceneObject*>(target)) return o->name();
    if (auto* c = dynamic_cast<Component*>(target))
        return fmt::format("{} ({})", c->object().name(), c->typeName());
    // The lookup may be unset, so it is tested before it is called.
    const std::string path = style.assetPath ? style.assetPath(*target) : std::string();
    if (path.empty()) return std::string(ref.targetKind());
    return fmt::format("{} ({})", path, ref.targetKind());
}

// Picks the format at compile time from the field's type. The matches are exact, so a class
// derived from RefBase or EventBase would not take their branches but fall through to the last
// one, which is meant for numbers and vectors.
template <class P>
std::string valueOf(P* p, const WatchStyle& style) {
    if constexpr (std::is_same_v<P, std::string>) {
        return fmt::format("\"{}\"", *p);
    } else if constexpr (std::is_same_v<P, RefBase>) {
        return referenceValue(*p, style);
    } else if constexpr (std::is_same_v<P, EventBase>) {
        // An event shows only how many persistent calls it has, so swapping one for another does
        // not count as a change.
        return fmt::format("{} bindings", p->persistentCalls().size());
    } else if constexpr (std::is_same_v<P, glm::quat>) {
        return Numbers(style.precise)(glm::vec4(p->x, p->y, p->z, p->w));
    } else if constexpr (std::is_same_v<P, std::int32_t>) {
        return logValue(static_cast<int>(*p));
    } else {
        return Numbers(style.precise)(*p);
    }
}

// An empty list prints as "[]".
std::string listValue(const ListField& list, const WatchStyle& style) {
    std::string out = "[";
    for (std::size_t i = 0; i < list.size(); ++i)
        out += (i ? ", " : "") + fieldValue(list.element(i), style);
    return out + "]";
}

std::string fieldValue(const FieldPtr& field, const WatchStyle& style) {
    return std::visit(
        [&style](const auto& f) -> std::string {
            // A ListField is held by value in the variant and the other kinds as pointers, hence
            // the two ways on. The reference and const must be stripped from the type for the
            // comparison to match.
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(f)>, ListField>)
                return listValue(f, style);
            else
                return valueOf(f, style);
        },
        field);
}

// The state of a component that is not a declared field, by the names a watch uses.
std::vector<std::string_view> stateNames(const Component& c) {
    // These names feed hasMember and the suggestions, while stateValue does the reading. The two
    // must be kept in step: a name found only here would pass parse and then read as a missing
    // field.
    std::vector<std::string_view> names;
    if (dynamic_cast<const Behaviour*>(&c)) names.push_back("enabled");
    if (dynamic_cast<const AudioSource*>(&c) || dynamic_cast<const VideoPlayer*>(&c) ||
        dynamic_cast<const ParticleSystem*>(&c))
        names.push_back("playing");
    if (dynamic_cast<const Renderer*>(&c)) {
        names.push_back("material.PROPERTY");
        names.push_back("material.PROPERTY.offset");
        names.push_back("material.PROPERTY.pixel(X,Y)");
    }
    if (dynamic_cast<const Collider*>(&c)) names.push_back("touching");
    if (dynamic_cast<const ParticleSystem*>(&c)) names.push_back("particleCount");
    if (const auto* animator = dynamic_cast<const Animator*>(&c)) {
        names.push_back("state");
        // An animator without a controller lists no parameters, only "state".
        if (const AnimatorController* controller = animator->controller())
            for (const AnimatorParameter& p : controller->parameters) names.push_back(p.name);
    }
    if (dynamic_cast<const Camera*>(&c)) {
        names.push_back("projectionMatrix");
        names.push_back("worldToCameraMatrix");
        names.push_back("screenPoint(X,Y,Z)");
    }
    return names;
}

// A property of the material a renderer draws with ("material._Color"), a texture
// property's offset ("material._BaseMap.offset") or a pixel of its texture as an RGBA
// colour ("material._BaseMap.pixel(1,1)").
std::string materialValue(const Renderer& renderer, const MaterialMember& member,
                          const Numbers& show) {
    // The bracketed texts returned below are values and not notes, so Watch::changed counts them
    // as found.
    const Material* m = renderer.renderedMaterial();
    if (!m) return "(no material)";
    const std::string_view property = member.property;
    const std::string missing = fmt::format("(no property '{}')", property);
    switch (member.part) {
        case MaterialMember::Part::Value:
            // Kinds are tried in this order: float, vector, then keyword. A keyword has a value to
            // show only while it is enabled.
            if (m->hasFloat(property)) return logValue(m->getFloat(property));
            if (m->hasVector(property)) return show(m->getVector(property));
            if (m->isKeywordEnabled(property)) return "keyword on";
            return missing;
        case MaterialMember::Part::Offset:
            if (!m->hasTextureProperty(property)) return missing;
            return show(m->getTextureOffset(property));
        case MaterialMember::Part::Pixel: {
            const Texture* texture = m->getTexture(property);
            if (!texture) return fmt::format("(no texture '{}')", property);
            const auto [x, y] = member.pixel;
            // parse checks only that X and Y are whole numbers, so negative ones get this far, and
            // the texture's size is known only now.
            if (x < 0 || y < 0 || x >= texture->width() || y >= texture->height())
                return fmt::format("(no pixel ({}, {}) in a {}x{} texture)", x, y, texture->width(),
                                   texture->height());
            return show(texture->getPixel(x, y));
        }
    }
    return missing;
}

// The names of the colliders' objects, in the order the last physics step told of them.
std::string touchingValue(const Collider& collider) {
    std::vector<std::string_view> names;
    for (const Collider* other : collider.engine().physics().touching(collider))
        names.push_back(other->object().name());
    return fmt::format("[{}]", fmt::join(names, ", "));
}

// Whether a source or player plays, whether a component is enabled, what a renderer's
// material holds, what a collider touches.
std::optional<std::string> stateValue(const Component& c, std::string_view member,
                                      const Numbers& show) {
    // Returns nullopt when the member is no state of this component, and Watch::value then turns
    // to the declared fields. A state therefore hides a declared field of the same name.
    if (const auto* b = dynamic_cast<const Behaviour*>(&c); b && member == "enabled")
        return logValue(b->enabled());
    if (member == "playing") {
        if (const auto* source = dynamic_cast<const AudioSource*>(&c))
            return logValue(source->isPlaying());
        if (const auto* player = dynamic_cast<const VideoPlayer*>(&c))
            return logValue(player->isPlaying());
        if (const auto* particles = dynamic_cast<const ParticleSystem*>(&c))
            return logValue(particles->isPlaying());
    }
    if (const auto* particles = dynamic_cast<const ParticleSystem*>(&c);
        particles && member == "particleCount")
        return logValue(static_cast<int>(particles->particleCount()));
    // The current state's name, and the parameters of the animator's controller.
    if (const auto* animator = dynamic_cast<const Animator*>(&c)) {
        // Tested before the parameters, so a controller's parameter called "state" cannot be read
        // through a watch.
        if (member == "state") return fmt::format("\"{}\"", animator->stateName());
        if (auto value = animator->parameter(member))
            return std::visit([](auto v) { return logValue(v); }, *value);
    }
    if (const auto* renderer = dynamic_cast<const Renderer*>(&c)) {
        // A member that is not of the material form falls through, so a renderer's declared fields
        // can still be found.
        if (auto m = materialMemberOf(member)) return materialValue(*renderer, *m, show);
    }
    if (const auto* collider = dynamic_cast<const Collider*>(&c); collider && member == "touching")
        return touchingValue(*collider);
    if (const auto* camera = dynamic_cast<const Camera*>(&c)) {
        if (member == "projectionMatrix") return matrixValue(camera->projectionMatrix(), show);
        if (member == "worldToCameraMatrix")
            return matrixValue(camera->worldToCameraMatrix(), show);
        if (auto point = screenPointOf(member)) return show(camera->worldToScreenPoint(*point));
    }
    return std::nullopt;
}

// Picks one declared field by name: a component's describe calls field for what it declares, and
// the match is left in `found`. Apart from lists, a FieldPtr is a plain pointer, so the result
// must be read while the component is alive.
class FieldFinder final : public Reflector {
public:
    explicit FieldFinder(std::string_view name) : name_(name) {}
    void field(std::string_view name, FieldPtr field) override {
        // The first field of that name wins.
        if (name == name_ && !found) found = field;
    }
    bool fieldsOnly() const override { return true; }
    std::optional<FieldPtr> found;

private:
    // Not a copy: the text must live as long as the finder, as member_ does in Watch::value.
    std::string_view name_;
};

// The names a watch can read on a component: its declared fields and its state.
std::vector<std::string_view> memberNames(Component& c) {
    // Fields come first and states after them, some of the states as patterns such as
    // "screenPoint(X,Y,Z)".
    std::vector<std::string_view> names = declaredFields(c);
    for (std::string_view s : stateNames(c)) names.push_back(s);
    return names;
}

// Decides at parse time whether a member can exist, on an instance that no content has filled in.
// It accepts what it cannot judge yet and leaves the rest to the reading.
bool hasMember(Component& c, std::string_view member) {
    // An animator's parameters are its controller's, known only once content sets it.
    if (dynamic_cast<const Animator*>(&c)) return true;
    // Members with arguments or property names are not in the name list as written, so their form
    // is parsed instead. "material._Color" passes whether or not a material has it.
    if (member.starts_with(kMaterial) && dynamic_cast<const Renderer*>(&c))
        return materialMemberOf(member).has_value();
    if (member.starts_with(kScreenPoint) && dynamic_cast<const Camera*>(&c))
        return screenPointOf(member).has_value();
    const auto names = memberNames(c);
    return std::find(names.begin(), names.end(), member) != names.end();
}

// Compares the type name the component itself reports, so a base class's name does not find it.
// When an object has two of one type, the first is read and the second cannot be reached.
Component* componentOf(SceneObject& o, std::string_view type) {
    for (const auto& c : o.components())
        if (c->typeName() == type) return c.get();
    return nullptr;
}

// Supplies the suggestions when whyMissing finds no component of the wanted type.
std::vector<std::string_view> componentNames(const SceneObject& o) {
    std::vector<std::string_view> names;
    for (const auto& c : o.components()) names.push_back(c->typeName());
    return names;
}

// Refuses a class or field the registry does not know; "" when both are known.
std::string unknownMember(const ComponentRegistry& registry, std::string_view component,
                          std::string_view member) {
    // An instance is made only to be asked for its fields and states, since the registry is asked
    // here for no more than class names.
    const auto made = registry.create(component);
    if (!made)
        return fmt::format("unknown component \"{}\"{}", component,
                           didYouMean(component, registry.names()));
    if (hasMember(*made, member)) return {};
    return fmt::format("{} has no field or state \"{}\"{}", component, member,
                       didYouMean(member, memberNames(*made)));
}

}  // namespace

// Checks the two fixed forms first, because "location.status" and "draws.lines" would otherwise be
// split at the dot and taken for an object's path and property. After those, a colon anywhere
// selects PATH:Component.field, and no colon means PATH.property.
std::optional<Watch> Watch::parse(std::string_view expression, std::string& error,
                                  const ComponentRegistry* registry) {
    Watch w;
    w.expression_ = std::string(expression);
    if (expression == kLocationStatus) {
        w.locationStatus_ = true;
        return w;
    }
    if (expression.starts_with(kDraws)) {
        w.member_ = std::string(expression.substr(kDraws.size()));
        w.drawList_ = true;
        if (isDrawMember(w.member_)) return w;
        error =
            fmt::format("'{}': unknown draw-list value '{}'{} (known: {})", expression, w.member_,
                        didYouMean(w.member_, kDrawMembers), fmt::join(kDrawMembers, ", "));
        return std::nullopt;
    }
    // The last colon splits, so the path may hold others. "Canvas/Play:Button.enabled" gives path
    // "Canvas/Play", component "Button" and member "enabled".
    const auto colon = expression.rfind(':');
    if (colon != std::string_view::npos) {
        const std::string_view tail = expression.substr(colon + 1);
        // The first dot after the colon ends the component's name, so the member keeps its own
        // dots, as in "material._BaseMap.offset" or "screenPoint(1.5,0,5)".
        const auto dot = tail.find('.');
        if (dot == std::string_view::npos || dot == 0 || dot + 1 == tail.size()) {
            error = fmt::format("'{}': expected PATH:Component.field", expression);
            return std::nullopt;
        }
        w.component_ = std::string(tail.substr(0, dot));
        w.member_ = std::string(tail.substr(dot + 1));
        w.path_ = std::string(expression.substr(0, colon));
        // Without a registry only the form is checked, and an unknown component or member shows up
        // when the watch is read.
        if (registry) {
            if (std::string why = unknownMember(*registry, w.component_, w.member_); !why.empty()) {
                error = fmt::format("'{}': {}", expression, why);
                return std::nullopt;
            }
        }
    } else {
        // Here the last dot splits, so "Level.2/Door.active" has the path "Level.2/Door". That
        // works because no object property contains a dot.
        const auto dot = expression.rfind('.');
        if (dot == std::string_view::npos || dot == 0) {
            error = fmt::format("'{}': expected PATH.property or PATH:Component.field", expression);
            return std::nullopt;
        }
        w.path_ = std::string(expression.substr(0, dot));
        w.member_ = std::string(expression.substr(dot + 1));
        if (std::find(kObjectProperties.begin(), kObjectProperties.end(), w.member_) ==
            kObjectProperties.end()) {
            error = fmt::format("'{}': unknown object property '{}'{} (known: {})", expression,
                                w.member_, didYouMean(w.member_, kObjectProperties),
                                fmt::join(kObjectProperties, ", "));
            return std::nullopt;
        }
    }
    // Reached with an empty path only from the colon form, as in ":Button.enabled"; the other form
    // has already refused a leading dot.
    if (w.path_.empty()) {
        error = fmt::format("'{}': expected an object path", expression);
        return std::nullopt;
    }
    return w;
}

// Returns nullopt with `note` set when there is nothing to read at this moment. That is no lasting
// error, as the object may turn up in a later frame.
std::optional<std::string> Watch::value(Engine& engine, const WatchStyle& style,
                                        std::string& note) const {
    if (locationStatus_) return std::string(locationStatusName(engine.location().status()));
    const Numbers show(style.precise);
    if (drawList_) return drawValue(engine.draws(), member_, show, note);
    // Inactive objects count: their active flag is worth watching.
    SceneObject* o = engine.find(path_, false);
    if (!o) {
        note = "(no object)";
        return std::nullopt;
    }
    // An empty component marks the PATH.property form; parse never leaves it empty in the other
    // one.
    if (component_.empty()) return objectValue(*o, member_, show);
    Component* c = componentOf(*o, component_);
    if (!c) {
        note = fmt::format("(no {})", component_);
        return std::nullopt;
    }
    // States are asked before fields, and the component is described only when no state matches.
    if (auto state = stateValue(*c, member_, show)) return *state;
    FieldFinder finder(member_);
    c->describe(finder);
    if (!finder.found) {
        note = fmt::format("(no field '{}')", member_);
        return std::nullopt;
    }
    return fieldValue(*finder.found, style);
}

// Gives one text in either case, so a caller cannot tell a note from a value.
std::string Watch::read(Engine& engine, const WatchStyle& style) const {
    std::string note;
    return value(engine, style, note).value_or(note);
}

// Returns the text only when it differs from the last call's, and so always on the first call.
// Notes take part in the comparison: an object that goes away yields "(no object)" once, and its
// value again when it is back.
std::optional<std::string> Watch::changed(Engine& engine, const WatchStyle& style) {
    std::string note;
    auto found = value(engine, style, note);
    // Stays true once any call has found a value, even if the object is gone later.
    resolved_ |= found.has_value();
    std::string now = found.value_or(note);
    // The printed texts are compared and not the numbers, so a change too small to show in the
    // chosen style is no change.
    if (last_ && *last_ == now) return std::nullopt;
    last_ = now;
    return now;
}

// Goes through the same steps as value and stops at the first that fails, adding the nearest known
// name to the message. It looks at the engine as it is now, not as it was at an earlier read.
std::string Watch::whyMissing(Engine& engine, const std::vector<std::string>& knownPaths) const {
    // Of the draw list only an instance can be missing.
    if (drawList_) return "no frame drew that instance";
    SceneObject* o = engine.find(path_, false);
    if (!o) return fmt::format("no object at '{}'{}", path_, didYouMeanPath(path_, knownPaths));
    Component* c = componentOf(*o, component_);
    if (!c)
        return fmt::format("'{}' has no {}{}", path_, component_,
                           didYouMean(component_, componentNames(*o)));
    // The suggestions come from the live component, so an animator's include the parameters of the
    // controller it has by now.
    return fmt::format("{} has no field or state \"{}\"{}", component_, member_,
                       didYouMean(member_, memberNames(*c)));
}

}  // namespace arl::cli
