/*
 * Fills records from content nodes, led by what each record declares about itself. A record's
 * description is first taken down as an ordered list of members, checks and pause marks; that list
 * is then walked, each member read into the place its pointer gives and each check run where it
 * stands. Faults go to the content node, and reading mostly carries on past them. Lists of records
 * are read in two rounds, so that members after a pause mark are read once every sibling has had
 * its first round.
 */
#include "platform/content/record_reader.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include <fmt/format.h>

namespace arl {

namespace {

// "-1 is not a screen orientation (0 to 4)", "loadingSpeed cannot be negative"; "" for a
// value in its domain.
std::string outsideDomain(double value, const Domain& domain, std::string_view field) {
    if (domain.allows(value)) return {};
    // The domain's own wording comes first and may use {min} and {max} by name. It is known only
    // at run time, hence fmt::runtime.
    if (!domain.fault.empty())
        return fmt::format(fmt::runtime(domain.fault), fmt::arg("min", domain.min),
                           fmt::arg("max", domain.max));
    if (domain.kind == Domain::Kind::Enumeration)
        return fmt::format("{} is not {} (0 to {})", value, domain.what, domain.max);
    // With no upper limit, the general text below would speak of a range up to "inf".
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
    // Stops at the first component outside the domain, so a vector gives at most one such fault.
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
    struct AfterSiblings {};
    struct Member {
        DeclaredField declared;
        // A plain field leaves this at monostate. Checks and pause marks have an empty name
        // instead, by which rejectUnknown tells them from members.
        std::variant<std::monostate, RecordField, EntryList, RecordCheckFunction, AfterSiblings>
            nested;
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
    void check(const RecordCheckFunction& check) override { members.push_back({{}, check}); }
    void afterSiblings() override { members.push_back({{}, AfterSiblings{}}); }
    // A domain belongs to the member declared just before it: under another name, or with no
    // member yet, it is dropped. Declare the field first, then its domain.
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
    // The move must be spelt out: a member of a local object is not moved from by itself on
    // return.
    return std::move(declarations.members);
}

}  // namespace

// Stores a value only when the node gives one and, for the types checked here, it lies in the
// domain; otherwise the target keeps what it held. References and events are handed to `targets`
// instead of being written here.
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
                // A new kind of field pointer without a branch above stops the build here.
                static_assert(std::is_same_v<P, ListField>);
                if (!node.expectArray()) return;
                // Sized first, so that element(i) has a place to point to. The list's domain
                // applies to each element: with a range of 1 to 5, [1, 9, 3] stores 1 and 3,
                // reports the 9, and leaves the middle element as resize made it.
                target.resize(node.size());
                for (std::size_t i = 0; i < node.size(); ++i)
                    readField(node[i], declared, target.element(i), targets);
            }
        },
        field);
}

void RecordReader::read(const ContentNode& node, const RecordField& record, std::string_view owner,
                        const std::vector<std::string_view>& alsoKnown) const {
    // Names are checked against the declarations as they stand before any member is read.
    // `alsoKnown` adds names that are accepted though the record does not declare them.
    rejectUnknown(node, record, owner, alsoKnown);
    readFields(node, record);
}

void RecordReader::rejectUnknown(const ContentNode& node, const RecordField& record,
                                 std::string_view owner,
                                 const std::vector<std::string_view>& alsoKnown) const {
    std::vector<std::string_view> known;
    for (const Declarations::Member& m : declarationsOf(record))
        if (!m.declared.name.empty()) known.push_back(m.declared.name);
    known.insert(known.end(), alsoKnown.begin(), alsoKnown.end());
    node.rejectUnknownMembers(known, owner, "member");
}

bool RecordCheck::read(std::string_view member) const {
    return std::find(read_.begin(), read_.end(), member) != read_.end();
}

void RecordReader::readFields(const ContentNode& node, const RecordField& record) const {
    readOn(node, record, 0);
}

void RecordReader::readOn(const ContentNode& node, const RecordField& record,
                          std::size_t from) const {
    // Goes straight on past each pause mark, for a record with no siblings to wait for. With
    // members a, mark, b, the first call reads a and returns 2; the second reads b and returns
    // nothing, which ends the loop.
    for (std::optional<std::size_t> next = from; next;) next = readFrom(node, record, *next);
}

