/*
 * Keeps a list of strings and reports edits through OnChange. Every edit ends in Changed, which
 * raises the event at once or, between BeginUpdate and EndUpdate, only notes that one is due.
 * SetText and Assign hand a complete new list to SetItems, so replacing everything raises at most
 * one event.
 */
#include "kwdock/core/StringList.h"

#include "kwdock/core/Exceptions.h"
#include "kwdock/core/Strings.h"
#include "kwdock/core/TypeInfo.h"

namespace kw {

const TClassInfo& TStrings::StaticClass() {
    return DescribeClass<TStrings>("TStrings", TPersistent::StaticClass(), [](auto& b) {
        b.StringList("Strings", &TStrings::Items, &TStrings::SetItems);
    });
}

void TStrings::IndexError(int index) {
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

const std::string& TStrings::Strings(int index) const {
    if (index < 0 || index >= Count())
        IndexError(index);
    return items_[static_cast<size_t>(index)];
}

void TStrings::SetStrings(int index, const std::string& value) {
    if (index < 0 || index >= Count())
        IndexError(index);
    if (items_[static_cast<size_t>(index)] == value)
        return;
    items_[static_cast<size_t>(index)] = value;
    Changed();
}

void TStrings::SetItems(std::vector<std::string> items) {
    // An exact comparison, unlike IndexOf: a change of case alone still counts as a change.
    if (items == items_)
        return;
    items_ = std::move(items);
    Changed();
}

int TStrings::Add(const std::string& value) {
    items_.push_back(value);
    Changed();
    return Count() - 1;
}

void TStrings::Insert(int index, const std::string& value) {
    if (index < 0 || index > Count())
        IndexError(index);
    items_.insert(items_.begin() + index, value);
    Changed();
}

void TStrings::Delete(int index) {
    if (index < 0 || index >= Count())
        IndexError(index);
    items_.erase(items_.begin() + index);
    Changed();
}

void TStrings::Clear() {
    if (items_.empty())
        return;
    items_.clear();
    Changed();
}

int TStrings::IndexOf(std::string_view value) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(items_[static_cast<size_t>(i)], value))
            return i;
    return -1;
}

std::string TStrings::Text() const {
    std::string text;
    // The last line gets a break too, so a single empty string becomes "\r\n" and SetText can tell
    // it from an empty list.
    for (const std::string& line : items_)
        text += line + "\r\n";
    return text;
}

void TStrings::SetText(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.emplace_back(text.substr(start, i - start));
        // Takes "\r\n" as one break: "a\r\n\nb" gives "a", "" and "b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // Adds only an unended last line, so "a\n" gives one line, not two.
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    SetItems(std::move(lines));
}

void TStrings::EndUpdate() {
    // Nested pairs raise the event only at the outermost end, and an EndUpdate without a
    // BeginUpdate does nothing.
    if (updating_ > 0 && --updating_ == 0 && changedWhileUpdating_) {
        // Cleared before the event, or a handler that opens and closes an update of its own would
        // raise it again.
        changedWhileUpdating_ = false;
        OnChange(this);
    }
}

void TStrings::Assign(const TPersistent* source) {
    // A null source fails the cast too and ends in the base's EConvertError.
    if (const auto* other = dynamic_cast<const TStrings*>(source)) {
        SetItems(other->items_);
        return;
    }
    TPersistent::Assign(source);
}

void TStrings::Changed() {
    if (updating_ > 0) {
        changedWhileUpdating_ = true;
        return;
    }
    OnChange(this);
}

} // namespace kw
