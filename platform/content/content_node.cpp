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
        errors.add(file->name_, fault.line, "", fault.message);
        return nullptr;
    }
    return file;
}

ContentNode ContentFile::root() const {
    return ContentNode(*this, &document_.root(), "", document_.lineOf(""));
}

ContentNode::ContentNode(const ContentFile& file, const nlohmann::json* value, std::string path,
                         int line)
    : file_(&file), value_(value), path_(std::move(path)), line_(line) {}

const nlohmann::json& ContentNode::json() const {
    static const nlohmann::json kNull;
    return value_ ? *value_ : kNull;
}

ContentNode ContentNode::operator[](std::string_view key) const {
    std::string path = JsonDocument::memberPath(path_, key);
    const nlohmann::json* member = nullptr;
    if (isObject()) {
        auto it = value_->find(key);
        if (it != value_->end()) member = &*it;
    }
    const int line = member ? file_->document().lineOf(path) : line_;
    return ContentNode(*file_, member, std::move(path), line);
}

ContentNode ContentNode::operator[](std::size_t index) const {
    std::string path = JsonDocument::elementPath(path_, index);
    const nlohmann::json* element =
        isArray() && index < value_->size() ? &(*value_)[index] : nullptr;
    const int line = element ? file_->document().lineOf(path) : line_;
    return ContentNode(*file_, element, std::move(path), line);
}

std::size_t ContentNode::size() const { return isArray() || isObject() ? value_->size() : 0; }

std::vector<std::string> ContentNode::keys() const {
    std::vector<std::string> out;
    if (!isObject()) return out;
    std::vector<std::pair<int, std::string>> ordered;
    for (auto it = value_->begin(); it != value_->end(); ++it)
        ordered.emplace_back(file_->document().orderOf(JsonDocument::memberPath(path_, it.key())),
                             it.key());
    std::sort(ordered.begin(), ordered.end());
    for (auto& [order, key] : ordered) out.push_back(std::move(key));
    return out;
}

void ContentNode::error(std::string message) const {
    file_->errors().add(file_->name(), line_, path_, std::move(message));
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
    for (const std::string& key : keys()) {
        bool found = false;
        for (std::string_view k : known) found = found || k == key;
        if (!found)
            (*this)[key].error(
                fmt::format("{} has no {} \"{}\"{}", owner, kind, key, didYouMean(key, known)));
    }
}

std::optional<bool> ContentNode::readBool() const {
    if (exists() && value_->is_boolean()) return value_->get<bool>();
    error("expected true or false");
    return std::nullopt;
}

std::optional<std::int32_t> ContentNode::readInt() const {
    if (exists() && value_->is_number()) {
        const double d = value_->get<double>();
        const bool whole = value_->is_number_integer() || std::floor(d) == d;
        if (whole && d >= std::numeric_limits<std::int32_t>::min() &&
            d <= std::numeric_limits<std::int32_t>::max()) {
            if (value_->is_number_unsigned())
                return static_cast<std::int32_t>(value_->get<std::uint64_t>());
            if (value_->is_number_integer())
                return static_cast<std::int32_t>(value_->get<std::int64_t>());
            return static_cast<std::int32_t>(d);
        }
    }
    error("expected a whole number");
    return std::nullopt;
}

std::optional<double> ContentNode::readDouble() const {
    if (exists() && value_->is_number()) {
        const double d = value_->get<double>();
        if (std::isfinite(d)) return d;
        error("number too large");
        return std::nullopt;
    }
    error("expected a number");
    return std::nullopt;
}

std::optional<float> ContentNode::readFloat() const {
    if (exists() && value_->is_number()) {
        const double d = value_->get<double>();
        if (std::abs(d) <= std::numeric_limits<float>::max()) return static_cast<float>(d);
        error("number too large");
        return std::nullopt;
    }
    error("expected a number");
    return std::nullopt;
}

std::optional<std::string> ContentNode::readString() const {
    if (exists() && value_->is_string()) return value_->get<std::string>();
    error("expected a string");
    return std::nullopt;
}

template <int N>
bool ContentNode::readNumbers(float* out, std::string_view expected) const {
    if (!isArray() || value_->size() != static_cast<std::size_t>(N)) {
        error(std::string(expected));
        return false;
    }
    for (int i = 0; i < N; ++i) {
        const nlohmann::json& v = (*value_)[static_cast<std::size_t>(i)];
        if (!v.is_number() || std::abs(v.get<double>()) > std::numeric_limits<float>::max()) {
            error(std::string(expected));
            return false;
        }
        out[i] = static_cast<float>(v.get<double>());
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

std::optional<glm::vec4> parseColour(const std::string& s) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    glm::vec4 c{1.0f};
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
        if (auto c = parseColour(value_->get<std::string>())) return c;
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
    if (isArray() && value_->size() == 3) {
        float e[3];
        if (!readNumbers<3>(e, kExpected)) return std::nullopt;
        return eulerToQuat(glm::vec3(e[0], e[1], e[2]));
    }
    float q[4];
    if (!readNumbers<4>(q, kExpected)) return std::nullopt;
    const glm::quat rotation(q[3], q[0], q[1], q[2]);
    if (glm::length(rotation) < 1e-6f) {
        error("a rotation cannot be all zeros");
        return std::nullopt;
    }
    return glm::normalize(rotation);
}

}  // namespace arl
