#pragma once
// The browser module: everything a first instance runs, built as a shared
// object the launcher loads with dlopen (see core/main.cpp), entered through one
// C function.
namespace BrowserModule {

// The module's file name, beside the launcher in the build tree and in the
// libraries folder once installed (TESVARAN_MODULE_FROM_BINDIR).
inline constexpr char kFileName[] = "tesvaran-browser.so";
inline constexpr char kEntryName[] = "TesvaranBrowserMain";

// The entry: lockFd is the single-instance lock the launcher took (-1 when it
// could not make one); the module holds it from then on. Returns the process
// exit code.
using Entry = int (*)(int argc, char** argv, int lockFd);

} // namespace BrowserModule
