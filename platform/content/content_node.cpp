/*
 * Parses a JSON file and reads typed values from it through light nodes, each naming a file and a
 * value in it. Looking up an absent member or element gives a node that does not exist but still
 * knows its path, so callers can chain look-ups and report a fault where the value should have
 * been. The read methods return nothing on a wrong type or range and add the fault through error.
 * Nodes refer to the ContentFile, so it must outlive them.
 */
#include "platform/content/content_node.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "platform/core/math.h"

namespace arl {

std::shared_ptr<const ContentFile> ContentFile::parse(std::string name, std::string_view bytes,
                                                      ContentErrors& errors) {
    auto file = std::make_shared<ContentFile>(std::move(name), errors);
    JsonDocument::ParseError fault;
    if (!file->document_.parse(bytes, fault)) {
        // Null tells the caller that the fault is already added. There is no value path to give,
        // as no document came out of the parse.
        errors.add(file->name_, fault.line, "", fault.message);
        return nullptr;
    }
    return file;
}

ContentNode ContentFile::root() const { return ContentNode(*this, document_.rootValue()); }

ContentNode ContentFile::at(JsonDocument::Index value) const { return ContentNode(*this, value); }

std::string ContentNode::path() const {
    // For a node that does not exist, value_ is the deepest value found and missing_ is the rest.
    // At the root the leading dot goes: root()["kind"] has missing_ ".kind" and skip_ 1, giving
    // "kind". Below scenes[1] the dot stays, giving "scenes[1].name".
    std::string base = document().pathOf(value_);
    if (base.empty()) return missing_.substr(skip_);
    return base + missing_;
}

bool ContentNode::isNumber() const {
    if (!exists()) return false;
    const JsonDocument::Kind k = kind();
    return k == JsonDocument::Kind::Integer || k == JsonDocument::Kind::Unsigned ||
           k == JsonDocument::Kind::Float;
}

bool ContentNode::isInteger() const {
    return exists() &&
           (kind() == JsonDocument::Kind::Integer || kind() == JsonDocument::Kind::Unsigned);
}

ContentNode ContentNode::missing(std::string_view segment, bool member) const {
    ContentNode out = *this;
    out.exists_ = false;
    // While every segment so far is a member named "", the path below "" stays "": each
    // of their dots, and the dot of the first named member, are left out then.
    if (member && skip_ == missing_.size()) ++out.skip_;
    out.missing_.append(segment);
    return out;
}

ContentNode ContentNode::operator[](std::string_view key) const {
    if (exists())
        if (const Index member = document().member(value_, key); member != JsonDocument::kNone)
            return ContentNode(*file_, member);
    std::string segment = ".";
    segment.append(key);
    return missing(segment, true);
}

// An index past the end, or a value that is not a list, gives a missing node such as "scenes[4]"
// rather than a fault; the fault comes when the caller tries to read it.
ContentNode ContentNode::operator[](std::size_t index) const {
    if (isArray())
        if (const Index element = document().child(value_, index); element != JsonDocument::kNone)
            return ContentNode(*file_, element);
    return missing(fmt::format("[{}]", index), false);
}

ContentNode ContentNode::memberAt(std::size_t position) const {
    if (isObject())
        if (const Index member = document().child(value_, position); member != JsonDocument::kNone)
            return ContentNode(*file_, member);
    return missing(fmt::format("[{}]", position), false);
}

void ContentNode::error(std::string message) const {
    file_->errors().add(file_->name(), line(), path(), std::move(message));
}

bool ContentNode::expectObject() const {
    if (isObject()) return true;
    error("expected an object");
    return false;
}

bool ContentNode::expectArray() const {
    if (isArray()) return true;
    error("expected a list");
    return false;
}

void ContentNode::rejectUnknownMembers(const std::vector<std::string_view>& known,
                                       std::string_view owner, std::string_view kind) const {
    // Another kind of value is passed over silently; reporting that is left to expectObject.
    if (!isObject()) return;
    for (std::size_t i = 0; i < size(); ++i) {
        const ContentNode member = memberAt(i);
        const std::string_view key = member.key();
        if (std::find(known.begin(), known.end(), key) == known.end())
            member.error(
                fmt::format("{} has no {} \"{}\"{}", owner, kind, key, didYouMean(key, known)));
    }
}

std::optional<bool> ContentNode::readBool() const {
    if (isBool()) return document().boolean(value_);
    error("expected true or false");
    return std::nullopt;
}

std::optional<std::int32_t> ContentNode::readInt() const {
    if (isNumber()) {
        const double d = document().number(value_);
        // Accepts 3.0 as well as 3, but not 3.5. The range is tested on the double, which holds
        // both 32-bit limits exactly, so 2147483648 is refused and the casts below stay in range.
        // Infinity passes the floor test and fails the range test.
        const bool whole = isInteger() || std::floor(d) == d;
        if (whole && d >= std::numeric_limits<std::int32_t>::min() &&
            d <= std::numeric_limits<std::int32_t>::max()) {
            if (kind() == JsonDocument::Kind::Unsigned)
                return static_cast<std::int32_t>(document().unsignedInteger(value_));
            if (kind() == JsonDocument::Kind::Integer)
                return static_cast<std::int32_t>(document().integer(value_));
            return static_cast<std::int32_t>(d);
        }
    }
    error("expected a whole number");
    return std::nullopt;
}

std::optional<double> ContentNode::readDouble() const {
    if (isNumber()) {
        const double d = document().number(value_);
        if (std::isfinite(d)) return d;
        error("number too large");
        return std::nullopt;
    }
    error("expected a number");
    return std::nullopt;
}

std::optional<float> ContentNode::readFloat() const {
    if (isNumber()) {
        const double d = document().number(value_);
        // 1e39 is a finite double but beyond the largest float, about 3.4e38, and converting it
        // would be undefined; the comparison also fails for NaN.
        if (std::abs(d) <= std::numeric_limits<float>::max()) return static_cast<float>(d);
        error("number too large");
        return std::nullopt;
    }
    error("expected a number");
    return std::nullopt;
}

std::optional<std::string> ContentNode::readString() const {
    if (isString()) return std::string(document().string(value_));
    error("expected a string");
    return std::nullopt;
}

// The fault is placed on the list, not on the element, as expected describes the whole value. On
// failure out may be partly filled, so callers must not use it.
template <int N>
bool ContentNode::readNumbers(float* out, std::string_view expected) const {
    if (!isArray() || size() != static_cast<std::size_t>(N)) {
        error(std::string(expected));
        return false;
    }
    for (int i = 0; i < N; ++i) {
        const ContentNode v = (*this)[static_cast<std::size_t>(i)];
        const double d = document().number(v.value_);
        if (!v.isNumber() || std::abs(d) > std::numeric_limits<float>::max()) {
            error(std::string(expected));
            return false;
        }
        out[i] = static_cast<float>(d);
    }
    return true;
}

std::optional<glm::vec2> ContentNode::readVec2() const {
    float v[2];
    if (!readNumbers<2>(v, "expected 2 numbers")) return std::nullopt;
    return glm::vec2(v[0], v[1]);
}

std::optional<glm::vec3> ContentNode::readVec3() const {
    float v[3];
    if (!readNumbers<3>(v, "expected 3 numbers")) return std::nullopt;
    return glm::vec3(v[0], v[1], v[2]);
}

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<glm::vec4> parseColour(std::string_view s) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    glm::vec4 c{1.0f};
    // Each turn takes two digits: "#ff8000" gives 255, 128 and 0, so 1, about 0.5 and 0. With 7
    // characters the loop stops at i = 6 and alpha keeps its 1; with 9 that turn reads alpha from
    // the last pair.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = hexDigit(s[i + 1]);
        const int lo = i + 2 < s.size() ? hexDigit(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) return std::nullopt;
        c[static_cast<glm::length_t>(i / 2)] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return c;
}

}  // namespace

