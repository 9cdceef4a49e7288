// The program the user starts. It decides first or later instance and does a
// later start's whole hand-over itself, linking no Qt library at all: most of a
// later start's time would otherwise go to the loader mapping and relocating
// Qt and what it needs, which a later start never uses.
//
// A first instance then loads the browser module (core/browsermodule.h) with
// dlopen and runs its entry in this same process. dlopen rather than exec of a
// second executable: the lock stays in the process that took it, so there is
// no hand-off of the descriptor across an exec, no moment in which two starts
// both believe they are first, and a SIGKILL still frees the lock with the one
// process that holds it; the process, its pid (the hand-over socket's name) and
// /proc/self/exe (the assets' folder) stay those of the started program.
#include "core/browsermodule.h"
#include "core/instancestart.h"


#include <climits>
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {

// The folder of this executable.
std::string ownFolder()
{
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0)
        return ".";
    std::string p(path, size_t(n));
    const size_t slash = p.rfind('/');
    return slash == std::string::npos ? std::string(".") : p.substr(0, slash);
}

// Beside the program in the build tree; in the libraries folder once installed.
void* openBrowserModule()
{
    const std::string folder = ownFolder();
    const std::string candidates[] = {folder + "/" + BrowserModule::kFileName,
                                      folder + "/" TESVARAN_MODULE_FROM_BINDIR "/" + BrowserModule::kFileName};
    std::string errors;
    for (const std::string& path : candidates) {
        if (::access(path.c_str(), F_OK) != 0)
            continue;
        // Lazy binding, as the loader did when the program linked the browser.
        if (void* module = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL))
            return module;
        errors += std::string(" ") + ::dlerror();
    }
    std::fprintf(stderr, "tesvaran: cannot load the browser (%s):%s\n", BrowserModule::kFileName,
                 errors.empty() ? " not found" : errors.c_str());
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    if (const auto handedOver = InstanceStart::HandOverIfRunning(argc, argv))
        return *handedOver;
    void* module = openBrowserModule();
    if (!module)
        return 1;
    const auto entry = reinterpret_cast<BrowserModule::Entry>(::dlsym(module, BrowserModule::kEntryName));
    if (!entry) {
        std::fprintf(stderr, "tesvaran: the browser module has no entry: %s\n", ::dlerror());
        return 1;
    }
    // The module stays loaded until the process ends.
    return entry(argc, argv, InstanceStart::DetachInstanceLock());
}
