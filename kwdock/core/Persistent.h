#pragma once
// TPersistent: an object that can copy its settings from another (Assign) and whose
// published properties stored forms read and write.

#include "kwdock/core/Object.h"

namespace kw {

class TPersistent : public TObject {
    KW_CLASS(TPersistent, TObject)

  public:
    // Copies `source`'s settings; a source of no kind this class knows is asked to assign
    // itself (AssignTo), and when neither side can, EConvertError "Cannot assign a X to a Y".
    virtual void Assign(const TPersistent* source);

  protected:
    virtual void AssignTo(TPersistent* dest) const;
    [[noreturn]] void AssignError(const TPersistent* source) const;
};

} // namespace kw
