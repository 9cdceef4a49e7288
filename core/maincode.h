#pragma once
// Program entry, single instance and the hand-over of a later start's command line.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QWidget;
namespace HandOver { struct Record; }

namespace MainCode {

inline constexpr char kAppPrefix[] = "TesvaranV100";
inline constexpr char kMutexName[] = "TesvaranV100_APPLICATION_MUTEX";
inline constexpr char kWindowProperty[] = "TesvaranV100_APPLICATION";

// Handle of the single-instance lock; 0 when it is not held.
extern intptr_t InstanceMutex;
// Connection to the frame of an already running instance; 0 until found.
extern intptr_t RunningInstanceWindow;

// The entry procedure. Returns the process exit code.
int Main(int argc, char** argv);

bool InitCommonCtrls();
bool IsFirstInstance(const QString& mutexName);
void ReleaseInstanceMutex();
void MarkMainWindow(QWidget* frame);
// Sets RunningInstanceWindow to the running frame, waiting (bounded) while the
// instance is still starting. Takes the lock when it comes free meanwhile.
void FindRunningInstance();
bool IsMainWindow(const QWidget* window);
void SendCommandLine(intptr_t window, const QString& text, int32_t length);
void HookMainWindow(QWidget* frame);
void UnhookMainWindow(QWidget* frame);
void MainWindowProc(const HandOver::Record& record);

// The command line of this start as one text: the arguments after the program's
// path joined by blanks.
QString CommandLine(const QStringList& arguments);
// The quote rule: a text that begins with a double quote loses its first and
// then its last character; fewer than two characters give the empty text.
QString StripCommandQuotes(const QString& text);
// Makes what another working directory would misread absolute: a relative path
// that exists becomes absolute, a file: URL without query and fragment becomes
// its local path.
QString AbsoluteCommandTarget(const QString& text, const QString& workingDir);

} // namespace MainCode

namespace MainCode {
// Shows the active document's travel log in one direction as a popup menu at
// the screen pixel (x, y) and navigates to the chosen entry.
void ShowTravelLogMenu(bool isBack, int16_t x, int16_t y);
// Replaces the popup's choice in tests: gets the entries' titles, returns the
// 1-based entry chosen or 0.
void SetTravelLogChooser(std::function<int(const QStringList& titles)> chooser);

// The first instance's own command line, as given (before the quote rule).
QString StartCommandLine();
}
