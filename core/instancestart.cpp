#include "core/instancestart.h"

#include "platform/system/handoverclient.h"
#include "platform/system/namedmutex.h"

#include <climits>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace InstanceStart {

intptr_t InstanceMutex = 0;
intptr_t RunningInstanceWindow = 0;

namespace {
NamedMutex& instanceLock()
{
    static NamedMutex lock;
    return lock;
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// An address's scheme as the address rules have it (a letter, then letters,
// digits, "+", "-" or ".", then ":"), lower case; empty when there is none.
std::string schemeOf(const std::string& text)
{
    if (text.empty() || !isAsciiLetter(text[0]))
        return {};
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ':') {
            std::string scheme = text.substr(0, i);
            for (char& s : scheme)
                s = asciiLower(s);
            return scheme;
        }
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '+' && c != '-' && c != '.')
            return {};
    }
    return {};
}

int hexValue(char c)
{
    if (isAsciiDigit(c))
        return c - '0';
    const char l = asciiLower(c);
    return l >= 'a' && l <= 'f' ? l - 'a' + 10 : -1;
}

// "%xx" decoded; a "%" not followed by two hex digits stays as it is.
std::string percentDecoded(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out.push_back(char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// The local path of a file: URL without query or fragment; a host other than
// the empty one is kept in front ("//host/path"), as a network share's path.
std::optional<std::string> localFileOf(const std::string& text)
{
    if (schemeOf(text) != "file")
        return std::nullopt;
    // A query or a fragment belongs to the page; a path would lose it.
    if (text.find_first_of("?#") != std::string::npos)
        return std::nullopt;
    std::string_view rest = std::string_view(text).substr(5);
    std::string host;
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const size_t slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        if (const size_t at = authority.rfind('@'); at != std::string_view::npos)
            authority.remove_prefix(at + 1);
        if (!authority.empty() && authority.front() != '[') {
            if (const size_t colon = authority.find(':'); colon != std::string_view::npos)
                authority = authority.substr(0, colon);
        }
        host = percentDecoded(authority);
        for (char& c : host)
            c = asciiLower(c);
    }
    const std::string path = percentDecoded(rest);
    if (host.empty())
        return path;
    return "//" + host + (path.empty() || path.front() == '/' ? "" : "/") + path;
}

// An absolute path without empty, "." and ".." steps; a trailing "/" is kept.
std::string cleanAbsolute(const std::string& path)
{
    std::vector<std::string_view> steps;
    std::string_view rest(path);
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view step = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (step.empty() || step == ".")
            continue;
        if (step == "..") {
            if (!steps.empty())
                steps.pop_back();
            continue;
        }
        steps.push_back(step);
    }
    std::string out;
    for (const std::string_view step : steps)
        out.append("/").append(step);
    if (out.empty() || (path.size() > 1 && path.back() == '/'))
        out.push_back('/');
    return out;
}

std::string currentFolder()
{
    char cwd[PATH_MAX];
    return ::getcwd(cwd, sizeof(cwd)) ? std::string(cwd) : std::string();
}
} // namespace

bool TakeInstanceLock(const std::string& mutexName)
{
    const NamedMutex::Result r = instanceLock().Acquire(mutexName);
    if (r == NamedMutex::Result::AlreadyHeld) {
        InstanceMutex = 0;
        return false;
    }
    InstanceMutex = instanceLock().IsHeld() ? 1 : 0;
    return true;
}

void ReleaseInstanceLock()
{
    if (InstanceMutex != 0) {
        instanceLock().Release();
        InstanceMutex = 0;
    }
}

int DetachInstanceLock()
{
    InstanceMutex = 0;
    return instanceLock().Detach();
}

void AdoptInstanceLock(int fd)
{
    instanceLock().Adopt(fd);
    InstanceMutex = instanceLock().IsHeld() ? 1 : 0;
}

void FindRunningInstance()
{
    // Waits while the instance that holds the lock is still starting; should the
    // lock come free meanwhile, this start has taken it (InstanceMutex is set).
    const int fd = HandOver::ConnectToRunningInstance(kWindowProperty, HandOver::kReadyTimeoutMs,
                                                      [] { return !TakeInstanceLock(kMutexName); });
    // Stored one above the descriptor so that 0 keeps meaning "not found".
    RunningInstanceWindow = fd < 0 ? 0 : intptr_t(fd) + 1;
}

void SendCommandLine(intptr_t window, const std::string& text, int32_t length)
{
    if (window <= 0)
        return;
    // dwData is the caller's length in characters.
    HandOver::SendAndWait(int(window - 1), HandOver::WireRecord(uint32_t(length), text));
}

std::string CommandLine(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line.push_back(' ');
        line.append(argv[i]);
    }
    return line;
}

std::string StripCommandQuotes(const std::string& text)
{
    if (text.empty() || text.front() != '"')
        return text;
    // The last character may take several bytes.
    size_t last = text.size() - 1;
    while (last > 0 && (uint8_t(text[last]) & 0xC0) == 0x80)
        --last;
    if (last == 0)
        return {};
    return text.substr(1, last - 1);
}

std::string AbsoluteCommandTarget(const std::string& text, const std::string& workingDir)
{
    if (text.empty())
        return text;
    if (const auto path = localFileOf(text))
        return *path;
    // Only an existing file or folder is a path; "example.com" stays an address.
    // Without a working folder (it was removed) nothing is relative to one.
    if (!workingDir.empty() && text.front() != '/' && schemeOf(text).empty()) {
        const std::string joined = workingDir + "/" + text;
        struct stat st {};
        if (::stat(joined.c_str(), &st) == 0)
            return cleanAbsolute(joined);
    }
    return text;
}

int32_t Utf16Length(std::string_view utf8)
{
    int32_t units = 0;
    for (size_t i = 0; i < utf8.size();) {
        const uint8_t lead = uint8_t(utf8[i]);
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        for (size_t k = 1; k < length; ++k) {
            if (i + k >= utf8.size() || (uint8_t(utf8[i + k]) & 0xC0) != 0x80) {
                length = 0;
                break;
            }
        }
        units += length == 4 ? 2 : 1;
        i += length == 0 ? 1 : length;
    }
    return units;
}

std::optional<int> HandOverIfRunning(int argc, char** argv)
{
    if (TakeInstanceLock(kMutexName))
        return std::nullopt;
    // A later start: no Qt, no window, no engine.
    const std::string command = AbsoluteCommandTarget(StripCommandQuotes(CommandLine(argc, argv)), currentFolder());
    FindRunningInstance();
    if (RunningInstanceWindow != 0) {
        SendCommandLine(RunningInstanceWindow, command, Utf16Length(command));
        return 0;
    }
    if (InstanceMutex == 0) {
        // The address itself is not repeated: it may carry a password.
        std::fputs("tesvaran: the running instance did not become ready; the command line was not handed over\n",
                   stderr);
        return 1;
    }
    // The instance that was starting ended before it was ready: this start is
    // the first instance now.
    return std::nullopt;
}

} // namespace InstanceStart
