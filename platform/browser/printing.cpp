/*
 * Shares one lazily made printer and guards it with a busy flag tied to an owner. A print is
 * bracketed by Begin() and End() with the same object; SessionPrinter() itself does not check the
 * flag, so callers must begin first.
 */
#include "platform/browser/printing.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QPrinter>

namespace {
QPrinter* g_printer = nullptr;
QPointer<QObject> g_owner;
bool g_busy = false;

Printing::DialogRunner& runner()
{
    static Printing::DialogRunner r;
    return r;
}
} // namespace

namespace Printing {

QPrinter* SessionPrinter()
{
    if (!g_printer) {
        g_printer = new QPrinter(QPrinter::HighResolution);
        // With the application, not after it: the print plugins go with it.
        qAddPostRoutine([]() {
            delete g_printer;
            g_printer = nullptr;
        });
    }
    return g_printer;
}

// g_owner turns null when its object is deleted, which frees the printer even though g_busy is
// still true.
bool Busy() { return g_busy && g_owner; }

bool Begin(QObject* owner)
{
    if (Busy() || !owner)
        return false;
    g_busy = true;
    g_owner = owner;
    return true;
}

void End(QObject* owner)
{
    if (g_owner != owner)
        return;
    g_busy = false;
    g_owner = nullptr;
}

bool CanPrintWithoutAsking(const QPrinter& printer)
{
    if (!printer.isValid())
        return false;
    // Of the valid printers only PDF output without a file name is turned down.
    return printer.outputFormat() != QPrinter::PdfFormat || !printer.outputFileName().isEmpty();
}

int RunDialog(QDialog& dialog) { return runner() ? runner()(dialog) : dialog.exec(); }

void SetDialogRunner(DialogRunner r) { runner() = std::move(r); }

} // namespace Printing
