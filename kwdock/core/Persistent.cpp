/*
 * Settles a copy between two objects from both sides: the destination's Assign turns to the
 * source's AssignTo, which by default raises EConvertError.
 */
#include "kwdock/core/Persistent.h"

#include "kwdock/core/Exceptions.h"
#include "kwdock/core/TypeInfo.h"

namespace kw {

const TClassInfo& TPersistent::StaticClass() {
    return DescribeClass<TPersistent>("TPersistent", TObject::StaticClass(), [](auto&) {});
}

void TPersistent::Assign(const TPersistent* source) {
    if (source)
        source->AssignTo(this);
    else
        AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* dest) const {
    // Called on `dest`, so the message names its class as the target.
    dest->AssignError(this);
}

void TPersistent::AssignError(const TPersistent* source) const {
    const std::string from = source ? source->ClassName() : std::string("nil");
    throw EConvertError("Cannot assign a " + from + " to a " + ClassName());
}

} // namespace kw
