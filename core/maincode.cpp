#include "maincode.h"

#include "core/frmdocument.h"
#include "core/frmmain.h"
#include "core/frmsplash.h"
#include "core/globals.h"
#include "core/optionrecords.h"
#include "core/outsideaddress.h"
#include "platform/system/apppath.h"
#include "platform/system/handoverserver.h"
#include "platform/forms/osidentity.h"
#include "platform/system/sessionend.h"
#include "platform/browser/urlhistorystore.h"
#include "platform/browser/wbcustomizer.h"
#include "platform/browser/webbrowser.h"
#include "platform/browser/webprofile.h"

#include <QApplication>
#include <QTimer>
#include <QMenu>
#include <QPointer>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace MainCode {

namespace {
// Belongs to the marked frame and goes with it.
QPointer<HandOver::Server>& server()
{
    static QPointer<HandOver::Server> s;
    return s;
}
HandOver::Server* ensureServer(QWidget* frame)
{
    if (!server())
        server() = new HandOver::Server(frame);
    return server();
}
// The frame that carries the mark; it listens only while the lock is held.
QPointer<QWidget>& markedFrame()
{
    static QPointer<QWidget> w;
    return w;
}
QMetaObject::Connection& hookConnection()
{
    static QMetaObject::Connection c;
    return c;
}
} // namespace

QString StripCommandQuotes(const QString& text)
{
    return QString::fromStdString(InstanceStart::StripCommandQuotes(text.toStdString()));
}

QString AbsoluteCommandTarget(const QString& text, const QString& workingDir)
{
    return QString::fromStdString(InstanceStart::AbsoluteCommandTarget(text.toStdString(), workingDir.toStdString()));
}

bool InitCommonCtrls()
{
    // Qt's widgets need no class registration; nothing can fail here.
    return true;
}

bool IsFirstInstance(const QString& mutexName)
{
    if (!InstanceStart::TakeInstanceLock(mutexName.toStdString()))
        return false;
    // A frame taking the lock back (behind the tray password) is found again.
    if (InstanceMutex && markedFrame() && server())
        server()->Listen(kWindowProperty);
    return true;
}

void ReleaseInstanceMutex()
{
    InstanceStart::ReleaseInstanceLock();
    // While the lock is free a new start runs as its own instance; it must not
    // find (and open pages in) this locked, hidden frame.
    if (server())
        server()->Close();
}

void MarkMainWindow(QWidget* frame)
{
    frame->setProperty(kWindowProperty, 1);
    markedFrame() = frame;
    ensureServer(frame);
    if (InstanceMutex != 0)
        server()->Listen(kWindowProperty);
}

bool IsMainWindow(const QWidget* window)
{
    return window && window->property(kWindowProperty).toInt() == 1;
}

void HookMainWindow(QWidget* frame)
{
    ensureServer(frame);
    if (!hookConnection())
        hookConnection() = QObject::connect(server(), &HandOver::Server::RecordReceived, server(),
                                            [](const HandOver::Record& r) { MainWindowProc(r); });
}

void UnhookMainWindow(QWidget*)
{
    QObject::disconnect(hookConnection());
    hookConnection() = {};
}

void MainWindowProc(const HandOver::Record& record)
{
    if (record.cbData <= 0 || !fMain)
        return;
    const QString text = HandOver::TextOfRecord(record);
    if (!OutsideAddress::MayOpen(text))
        return;
    fMain->LoadNewDoc(text);
    if (Form* doc = fMain->ActiveDocumentForm())
        doc->SetCaption(OutsideAddress::WithoutPassword(text));
    fMain->SetWindowState(FormWindowState::Normal);
    if (OptGeneral.TrayPassword.isEmpty())
        fMain->SetVisible(true);
}

namespace {
QString g_startCommand;

// Sees, on this thread, the first request of a main frame's navigation.
class FirstRequestWatch : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    std::function<void()> seen;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame && seen)
            std::exchange(seen, nullptr)();
    }
};

// Runs `then` from the event loop once the engine sends the first request of a
// page's navigation, or once the document's navigation has ended without one
// (or the document went), or after a bound should none of that come; soon when
// there is no document. Until then this thread is left to the engine, which
// needs it to send the request.
void afterFirstRequest(frmDocument* doc, std::function<void()> then)
{
    constexpr int kBoundMs = 200;
    auto* gate = new QObject(qApp);
    const auto open = [gate, then = std::move(then)] {
        if (gate->property("open").toBool())
            return;
        gate->setProperty("open", true);
        gate->deleteLater();
        // Never inside the engine's callback.
        QTimer::singleShot(0, qApp, then);
    };
    if (!doc || !doc->Browser()) {
        open();
        return;
    }
    WebBrowser* browser = doc->Browser();
    // The document's page is on the shared profile, which exists by now.
    auto* watch = new FirstRequestWatch(gate);
    watch->seen = open;
    QWebEngineProfile* profile = WebProfile::Shared();
    profile->setUrlRequestInterceptor(watch);
    QObject::connect(gate, &QObject::destroyed, profile, [profile] { profile->setUrlRequestInterceptor(nullptr); });
    QObject::connect(browser, &WebBrowser::NavigateComplete2, gate, open);
    QObject::connect(browser, &WebBrowser::DocumentComplete, gate, open);
    QObject::connect(browser, &QObject::destroyed, gate, open);
    QTimer::singleShot(kBoundMs, gate, open);
}
} // namespace