std::optional<glm::vec4> ContentNode::readVec4() const {
    constexpr std::string_view kExpected = "expected 4 numbers or a colour \"#rrggbb\"";
    if (isString()) {
        if (auto c = parseColour(document().string(value_))) return c;
        error(std::string(kExpected));
        return std::nullopt;
    }
    float v[4];
    if (!readNumbers<4>(v, kExpected)) return std::nullopt;
    return glm::vec4(v[0], v[1], v[2], v[3]);
}

std::optional<glm::quat> ContentNode::readQuat() const {
    constexpr std::string_view kExpected =
        "expected 3 Euler angles in degrees or 4 numbers x, y, z, w";
    // The length of the list picks the form. Anything but 3 elements goes to the four-number
    // reader, whose message names both forms.
    if (isArray() && size() == 3) {
        float e[3];
        if (!readNumbers<3>(e, kExpected)) return std::nullopt;
        return eulerToQuat(glm::vec3(e[0], e[1], e[2]));
    }
    float q[4];
    if (!readNumbers<4>(q, kExpected)) return std::nullopt;
    // The file lists x, y, z, w while the constructor takes w first, so [0, 0, 0, 1] becomes the
    // identity.
    const glm::quat rotation(q[3], q[0], q[1], q[2]);
    // A list such as [0, 0, 0, 2] is allowed and normalised to length 1; one with almost no length
    // gives no usable rotation.
    if (glm::length(rotation) < 1e-6f) {
        error("a rotation cannot be all zeros");
        return std::nullopt;
    }
    return glm::normalize(rotation);
}

}  // namespace arl
