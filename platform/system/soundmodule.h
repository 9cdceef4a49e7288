#pragma once
// The sound module: the one place that links Qt Multimedia, a shared object of
// its own that SoundPlayer loads with dlopen on the first sound. Linked into the
// browser, Qt Multimedia brought 13 libraries (the sound server's client, the
// codecs) into every start for a sound most starts never play.
namespace SoundModule {

// Beside the browser module: in the build tree's top folder, and in the
// libraries folder once installed.
inline constexpr char kFileName[] = "tesvaran-sound.so";
inline constexpr char kEntryName[] = "TesvaranPlaySound";

// Starts playing the sound file at the UTF-8 path, on the calling (main)
// thread, with a QCoreApplication alive; returns 0 when it could not start.
using Entry = int (*)(const char* utf8Path);

} // namespace SoundModule
