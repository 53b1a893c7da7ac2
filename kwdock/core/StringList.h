#pragma once
// TStrings: a list of strings, as the Lines of a memo and the Items of a combo box or a
// radio group keep them; stored forms write it as "Lines.Strings = ( 'one' 'two' )".

#include "kwdock/core/Events.h"
#include "kwdock/core/Persistent.h"

#include <string>
#include <string_view>
#include <vector>

namespace kw {

class TStrings : public TPersistent {
    KW_CLASS(TStrings, TPersistent)

  public:
    int Count() const { return static_cast<int>(items_.size()); }
    // EListError for an index outside 0 .. Count()-1.
    const std::string& Strings(int index) const;
    void SetStrings(int index, const std::string& value);
    const std::vector<std::string>& Items() const { return items_; }
    void SetItems(std::vector<std::string> items);
    int Add(const std::string& value);
    // index may be Count() (appends).
    void Insert(int index, const std::string& value);
    void Delete(int index);
    void Clear();
    // Case-insensitive, as the platform's lists compare; -1 when absent.
    int IndexOf(std::string_view value) const;

    // The lines joined by line breaks ("\r\n" as the platform has it); setting splits at
    // "\r\n", "\n" or "\r". A break at the end ends the last line, as in a file.
    std::string Text() const;
    void SetText(std::string_view text);

    // Changes made between the two raise one OnChange at the end.
    void BeginUpdate() { ++updating_; }
    void EndUpdate();

    // Copies another list's strings.
    void Assign(const TPersistent* source) override;

    TNotifyEvent OnChange;

  private:
    void Changed();
    [[noreturn]] static void IndexError(int index);

    std::vector<std::string> items_;
    int updating_ = 0;
    bool changedWhileUpdating_ = false;
};

} // namespace kw