std::optional<std::size_t> RecordReader::readFrom(const ContentNode& node,
                                                  const RecordField& record,
                                                  std::size_t from) const {
    // Made anew on each call, so after a pause a check's read() knows only the members read since
    // that pause.
    RecordCheck check(node);
    std::vector<Declarations::Member> members = declarationsOf(record);
    for (std::size_t i = from; i < members.size(); ++i) {
        const Declarations::Member& m = members[i];
        // Resuming at i would meet the same mark again.
        if (std::holds_alternative<Declarations::AfterSiblings>(m.nested)) return i + 1;
        if (const auto* run = std::get_if<RecordCheckFunction>(&m.nested)) {
            // A check that returns false ends the record: later members are not read, and no place
            // to resume is given.
            if (!(*run)(check)) return std::nullopt;
            // A check may change the record, so its declarations are taken again. `m` and `run`
            // point into the old list and must not be used after this. The index carries on, so
            // the entries up to this check must keep their number.
            members = declarationsOf(record);
            continue;
        }
        const ContentNode value = node[m.declared.name];
        // An absent member keeps the record's value, unless it is needed: then the reader below is
        // given the node that does not exist.
        if (!value.exists() && !m.declared.domain.needed) continue;
        const std::size_t faultsBefore = node.file().errors().size();
        if (const auto* nested = std::get_if<RecordField>(&m.nested))
            readNested(value, *nested);
        else if (const auto* list = std::get_if<EntryList>(&m.nested))
            readEntries(value, *list, m.declared);
        else
            readValue(value, m.declared);
        // Comparing the count of faults also catches those from deep inside a nested record or
        // list. If it rises from 3 to 4, the member does not count as read, even though parts of
        // it may have been stored.
        if (value.exists() && node.file().errors().size() == faultsBefore)
            check.read_.push_back(m.declared.name);
    }
    return std::nullopt;
}

void RecordReader::readValue(const ContentNode& node, const DeclaredField& declared) const {
    auto* text = std::get_if<std::string*>(&declared.field);
    if (!text || declared.domain.kind != Domain::Kind::SceneName) {
        readField(node, declared, declared.field, targets_);
        return;
    }
    // A null scene name leaves the field as it was, without a fault from here.
    if (node.isNull()) return;
    if (auto name = node.readString()) {
        // Handed over before the move below, which takes the text out of `name`.
        targets_.sceneName(node, *name);
        **text = std::move(*name);
    }
}

void RecordReader::readNested(const ContentNode& node, const RecordField& record) const {
    // Reads the nested record to its end: a pause mark inside it does not hold up the record
    // around it.
    if (node.expectObject()) read(node, record, withArticle(record.name()));
}

void RecordReader::readEntries(const ContentNode& node, const EntryList& list,
                               const DeclaredField& declared) const {
    if (list.keyed() ? !node.expectObject() : !node.expectArray()) return;
    // All entries are made before the first is read, so a later resize cannot move records already
    // being filled.
    list.resize(node.size());
    // Where each record stopped at afterSiblings(), to go on once all have got there.
    std::vector<std::pair<std::size_t, std::size_t>> later;
    for (std::size_t i = 0; i < node.size(); ++i) {
        const ContentNode element = list.keyed() ? node.memberAt(i) : node[i];
        if (list.keyed()) list.key(i) = std::string(element.key());
        const EntryList::Entry entry = list.entry(i);
        const auto* record = std::get_if<RecordField>(&entry);
        if (!record) {
            readValue(element, {declared.name, std::get<FieldPtr>(entry), declared.domain});
        } else if (element.expectObject()) {
            // The two steps of read(), taken apart: readFields would run on through a pause mark,
            // while readFrom returns where it stopped. An element that is no object is left out,
            // and its siblings are still read.
            rejectUnknown(element, *record, withArticle(record->name()));
            if (const auto next = readFrom(element, *record, 0)) later.emplace_back(i, *next);
        }
    }
    for (const auto& [i, from] : later) {
        // Fetched again by position for the second round. Unknown members were reported in the
        // first and are not looked for twice.
        const RecordField record = std::get<RecordField>(list.entry(i));
        const ContentNode element = list.keyed() ? node.memberAt(i) : node[i];
        // Runs to the end, so a second mark in the same record no longer waits for the siblings.
        readOn(element, record, from);
    }
}

}  // namespace arl
