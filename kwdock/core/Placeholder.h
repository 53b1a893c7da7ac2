#pragma once
// A component that stands in for a class the registry lacks: a stored form names a class
// this program does not have, and the stand-in keeps the name it was written with.

#include <string>

namespace kw {

class TPlaceholder {
  public:
    virtual ~TPlaceholder() = default;

    // The class the stored form named ("TButton"), which this object stands in for.
    const std::string& WrittenClassName() const { return writtenClassName_; }
    void SetWrittenClassName(std::string name) { writtenClassName_ = std::move(name); }

  private:
    std::string writtenClassName_;
};

} // namespace kw
