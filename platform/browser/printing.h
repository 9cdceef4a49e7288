#pragma once
// The program's one printer and the modal dialogs of the document commands.
//
// Every page prints with the same printer, kept for the session, so the page
// setup chosen once holds for every later print and preview. The engine prints
// asynchronously into that printer: while one print runs (or a preview is
// open) no other may start on it, from any page.
#include <functional>

class QDialog;
class QObject;
class QPrinter;

namespace Printing {

// The session's printer, made on first use; it lives until the application
// ends.
QPrinter* SessionPrinter();

// Whether a print (or a preview) runs. One started by an object that is gone
// has ended.
bool Busy();
// Marks a print started by owner; false (nothing marked) while one runs.
bool Begin(QObject* owner);
// Ends owner's print; nothing when another owner's runs.
void End(QObject* owner);

// Whether the printer has somewhere to print without asking: a printer, or a
// file name for its PDF output.
bool CanPrintWithoutAsking(const QPrinter& printer);

// Runs one of the document commands' modal dialogs (print, preview, page
// setup, page properties) and returns its result: exec(), or what the runner a
// test installed returns (it may show, drive and close the dialog itself).
int RunDialog(QDialog& dialog);
using DialogRunner = std::function<int(QDialog&)>;
// An empty runner restores exec().
void SetDialogRunner(DialogRunner runner);

} // namespace Printing
