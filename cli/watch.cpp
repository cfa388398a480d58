#include "cli/watch.h"

#include <fmt/format.h>

#include "platform/audio/audio_source.h"
#include "platform/core/event.h"
#include "platform/core/log_format.h"
#include "platform/core/scene_object.h"
#include "platform/loop/engine.h"
#include "platform/render/renderer.h"

namespace arl::cli {

namespace {

constexpr std::string_view kObjectProperties[] = {
    "active",   "activeInHierarchy", "position",         "localPosition",
    "rotation", "eulerAngles",       "localEulerAngles", "scale"};

std::string objectValue(SceneObject& o, std::string_view property) {
    const Transform& t = o.transform();
    if (property == "active") return logValue(o.activeSelf());
    if (property == "activeInHierarchy") return logValue(o.activeInHierarchy());
    if (property == "position") return logValue(t.position());
    if (property == "localPosition") return logValue(t.localPosition());
    if (property == "rotation") {
        const glm::quat q = t.rotation();
        return logValue(glm::vec4(q.x, q.y, q.z, q.w));
    }
    if (property == "eulerAngles") return logValue(t.eulerAngles());
    if (property == "localEulerAngles") return logValue(t.localEulerAngles());
    return logValue(t.localScale());
}

std::string fieldValue(const FieldPtr& field);

template <class P>
std::string valueOf(P* p) {
    if constexpr (std::is_same_v<P, std::string>) {
        return fmt::format("\"{}\"", *p);
    } else if constexpr (std::is_same_v<P, RefBase>) {
        EngineObject* target = p->target();
        if (!target) return "None";
        if (auto* o = dynamic_cast<SceneObject*>(target)) return o->name();
        if (auto* c = dynamic_cast<Component*>(target))
            return fmt::format("{} ({})", c->object().name(), c->typeName());
        return std::string(p->targetKind());
    } else if constexpr (std::is_same_v<P, EventBase>) {
        return fmt::format("{} bindings", p->persistentCalls().size());
    } else if constexpr (std::is_same_v<P, glm::quat>) {
        return logValue(glm::vec4(p->x, p->y, p->z, p->w));
    } else if constexpr (std::is_same_v<P, std::int32_t>) {
        return logValue(static_cast<int>(*p));
    } else {
        return logValue(*p);
    }
}

std::string listValue(const ListField& list) {
    std::string out = "[";
    for (std::size_t i = 0; i < list.size(); ++i)
        out += (i ? ", " : "") + fieldValue(list.element(i));
    return out + "]";
}

std::string fieldValue(const FieldPtr& field) {
    return std::visit(
        [](const auto& f) -> std::string {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(f)>, ListField>)
                return listValue(f);
            else
                return valueOf(f);
        },
        field);
}

// State that is not a declared field: whether a source plays, and the properties of the
// material a renderer draws with ("material._Color").
std::optional<std::string> stateValue(const Component& c, std::string_view member) {
    if (const auto* source = dynamic_cast<const AudioSource*>(&c); source && member == "playing")
        return logValue(source->isPlaying());
    constexpr std::string_view kMaterial = "material.";
    if (const auto* renderer = dynamic_cast<const Renderer*>(&c);
        renderer && member.starts_with(kMaterial)) {
        const std::string_view property = member.substr(kMaterial.size());
        const Material* m = renderer->renderedMaterial();
        if (!m) return "(no material)";
        if (m->hasFloat(property)) return logValue(m->getFloat(property));
        if (m->hasVector(property)) return logValue(m->getVector(property));
        if (m->isKeywordEnabled(property)) return "keyword on";
        return fmt::format("(no property '{}')", property);
    }
    return std::nullopt;
}

class FieldFinder final : public Reflector {
public:
    explicit FieldFinder(std::string_view name) : name_(name) {}
    void field(std::string_view name, FieldPtr field) override {
        if (name == name_ && !found) found = field;
    }
    bool fieldsOnly() const override { return true; }
    std::optional<FieldPtr> found;

private:
    std::string_view name_;
};

}  // namespace

std::optional<Watch> Watch::parse(std::string_view expression, std::string& error) {
    Watch w;
    w.expression_ = std::string(expression);
    const auto colon = expression.rfind(':');
    std::string_view head = expression;
    if (colon != std::string_view::npos) {
        head = expression.substr(0, colon);
        const std::string_view tail = expression.substr(colon + 1);
        const auto dot = tail.find('.');
        if (dot == std::string_view::npos || dot == 0 || dot + 1 == tail.size()) {
            error = fmt::format("'{}': expected PATH:Component.field", expression);
            return std::nullopt;
        }
        w.component_ = std::string(tail.substr(0, dot));
        w.member_ = std::string(tail.substr(dot + 1));
        w.path_ = std::string(head);
    } else {
        const auto dot = expression.rfind('.');
        if (dot == std::string_view::npos || dot == 0) {
            error = fmt::format("'{}': expected PATH.property or PATH:Component.field", expression);
            return std::nullopt;
        }
        w.path_ = std::string(expression.substr(0, dot));
        w.member_ = std::string(expression.substr(dot + 1));
        if (std::find(std::begin(kObjectProperties), std::end(kObjectProperties), w.member_) ==
            std::end(kObjectProperties)) {
            error = fmt::format(
                "'{}': unknown object property '{}' (known: active, "
                "activeInHierarchy, position, localPosition, rotation, "
                "eulerAngles, localEulerAngles, scale)",
                expression, w.member_);
            return std::nullopt;
        }
    }
    if (w.path_.empty()) {
        error = fmt::format("'{}': expected an object path", expression);
        return std::nullopt;
    }
    return w;
}

SceneObject* Watch::findObject(Engine& engine) const {
    // Inactive objects count: their active flag is worth watching.
    return engine.find(path_, false);
}

std::string Watch::read(Engine& engine) const {
    SceneObject* o = findObject(engine);
    if (!o) return "(no object)";
    if (component_.empty()) return objectValue(*o, member_);
    for (const auto& c : o->components()) {
        if (c->typeName() != component_) continue;
        if (auto state = stateValue(*c, member_)) return *state;
        FieldFinder finder(member_);
        c->describe(finder);
        if (!finder.found) return fmt::format("(no field '{}')", member_);
        return fieldValue(*finder.found);
    }
    return fmt::format("(no {})", component_);
}

std::optional<std::string> Watch::changed(Engine& engine) {
    std::string now = read(engine);
    if (last_ && *last_ == now) return std::nullopt;
    last_ = now;
    return now;
}

}  // namespace arl::cli
