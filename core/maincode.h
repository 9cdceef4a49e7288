#pragma once
// The first instance: its entry (RunFirstInstance, which the browser module's
// entry calls once the launcher, core/main.cpp, has decided that this start is
// the first), its side of the single instance and the hand-over. The launcher's part lives in
// InstanceStart; its names are MainCode's too.
#include "core/instancestart.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QWidget;
namespace HandOver { struct Record; }

namespace MainCode {

using InstanceStart::kAppPrefix;
using InstanceStart::kMutexName;
using InstanceStart::kWindowProperty;
using InstanceStart::InstanceMutex;
using InstanceStart::RunningInstanceWindow;
using InstanceStart::FindRunningInstance;
using InstanceStart::SendCommandLine;

// InstanceStart's quote rule and absolute target for the first instance's own
// command line.
QString StripCommandQuotes(const QString& text);
QString AbsoluteCommandTarget(const QString& text, const QString& workingDir);

// The first instance, once it holds the lock: the application, the frame and
// its event loop. Returns the process exit code.
int RunFirstInstance(int argc, char** argv);

bool InitCommonCtrls();
// Takes the lock (InstanceStart::TakeInstanceLock); a marked frame taking it
// back listens again.
bool IsFirstInstance(const QString& mutexName);
// Frees the lock and stops the marked frame's listening.
void ReleaseInstanceMutex();
void MarkMainWindow(QWidget* frame);
bool IsMainWindow(const QWidget* window);
void HookMainWindow(QWidget* frame);
void UnhookMainWindow(QWidget* frame);
void MainWindowProc(const HandOver::Record& record);

} // namespace MainCode

namespace MainCode {
// Shows the active document's travel log in one direction as a popup menu at
// the screen pixel (x, y) and navigates to the chosen entry.
void ShowTravelLogMenu(bool isBack, int x, int y);
// Replaces the popup's choice in tests: gets the entries' titles, returns the
// 1-based entry chosen or 0.
void SetTravelLogChooser(std::function<int(const QStringList& titles)> chooser);

// The first instance's own command line, as given (before the quote rule).
QString StartCommandLine();
}
