#pragma once
// What the reader keeps of each component it read, so that the writer gives back the text
// as it was: every property line as written (known to the class or not), the object's
// first and last lines, where it was nested, and a fingerprint of each published value
// once loading was done, which tells the writer what changed since.

#include "kwdock/core/Component.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/stream/TextTree.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kw {

// The parts of a file that belong to no object.
struct TStoredFile {
    std::string Prefix;         // a byte order mark
    std::string Trailer;        // what follows the root's "end"
    std::string LineEnd = "\n"; // of the file's first line, for lines written anew
};

struct TStoredProperty {
    std::string Name; // as written, possibly dotted
    std::string Text; // the lines as read, line breaks included
    int Indent = 0;   // spaces before the name
};

class TStoredObject final : public TStoredText {
  public:
    std::shared_ptr<const TStoredFile> File;
    std::weak_ptr<TStoredObject> Parent; // the object it was written inside; none for the root
    size_t Order = 0;                    // its place among the file's objects
    bool Root = false;
    // Written with a class this program lacks, or read into a stand-in: the class may
    // store its properties otherwise, so nothing is added for it unless it changed.
    bool StandIn = false;
    TTextObject::Type Kind = TTextObject::Type::Object;
    std::string Name;      // as written
    std::string ReadName;  // the component's once read (the same unless it was refused)
    std::string ClassName; // as written
    std::string Header;    // the "object" line(s) as read
    std::string Footer;    // the "end" line as read
    int Indent = 0;
    std::vector<TStoredProperty> Properties;
    // Lower-case property path -> fingerprint of its value after loading.
    std::unordered_map<std::string, uint64_t> Values;
};

TStoredObject* StoredObjectOf(const TComponent& c);

// A published value property of a component or of an object nested in it.
struct TFlatProperty {
    std::string Path; // "Font.Name"
    const TObject* Object;
    const TPropInfo* Prop;
    bool Stored; // the writer would write it (its nesting objects too)
};
std::vector<TFlatProperty> FlattenProperties(const TComponent& c);

// The text after "Name = " for a property as the writer spells it, lines broken with "\n"
// for a property indented by `indent`; nullopt when there is nothing to write. References
// are relative to `root` (the component written as the file's root).
std::optional<std::string> FormatPropertyValue(const TObject& obj, const TPropInfo& p, int indent,
                                               const TComponent* root);
uint64_t ValueFingerprint(const TObject& obj, const TPropInfo& p);

// Takes the fingerprints of every published value of `c`, now.
void SnapshotValues(const TComponent& c, TStoredObject& stored);

} // namespace kw
