#pragma once
// What a start does before it knows whether it is the browser: take the
// single-instance lock or, when another instance holds it, hand the command line
// over to that instance and end. This is all the program the user starts
// (core/main.cpp) runs on a later start, so it is plain POSIX and the C++
// library: no Qt at all, since loading Qt Core and what it needs was most of a
// later start's time. MainCode builds the first instance's single-instance
// handling on top of it.
//
// Texts are UTF-8, as the arguments and file names are.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace InstanceStart {

inline constexpr char kAppPrefix[] = "TesvaranV100";
inline constexpr char kMutexName[] = "TesvaranV100_APPLICATION_MUTEX";
inline constexpr char kWindowProperty[] = "TesvaranV100_APPLICATION";

// Handle of the single-instance lock; 0 when it is not held.
extern intptr_t InstanceMutex;
// Connection to the frame of an already running instance; 0 until found.
extern intptr_t RunningInstanceWindow;

// Tries to take the lock without waiting; false when another instance holds it.
// A lock that could not be made at all still counts as the first instance.
bool TakeInstanceLock(const std::string& mutexName);
void ReleaseInstanceLock();
// The held lock's descriptor, given up by this copy of the module (-1 when not
// held); the lock stays taken while the descriptor is open.
int DetachInstanceLock();
// Takes over a lock descriptor from DetachInstanceLock (-1: no lock held).
void AdoptInstanceLock(int fd);

// Sets RunningInstanceWindow to the running frame, waiting (bounded) while the
// instance is still starting. Takes the lock when it comes free meanwhile.
void FindRunningInstance();
// length: the text's length in characters (Utf16Length), the record's dwData.
void SendCommandLine(intptr_t window, const std::string& text, int32_t length);

// The command line of this start as one text: the arguments after the program's
// path joined by blanks.
std::string CommandLine(int argc, char** argv);
// The quote rule: a text that begins with a double quote loses its first and
// then its last character; fewer than two characters give the empty text.
std::string StripCommandQuotes(const std::string& text);
// Makes what another working directory would misread absolute: a relative path
// that exists becomes absolute (and clean: no "." or ".." steps), a file: URL
// without query and fragment becomes its local path.
std::string AbsoluteCommandTarget(const std::string& text, const std::string& workingDir);
// A text's length in UTF-16 units, the characters a Windows-era record counts;
// a byte that is no part of a UTF-8 sequence counts as one.
int32_t Utf16Length(std::string_view utf8);

// The start's decision. A later start hands its command line over and gives its
// exit code; nullopt: this start is the first instance and holds the lock (or
// could not make one) and now loads the browser.
std::optional<int> HandOverIfRunning(int argc, char** argv);

} // namespace InstanceStart
