#pragma once
// The error of the picture classes: a file or stream that is not an image they can read.

#include "kwdock/core/Exceptions.h"

namespace kw {

class EInvalidGraphic : public Exception {
    using Exception::Exception;
};

} // namespace kw
