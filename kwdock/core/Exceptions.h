#pragma once
// The platform's exception hierarchy: every error carries a message text.

#include <stdexcept>
#include <string>

namespace kw {

class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// No more windows, procedures or other system resources could be made.
class EOutOfResources : public Exception {
    using Exception::Exception;
};

// An assignment or a value conversion that neither side supports.
class EConvertError : public Exception {
    using Exception::Exception;
};

// A component name that is not an identifier or not unique, and similar misuse.
class EComponentError : public Exception {
    using Exception::Exception;
};

// A list index out of range.
class EListError : public Exception {
    using Exception::Exception;
};

// An operation that is not valid in the object's present state.
class EInvalidOperation : public Exception {
    using Exception::Exception;
};

// A file that could not be opened, read or written; the message names it.
class EFileError : public Exception {
    using Exception::Exception;
};

// A stored form or stream that could not be read; Line() is 0 when unknown.
class EReadError : public Exception {
  public:
    EReadError(const std::string& message, int line = 0);
    int Line() const { return line_; }

  private:
    int line_;
};

} // namespace kw