QString StartCommandLine() { return g_startCommand; }

namespace {
std::function<int(const QStringList&)>& travelChooser()
{
    static std::function<int(const QStringList&)> chooser;
    return chooser;
}
} // namespace

void SetTravelLogChooser(std::function<int(const QStringList&)> chooser) { travelChooser() = std::move(chooser); }

void ShowTravelLogMenu(bool isBack, int x, int y)
{
    frmDocument* doc = fMain ? fMain->ActiveDocument() : nullptr;
    if (!doc || !doc->CustomWB)
        return;
    const int n = isBack ? doc->CustomWB->BackCount() : doc->CustomWB->ForwardCount();
    if (n == 0)
        return;
    QStringList titles;
    for (int i = 1; i <= n; ++i) {
        QString title, url;
        doc->CustomWB->GetHistoryElement(isBack, i, title, url);
        titles << title;
    }
    int chosen = 0;
    if (travelChooser()) {
        chosen = travelChooser()(titles);
    } else {
        QMenu menu(fMain);
        for (int i = 0; i < titles.size(); ++i) {
            // Page titles are outside text: an "&" is shown, not a mnemonic.
            QAction* a = menu.addAction(QString(titles[i]).replace('&', "&&"));
            a->setData(i + 1);
        }
        if (QAction* a = menu.exec(QPoint(x, y)))
            chosen = a->data().toInt();
    }
    if (chosen < 1 || chosen > n || !fMain || fMain->ActiveDocument() != doc)
        return;
    QString title, url;
    if (doc->CustomWB->GetHistoryElement(isBack, chosen, title, url))
        doc->NavigateDoc(url);
}

int RunFirstInstance(int argc, char** argv)
{
    InitCommonCtrls();
    IsWinNT = OsIdentity::kIsWinNT;
    IsWinXP = IsWinNT && OsIdentity::kIsWinXP;
    OptionsStartPage = 1;
    CreditInfoUnlocked = false;
    NoModalDialog = true;

    g_startCommand = QString::fromStdString(InstanceStart::CommandLine(argc, argv));

    AppPaths::PrepareEngineEnvironment();
    AppPaths::PrepareApplicationAttributes();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    AppPaths::SetApplicationIdentity();
    AppPaths::SeedSharedAssets();
    // The history tree reads the store right after the first page's request,
    // while the engine needs this thread to load the page; opening it (on a
    // first run: making the file, its tables and their syncs) is done by then.
    UrlHistoryStore::OpenAhead();
    // From here on the end of the session closes the frame through its unload,
    // once its open dialogs have closed as cancelled. One that arrives while the
    // frame still loads (a start-up question open, say) ends the start as soon
    // as the load handler has returned.
    static bool frameReady = false;
    static bool endPending = false;
    SessionEnd::Install([] {
        if (!frameReady) {
            endPending = true;
            return;
        }
        if (fMain)
            fMain->Unload(UnloadMode::AppWindows);
    });

    fMain = new frmMain();
    fMain->DeferLoadTail();
    frmSplash* splash = DefaultInstance<frmSplash>();
    splash->Load();
    splash->show();
    QCoreApplication::processEvents();
    fMain->Load();
    // The rest of the start (what the load left, the mark and the first show)
    // waits until the first page's request is on its way: the engine needs this
    // thread to send it, and the splash stands until the frame shows whole.
    const auto finishStart = [] {
        if (!fMain || fMain->IsUnloading()) {
            QCoreApplication::exit(0);
            return;
        }
        fMain->FinishLoad();
        if (!fMain || fMain->IsUnloading()) {
            QCoreApplication::exit(0);
            return;
        }
        frameReady = true;
        if (endPending) {
            // Never marked nor shown: a later start that waits takes over.
            if (frmSplash* s = ExistingInstance<frmSplash>())
                s->Unload();
            fMain->Unload(UnloadMode::AppWindows);
            return;
        }
        MarkMainWindow(fMain);
        fMain->show();
        if (frmSplash* s = ExistingInstance<frmSplash>())
            s->Unload();
    };
    if (fMain && !fMain->IsUnloading())
        afterFirstRequest(fMain->ActiveDocument(), finishStart);
    QCoreApplication::processEvents();
    if (!fMain || fMain->IsUnloading())
        return 0;
    return app.exec();
}

} // namespace MainCode
