#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/content/content_errors.h"
#include "platform/content/json_lines.h"

namespace arl {

class ContentNode;

// A content file read into a document with lines, and the list its faults go to.
class ContentFile {
public:
    // Parses `bytes`; null, with the fault added to `errors`, when they are not JSON.
    static std::shared_ptr<const ContentFile> parse(std::string name, std::string_view bytes,
                                                    ContentErrors& errors);

    const std::string& name() const { return name_; }
    const JsonDocument& document() const { return document_; }
    ContentErrors& errors() const { return *errors_; }
    ContentNode root() const;
    // The value at `value` in the document.
    ContentNode at(JsonDocument::Index value) const;

    ContentFile(std::string name, ContentErrors& errors)
        : name_(std::move(name)), errors_(&errors) {}
    ContentFile(const ContentFile&) = delete;
    ContentFile& operator=(const ContentFile&) = delete;

private:
    std::string name_;
    JsonDocument document_;
    ContentErrors* errors_;
};

// A value in a content file, for reading it and for saying where a fault is. A member
// that is not there is a node that does not exist; its faults are placed on the line of
// the object it is missing from. Typed reads add a fault naming what was expected and
// give nothing when the value is not of that type. A node is small to copy: its path is
// only spelt out when asked for.
class ContentNode {
public:
    using Index = JsonDocument::Index;

    ContentNode(const ContentFile& file, Index value) : file_(&file), value_(value) {}

    bool exists() const { return exists_; }
    // The value's path in the file ("objects[3].components[1].loadingSpeed").
    std::string path() const;
    int line() const { return document().line(value_); }
    const ContentFile& file() const { return *file_; }
    // The value's index in the file's document (ContentFile::at); for a missing member,
    // the value it is missing from.
    Index value() const { return value_; }

    bool isNull() const { return !exists() || kind() == JsonDocument::Kind::Null; }
    bool isObject() const { return exists() && kind() == JsonDocument::Kind::Object; }
    bool isArray() const { return exists() && kind() == JsonDocument::Kind::Array; }
    bool isString() const { return exists() && kind() == JsonDocument::Kind::String; }
    bool isBool() const { return exists() && kind() == JsonDocument::Kind::Bool; }
    bool isNumber() const;
    // A number written without a fraction or an exponent.
    bool isInteger() const;

    // A member of an object, or an element of an array.
    ContentNode operator[](std::string_view key) const;
    ContentNode operator[](std::size_t index) const;
    // Elements of an array, members of an object; 0 for anything else.
    std::size_t size() const { return exists() ? document().size(value_) : 0; }
    // The member at `position` of an object, in the file's order, and a member's name.
    ContentNode memberAt(std::size_t position) const;
    std::string_view key() const { return exists() ? document().key(value_) : std::string_view(); }

    // Adds a fault at this value.
    void error(std::string message) const;

    // False, with a fault, when the value is not an object (or array).
    bool expectObject() const;
    bool expectArray() const;
    // Adds a fault for each member whose name is not in `known`, naming the nearest known
    // one; `owner` says whose member it would be ("Bootstrapper has no field ...").
    void rejectUnknownMembers(const std::vector<std::string_view>& known, std::string_view owner,
                              std::string_view kind = "field") const;

    std::optional<bool> readBool() const;
    std::optional<std::int32_t> readInt() const;
    std::optional<float> readFloat() const;
    std::optional<double> readDouble() const;
    std::optional<std::string> readString() const;
    std::optional<glm::vec2> readVec2() const;
    std::optional<glm::vec3> readVec3() const;
    // Four numbers, or a colour written "#rrggbb" or "#rrggbbaa".
    std::optional<glm::vec4> readVec4() const;
    // Four numbers x, y, z, w, or three Euler angles in degrees.
    std::optional<glm::quat> readQuat() const;

private:
    const JsonDocument& document() const { return file_->document(); }
    JsonDocument::Kind kind() const { return document().kind(value_); }
    // A node for a member or element that is not there, below this one.
    ContentNode missing(std::string_view segment, bool member) const;
    template <int N>
    bool readNumbers(float* out, std::string_view expected) const;

    const ContentFile* file_;
    Index value_;
    bool exists_ = true;
    // For a missing node, its path from value_ (".rect.pivot", "[4]"), and how much of
    // it to leave out when value_'s path is "", where a member is named without a dot.
    std::uint32_t skip_ = 0;
    std::string missing_;
};

}  // namespace arl
