#include "platform/system/libcrypto.h"

#include <cstdio>
#include <dlfcn.h>

namespace LibCrypto {

QString FileName() { return QStringLiteral(TESVARAN_LIBCRYPTO_SONAME); }

namespace {
// The functions, or the reason they are missing.
struct Loaded {
    Functions functions;
    QString error;
};

Loaded load()
{
    Loaded l;
    // Never closed: keys and contexts may outlive any one caller.
    void* library = ::dlopen(TESVARAN_LIBCRYPTO_SONAME, RTLD_LAZY | RTLD_LOCAL);
    if (!library) {
        l.error = QString::fromLocal8Bit(::dlerror());
        return l;
    }
#define TESVARAN_LIBCRYPTO_RESOLVE(name)                                                                              \
    l.functions.name = reinterpret_cast<decltype(&::name)>(::dlsym(library, #name));                                 \
    if (!l.functions.name)                                                                                            \
        l.error += QStringLiteral(" no " #name);
    TESVARAN_LIBCRYPTO_FUNCTIONS(TESVARAN_LIBCRYPTO_RESOLVE)
#undef TESVARAN_LIBCRYPTO_RESOLVE
    return l;
}
} // namespace

const Functions* Get()
{
    // Looked for once: a library that is not there does not appear later.
    static const Loaded loaded = [] {
        Loaded l = load();
        if (!l.error.isEmpty())
            std::fprintf(stderr, "tesvaran: cannot use %s: %s\n", TESVARAN_LIBCRYPTO_SONAME, qPrintable(l.error));
        return l;
    }();
    return loaded.error.isEmpty() ? &loaded.functions : nullptr;
}

bool IsLoaded()
{
    // RTLD_NOLOAD finds the library only when it is in the process already.
    void* library = ::dlopen(TESVARAN_LIBCRYPTO_SONAME, RTLD_LAZY | RTLD_NOLOAD);
    if (library)
        ::dlclose(library);
    return library != nullptr;
}

} // namespace LibCrypto
