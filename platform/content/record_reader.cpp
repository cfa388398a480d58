#include "platform/content/record_reader.h"

#include <cmath>
#include <variant>

#include <fmt/format.h>

namespace arl {

namespace {

// "-1 is not a screen orientation (0 to 4)", "loadingSpeed cannot be negative"; "" for a
// value in its domain.
std::string outsideDomain(double value, const Domain& domain, std::string_view field) {
    if (domain.allows(value)) return {};
    if (!domain.fault.empty())
        return fmt::format(fmt::runtime(domain.fault), fmt::arg("min", domain.min),
                           fmt::arg("max", domain.max));
    if (domain.kind == Domain::Kind::Enumeration)
        return fmt::format("{} is not {} (0 to {})", value, domain.what, domain.max);
    if (domain.min == 0.0 && std::isinf(domain.max))
        return fmt::format("{} cannot be negative", field);
    return fmt::format("{} is outside {} to {}", value, domain.min, domain.max);
}

// False, with a fault, for a number outside the field's domain.
bool inDomain(const ContentNode& node, double value, const DeclaredField& declared) {
    const std::string fault = outsideDomain(value, declared.domain, declared.name);
    if (!fault.empty()) node.error(fault);
    return fault.empty();
}
// A vector's domain is that of each of its components.
template <glm::length_t N>
bool inDomain(const ContentNode& node, const glm::vec<N, float>& value,
              const DeclaredField& declared) {
    for (glm::length_t i = 0; i < N; ++i)
        if (!inDomain(node, value[i], declared)) return false;
    return true;
}
// False, with a fault naming the nearest, for a text that is none of the names its
// domain allows.
bool inDomain(const ContentNode& node, const std::string& value, const DeclaredField& declared) {
    const Domain& domain = declared.domain;
    if (domain.kind != Domain::Kind::Name) return true;
    const std::vector<std::string_view> names = domain.names();
    for (std::string_view name : names)
        if (name == value) return true;
    node.error(fmt::format("no {} \"{}\"{}", domain.what, value, didYouMean(value, names)));
    return false;
}

// The members a record declares, in order, with their domains.
class Declarations final : public Reflector {
public:
    struct Member {
        DeclaredField declared;
        std::variant<std::monostate, RecordField, EntryList> nested;
    };

    void field(std::string_view name, FieldPtr field) override {
        members.push_back({{name, field, {}}, {}});
    }
    void record(std::string_view name, const RecordField& record) override {
        members.push_back({{name, {}, {}}, record});
    }
    void entries(std::string_view name, const EntryList& list) override {
        members.push_back({{name, {}, {}}, list});
    }
    void fieldDomain(std::string_view name, const Domain& domain) override {
        if (!members.empty() && members.back().declared.name == name)
            members.back().declared.domain = domain;
    }
    bool fieldsOnly() const override { return true; }

    std::vector<Member> members;
};

std::vector<Declarations::Member> declarationsOf(const RecordField& record) {
    Declarations declarations;
    record.describe(declarations);
    return std::move(declarations.members);
}

}  // namespace

void readField(const ContentNode& node, const DeclaredField& declared, const FieldPtr& field,
               FieldTargets& targets) {
    std::visit(
        [&](auto target) {
            using P = decltype(target);
            if constexpr (std::is_same_v<P, bool*>) {
                if (auto v = node.readBool()) *target = *v;
            } else if constexpr (std::is_same_v<P, std::int32_t*>) {
                if (auto v = node.readInt(); v && inDomain(node, *v, declared)) *target = *v;
            } else if constexpr (std::is_same_v<P, float*>) {
                if (auto v = node.readFloat(); v && inDomain(node, *v, declared)) *target = *v;
            } else if constexpr (std::is_same_v<P, double*>) {
                if (auto v = node.readDouble(); v && inDomain(node, *v, declared)) *target = *v;
            } else if constexpr (std::is_same_v<P, std::string*>) {
                if (auto v = node.readString(); v && inDomain(node, *v, declared))
                    *target = std::move(*v);
            } else if constexpr (std::is_same_v<P, glm::vec2*>) {
                if (auto v = node.readVec2(); v && inDomain(node, *v, declared)) *target = *v;
            } else if constexpr (std::is_same_v<P, glm::vec3*>) {
                if (auto v = node.readVec3(); v && inDomain(node, *v, declared)) *target = *v;
            } else if constexpr (std::is_same_v<P, glm::vec4*>) {
                if (auto v = node.readVec4(); v && inDomain(node, *v, declared)) *target = *v;
            } else if constexpr (std::is_same_v<P, glm::quat*>) {
                if (auto v = node.readQuat()) *target = *v;
            } else if constexpr (std::is_same_v<P, RefBase*>) {
                targets.reference(*target, node, declared);
            } else if constexpr (std::is_same_v<P, EventBase*>) {
                targets.event(*target, node);
            } else {
                static_assert(std::is_same_v<P, ListField>);
                if (!node.expectArray()) return;
                target.resize(node.size());
                for (std::size_t i = 0; i < node.size(); ++i)
                    readField(node[i], declared, target.element(i), targets);
            }
        },
        field);
}

void RecordReader::read(const ContentNode& node, const RecordField& record, std::string_view owner,
                        const std::vector<std::string_view>& alsoKnown) const {
    rejectUnknown(node, record, owner, alsoKnown);
    readFields(node, record);
}

void RecordReader::rejectUnknown(const ContentNode& node, const RecordField& record,
                                 std::string_view owner,
                                 const std::vector<std::string_view>& alsoKnown) const {
    std::vector<std::string_view> known;
    for (const Declarations::Member& m : declarationsOf(record)) known.push_back(m.declared.name);
    known.insert(known.end(), alsoKnown.begin(), alsoKnown.end());
    node.rejectUnknownMembers(known, owner, "member");
}

void RecordReader::readFields(const ContentNode& node, const RecordField& record) const {
    for (const Declarations::Member& m : declarationsOf(record)) {
        const ContentNode value = node[m.declared.name];
        if (!value.exists() && !m.declared.domain.needed) continue;
        if (const auto* nested = std::get_if<RecordField>(&m.nested))
            readNested(value, *nested);
        else if (const auto* list = std::get_if<EntryList>(&m.nested))
            readEntries(value, *list, m.declared);
        else
            readValue(value, m.declared);
    }
}

void RecordReader::readValue(const ContentNode& node, const DeclaredField& declared) const {
    auto* text = std::get_if<std::string*>(&declared.field);
    if (!text || declared.domain.kind != Domain::Kind::SceneName) {
        readField(node, declared, declared.field, targets_);
        return;
    }
    if (node.isNull()) return;
    if (auto name = node.readString()) {
        targets_.sceneName(node, *name);
        **text = std::move(*name);
    }
}

void RecordReader::readNested(const ContentNode& node, const RecordField& record) const {
    if (node.expectObject()) read(node, record, withArticle(record.name()));
}

void RecordReader::readEntries(const ContentNode& node, const EntryList& list,
                               const DeclaredField& declared) const {
    if (list.keyed() ? !node.expectObject() : !node.expectArray()) return;
    list.resize(node.size());
    for (std::size_t i = 0; i < node.size(); ++i) {
        const ContentNode element = list.keyed() ? node.memberAt(i) : node[i];
        if (list.keyed()) list.key(i) = std::string(element.key());
        const EntryList::Entry entry = list.entry(i);
        if (const auto* record = std::get_if<RecordField>(&entry))
            readNested(element, *record);
        else
            readValue(element, {declared.name, std::get<FieldPtr>(entry), declared.domain});
    }
}

}  // namespace arl
