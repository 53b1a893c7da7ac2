#include "kwdock/stream/CodePage.h"

#include "kwdock/core/Exceptions.h"

#include <cerrno>
#include <iconv.h>

namespace kw {

namespace {

std::string& CurrentCodePage() {
    static std::string name = "cp1252";
    return name;
}

// One iconv conversion descriptor, closed when it goes.
class TIconv {
  public:
    explicit TIconv(const std::string& from) : cd_(iconv_open("UTF-8", from.c_str())) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw EConvertError("Unknown code page " + from);
    }
    ~TIconv() { iconv_close(cd_); }
    TIconv(const TIconv&) = delete;
    TIconv& operator=(const TIconv&) = delete;
    iconv_t Get() const { return cd_; }

  private:
    iconv_t cd_;
};

} // namespace

std::string StoredFormCodePage() {
    return CurrentCodePage();
}

void SetStoredFormCodePage(const std::string& name) {
    TIconv check(name);
    CurrentCodePage() = name;
}

std::string CodePageToUtf8(std::string_view bytes, const std::string& codePage) {
    TIconv conv(codePage);
    std::string out;
    char buffer[256];
    // iconv takes a non-const input pointer but does not write through it.
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* dest = buffer;
        size_t destLeft = sizeof buffer;
        const size_t r = iconv(conv.Get(), &in, &inLeft, &dest, &destLeft);
        out.append(buffer, static_cast<size_t>(dest - buffer));
        if (r != static_cast<size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // An undefined byte or a sequence cut off at the end: one replacement, then on.
        out += "\xEF\xBF\xBD";
        ++in;
        --inLeft;
        iconv(conv.Get(), nullptr, nullptr, nullptr, nullptr);
    }
    char* dest = buffer;
    size_t destLeft = sizeof buffer;
    iconv(conv.Get(), nullptr, nullptr, &dest, &destLeft);
    out.append(buffer, static_cast<size_t>(dest - buffer));
    return out;
}

} // namespace kw
