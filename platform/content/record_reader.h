#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/component_registry.h"
#include "platform/content/content_node.h"

namespace arl {

// What a field refers to, found where the field is read: objects of a scene for a
// component, assets for an asset's record.
class FieldTargets {
public:
    virtual ~FieldTargets() = default;
    // Sets `ref`, the field `field` or one element of it, from `node`.
    virtual void reference(RefBase& ref, const ContentNode& node, const DeclaredField& field) = 0;
    virtual void event(EventBase& event, const ContentNode& node) = 0;
};

// Sets `field`, the field `declared` or one element of it, from `node`, by the field's
// type. A value outside the field's domain is a fault, and the field keeps its value:
// content goes through no setter, so this is what keeps a fill amount within 0 to 1 or
// an orientation one of the orientations.
void readField(const ContentNode& node, const DeclaredField& declared, const FieldPtr& field,
               FieldTargets& targets);

// What records refer to, and the scenes they name, for the build check.
class RecordTargets : public FieldTargets {
public:
    virtual void sceneName(const ContentNode& node, const std::string& name) = 0;
};

// A record as its check sees it: its object in the file, to read more of and to place
// faults at, and which of the members read so far were read without a fault.
class RecordCheck {
public:
    explicit RecordCheck(ContentNode node) : node_(std::move(node)) {}

    const ContentNode& node() const { return node_; }
    ContentNode operator[](std::string_view member) const { return node_[member]; }
    // True when the member is there and reading it, in this pass, found no fault.
    bool read(std::string_view member) const;

private:
    friend class RecordReader;

    ContentNode node_;
    std::vector<std::string_view> read_;
};

// Reads records, the fields they declare with describe(), from objects of a content
// file: a member the record does not declare is a fault naming the nearest one
// ("a texture has no member \"ofset\"; did you mean \"offset\"?"), then each declared
// member the object has is read in the order declared, by its type and domain, records
// held inside it, and lists and maps of values and records, alike. A member left out
// keeps the record's default, unless its domain says it is required. A text that names
// a scene may be null, naming none. A check declared among the members runs where it is
// declared (Reflector::check), and a list's records read what follows afterSiblings()
// once every record of the list has read what comes before.
class RecordReader {
public:
    explicit RecordReader(RecordTargets& targets) : targets_(targets) {}

    // Both steps below; `owner` names the record in faults ("Material", "a Topic").
    void read(const ContentNode& node, const RecordField& record, std::string_view owner,
              const std::vector<std::string_view>& alsoKnown = {}) const;
    // Faults for the members `record` does not declare, nor `alsoKnown` lists.
    void rejectUnknown(const ContentNode& node, const RecordField& record, std::string_view owner,
                       const std::vector<std::string_view>& alsoKnown = {}) const;
    void readFields(const ContentNode& node, const RecordField& record) const;

private:
    // Reads the members from the `from`th declared on; where it stops at afterSiblings(),
    // the index to go on from.
    std::optional<std::size_t> readFrom(const ContentNode& node, const RecordField& record,
                                        std::size_t from) const;
    // Reads the members from the `from`th declared on to the end.
    void readOn(const ContentNode& node, const RecordField& record, std::size_t from) const;
    void readValue(const ContentNode& node, const DeclaredField& declared) const;
    void readNested(const ContentNode& node, const RecordField& record) const;
    void readEntries(const ContentNode& node, const EntryList& list,
                     const DeclaredField& declared) const;

    RecordTargets& targets_;
};

}  // namespace arl
