#pragma once
// A JSON value tree for the runner's state dump: built in memory (so tests can read it
// back without a parser) and written as indented UTF-8 text with object keys in the
// order they were added.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kw {

class TJson {
  public:
    enum class Type : uint8_t { Null, Bool, Int, String, Array, Object };

    TJson() = default;
    TJson(bool value) : type_(Type::Bool), bool_(value) {}
    TJson(int value) : type_(Type::Int), int_(value) {}
    TJson(int64_t value) : type_(Type::Int), int_(value) {}
    TJson(uint32_t value) : type_(Type::Int), int_(value) {}
    TJson(const char* value) : type_(Type::String), string_(value) {}
    TJson(std::string value) : type_(Type::String), string_(std::move(value)) {}
    static TJson Array() { return TJson(Type::Array); }
    static TJson Object() { return TJson(Type::Object); }

    Type Kind() const { return type_; }
    bool IsNull() const { return type_ == Type::Null; }
    bool AsBool() const { return bool_; }
    int64_t AsInt() const { return int_; }
    const std::string& AsString() const { return string_; }

    // Arrays: appends and gives the new element.
    TJson& Push(TJson value);
    size_t Size() const { return items_.size(); }
    const TJson& operator[](size_t index) const { return items_.at(index); }

    // Objects: sets a key (replacing an earlier value of the same key) and gives it.
    TJson& Set(std::string key, TJson value);
    // The value of a key, or null when absent (also for non-objects).
    const TJson* Find(std::string_view key) const;
    const std::vector<std::pair<std::string, TJson>>& Members() const { return members_; }

    // Two-space indented text ending in a newline.
    std::string Write() const;

  private:
    explicit TJson(Type type) : type_(type) {}
    void WriteTo(std::string& out, int indent) const;

    Type type_ = Type::Null;
    bool bool_ = false;
    int64_t int_ = 0;
    std::string string_;
    std::vector<TJson> items_;
    std::vector<std::pair<std::string, TJson>> members_;
};

// A string as a JSON literal, quotes included; control characters and bytes that are not
// UTF-8 are escaped as \u00XX.
std::string JsonQuote(std::string_view text);

} // namespace kw
