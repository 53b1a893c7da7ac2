// Feeds arbitrary text to the stored-form reader. Every input must either read or fail
// with EReadError, free what it made, and a form that reads must write the same text
// again after a second read. The test classes and, when built with them, the platform's
// controls are the classes it can create.

#include "StreamTestClasses.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/core/Object.h"
#include "kwdock/stream/TextForm.h"

#if KW_FUZZ_CONTROLS
#include "kwdock/controls/ControlClasses.h"
#include "kwdock/win/Win.h"
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace kw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        streamtest::RegisterTestClasses();
#if KW_FUZZ_CONTROLS
        RegisterControlClasses();
#endif
        return true;
    }();
    (void)registered;
    const int liveBefore = streamtest::LiveCount();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string first;
    try {
        TOwnedPtr<TComponent> root(ReadComponentText(text, nullptr));
        first = WriteComponentText(root.get());
    } catch (const EReadError&) {
    }
    if (!first.empty()) {
        try {
            TOwnedPtr<TComponent> copy(ReadComponentText(first, nullptr));
            if (WriteComponentText(copy.get()) != first) {
                std::fprintf(stderr, "round trip differs for:\n%s\n", first.c_str());
                std::abort();
            }
        } catch (const EReadError& e) {
            std::fprintf(stderr, "written form does not read: %s\n%s\n", e.what(), first.c_str());
            std::abort();
        }
    }
    if (streamtest::LiveCount() != liveBefore) {
        std::fprintf(stderr, "components left alive after a read\n");
        std::abort();
    }
    streamtest::Log().clear();
#if KW_FUZZ_CONTROLS
    ProcessPendingMessages();
#endif
    return 0;
}
