#include "frmmain.h"

#include "core/frmdocument.h"
#include "core/globals.h"
#include "core/maincode.h"
#include "core/strings.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>

frmMain::frmMain() : QMainWindow(nullptr), Form(this)
{
    setObjectName("frmMain");
    MdiArea = new QMdiArea(this);
    MdiArea->setViewMode(QMdiArea::SubWindowView);
    setCentralWidget(MdiArea);
    resize(1000, 700);
}

void frmMain::Form_Load() { MDIForm_Load(); }
bool frmMain::Form_QueryUnload(UnloadMode mode) { return MDIForm_QueryUnload(mode); }
bool frmMain::Form_Unload()
{
    MDIForm_Unload();
    return false;
}

void frmMain::MDIForm_Load()
{
    SetTag("1120");
    LoadFormStrings(this);
    MainCode::HookMainWindow(this);
    // The first page: the command line when there is one.
    const QString command = MainCode::AbsoluteCommandTarget(
        MainCode::StripCommandQuotes(MainCode::StartCommandLine()), QDir::currentPath());
    if (!command.isEmpty())
        LoadNewDoc(command);
}

bool frmMain::MDIForm_QueryUnload(UnloadMode) { return false; }

void frmMain::MDIForm_Unload()
{
    g_bClosing = true;
    Forms::SetClosing(true);
    MainCode::UnhookMainWindow(this);
    for (Form* f : Forms::All())
        if (f != this)
            f->Unload(UnloadMode::FormMDIForm);
    MainCode::ReleaseInstanceMutex();
    // The program ends with the frame, whatever other windows think.
    QCoreApplication::exit(0);
}

void frmMain::LoadNewDoc(const QString& target)
{
    auto* doc = new frmDocument();
    QMdiSubWindow* sub = MdiArea->addSubWindow(doc);
    sub->setSystemMenu(nullptr);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    doc->Load();
    doc->NavigateDoc(target);
    sub->showMaximized();
    MdiArea->setActiveSubWindow(sub);
}

frmDocument* frmMain::ActiveDocument() const
{
    QMdiSubWindow* sub = MdiArea->currentSubWindow();
    return sub ? qobject_cast<frmDocument*>(sub->widget()) : nullptr;
}

Form* frmMain::ActiveDocumentForm() const { return ActiveDocument(); }
