#pragma once
// Published property values as the runner reads and shows them: in the stored-form
// syntax (dkLeft, [opAllowFloat, opAutoSize], clBtnFace, 'text', {0A0B}), reached through
// dotted paths into nested objects (Background.Style).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

class TObject;
class TComponent;
struct TPropInfo;

// A property found at the end of a dotted path: the object that has it and its entry.
struct TPropertyRef {
    TObject* Target = nullptr;
    const TPropInfo* Info = nullptr;
};

// Walks `path` (Prop or Nested.Prop...) from `start`. Raises EConvertError naming the
// part that is unknown or holds no object.
TPropertyRef ResolveProperty(TObject& start, std::string_view path);

// The value as a stored form writes it. Values a stored form leaves out are shown too: a
// component reference or handler that is not set as nil, empty binary data as {}. Nested
// objects show as (ClassName).
std::string FormatProperty(const TObject& target, const TPropInfo& info);

// Sets the property from stored-form text. Component references are looked up among the
// components of `root` (and `root` itself). Raises EConvertError on text that is not a
// value of the property's type, or a read-only property.
void AssignProperty(TObject& target, const TPropInfo& info, std::string_view text,
                    TComponent* root);

// How FormatProperty would show the value that `text` spells, without setting anything,
// so that two spellings of one value (case, set order, colour names or numbers) compare
// equal. Raises EConvertError as AssignProperty does.
std::string CanonicalPropertyText(const TPropInfo& info, std::string_view text, TComponent* root);

// Every property of `obj` with nested objects flattened into dotted names, in declaration
// order, each with its FormatProperty text.
std::vector<std::pair<std::string, std::string>> ListProperties(const TObject& obj);

} // namespace kw
