// The notification-area icon against a fake area: what each activation does with
// and without a tray password, the tray password dialog, and a desktop without a
// notification area.
#include "support/testmain.h"

#include "core/frmmain.h"
#include "core/globals.h"
#include "core/maincode.h"
#include "core/optionrecords.h"
#include "options/frmpassword.h"
#include "options/frmtray.h"
#include "platform/forms/resstrings.h"
#include "platform/storage/passwordhash.h"
#include "platform/storage/settingsstore.h"
#include "platform/system/handover.h"
#include "platform/system/instancefolder.h"
#include "platform/system/trayhost.h"
#include "platform/browser/webbrowser.h"
#include "support/responder.h"
#include "support/framefixture.h"
#include "support/launcher.h"
#include "tests/support/scriptedbackend.h"

#include <QLineEdit>
#include <QPushButton>

#include <unistd.h>

namespace {

class FakeHost : public TrayHost::Host
{
public:
    bool available = true;
    bool statusNotifier = false;
    bool shown = false;
    int adds = 0;
    int removes = 0;
    QString tip;
    QIcon icon;
    std::function<void(QSystemTrayIcon::ActivationReason)> activated;

    bool Available() const override { return available; }
    bool StatusNotifierHost() const override { return statusNotifier; }
    void Add(const QIcon& picture, const QString& text,
             std::function<void(QSystemTrayIcon::ActivationReason)> handler) override
    {
        ++adds;
        shown = true;
        icon = picture;
        tip = text;
        activated = std::move(handler);
    }
    void Remove() override
    {
        ++removes;
        shown = false;
    }
    bool Shown() const override { return shown; }

    void activate(QSystemTrayIcon::ActivationReason reason)
    {
        QVERIFY(activated);
        activated(reason);
    }
};

// Whether a later start would find this frame and hand its command line over.
bool frameMarked()
{
    // A later start looks for the socket named by the marked frame's process.
    const int fd = HandOver::TryConnect(TestSupport::instanceSocket(::getpid()).toStdString());
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

frmPassword* passwordDialog() { return ExistingInstance<frmPassword>(); }

} // namespace

class TestTray : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void iconShownAtLoadAndRemovedAtExit();
    void activations_data();
    void activations();
    void restoreMakesAMaximisedFrameNormal();
    void wrongThenRightPassword();
    void cancelThenAskAgainWithEmptyBox();
    void secondActivationWhileDialogOpen();
    void noNotificationAreaNeverHides();

private:
    // A marked frame holding the lock, tray operation on, with or without a password.
    void startFrame(bool withPassword);
    void minimiseToTray();
    FakeHost* m_host = nullptr;
    TestSupport::DialogResponder* m_responder = nullptr;
};

void TestTray::initTestCase()
{
    WebBrowser::SetBackendFactory([] { return new ScriptedBackend; });
    IsWinNT = true;
}

void TestTray::init()
{
    TestSupport::resetHome();
    OptGeneral = {};
    TestSupport::SeedQuietStart({{"General", "SaveDocumentOnExit", "False"}, {"General", "MinimizeToTray", "True"}});
    m_host = new FakeHost;
    TrayHost::SetHost(m_host);
    m_responder = new TestSupport::DialogResponder;
}

void TestTray::cleanup()
{
    QVERIFY(TestSupport::UnloadFrame());
    QTRY_VERIFY(!passwordDialog());
    QTRY_VERIFY(!ExistingInstance<frmTray>());
    MainCode::ReleaseInstanceMutex();
    TrayHost::SetHost(nullptr);
    delete m_host;
    m_host = nullptr;
    delete m_responder;
    Forms::SetClosing(false);
    NoModalDialog = true;
}

void TestTray::startFrame(bool withPassword)
{
    // One iteration keeps the checks quick; the rule is the same.
    if (withPassword)
        SaveSetting("General", "TrayPassword", *PasswordHash::make("secret", 1));
    SettingsStore::Sync();
    QVERIFY(MainCode::IsFirstInstance(QString::fromLatin1(MainCode::kMutexName)));
    fMain = new frmMain();
    fMain->Load();
    fMain->show();
    MainCode::MarkMainWindow(fMain);
    QVERIFY(frameMarked());
}

void TestTray::minimiseToTray()
{
    fMain->showMinimized();
    QTRY_VERIFY(!fMain->isVisible());
}

void TestTray::iconShownAtLoadAndRemovedAtExit()
{
    startFrame(false);
    QCOMPARE(m_host->adds, 1);
    QVERIFY(m_host->shown);
    QCOMPARE(m_host->tip, *LoadResString(102));
    QVERIFY(!m_host->icon.pixmap(22, 22).isNull());
    fMain->HistoryCleanerHook = [](int) { return true; };
    fMain->Unload();
    QTRY_VERIFY(!fMain);
    QCOMPARE(m_host->removes, 1);
    QVERIFY(!m_host->shown);
}

void TestTray::activations_data()
{
    QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
    QTest::addColumn<bool>("statusNotifier");
    QTest::addColumn<bool>("password");
    QTest::addColumn<bool>("minimizeToTray");
    // 0 nothing, 1 the frame comes back, 2 the password is asked.
    QTest::addColumn<int>("outcome");
    using R = QSystemTrayIcon;
    QTest::newRow("double click") << R::DoubleClick << false << false << true << 1;
    QTest::newRow("double click, notifier host") << R::DoubleClick << true << false << true << 1;
    QTest::newRow("double click, password") << R::DoubleClick << false << true << true << 2;
    QTest::newRow("double click, password, tray off") << R::DoubleClick << false << true << false << 1;
    QTest::newRow("trigger") << R::Trigger << false << false << true << 0;
    QTest::newRow("trigger, password") << R::Trigger << false << true << true << 0;
    QTest::newRow("trigger, notifier host") << R::Trigger << true << false << true << 1;
    QTest::newRow("trigger, notifier host, password") << R::Trigger << true << true << true << 2;
    QTest::newRow("context") << R::Context << false << false << true << 0;
    QTest::newRow("context, notifier host") << R::Context << true << true << true << 0;
    QTest::newRow("middle") << R::MiddleClick << false << false << true << 0;
    QTest::newRow("middle, notifier host") << R::MiddleClick << true << false << true << 0;
    QTest::newRow("unknown") << R::Unknown << true << false << true << 0;
}

void TestTray::activations()
{
    QFETCH(QSystemTrayIcon::ActivationReason, reason);
    QFETCH(bool, statusNotifier);
    QFETCH(bool, password);
    QFETCH(bool, minimizeToTray);
    QFETCH(int, outcome);
    m_host->statusNotifier = statusNotifier;
    startFrame(password);
    minimiseToTray();
    // The lock goes only behind a password.
    QCOMPARE(MainCode::InstanceMutex != 0, !password);
    QCOMPARE(frameMarked(), !password);
    OptGeneral.MinimizeToTray = minimizeToTray;

    m_host->activate(reason);
    QCOMPARE(fMain->isVisible(), outcome == 1);
    QCOMPARE(passwordDialog() && passwordDialog()->isVisible(), outcome == 2);
    QCOMPARE(NoModalDialog, outcome != 2);
    if (outcome == 1)
        QCOMPARE(fMain->WindowState(), FormWindowState::Normal);
    if (outcome == 2)
        QTRY_COMPARE(QApplication::focusWidget(), passwordDialog()->txtPassword);
}

void TestTray::restoreMakesAMaximisedFrameNormal()
{
    startFrame(false);
    fMain->showMaximized();
    QTRY_COMPARE(fMain->WindowState(), FormWindowState::Maximized);
    m_host->activate(QSystemTrayIcon::DoubleClick);
    QTRY_COMPARE(fMain->WindowState(), FormWindowState::Normal);
    QVERIFY(fMain->isVisible());
}

void TestTray::wrongThenRightPassword()
{
    startFrame(true);
    minimiseToTray();
    QCOMPARE(MainCode::InstanceMutex, intptr_t(0));
    m_host->activate(QSystemTrayIcon::DoubleClick);
    frmPassword* dialog = passwordDialog();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), *LoadResString(3500));
    QCOMPARE(dialog->cmdOK->text(), *LoadResString(3503));
    QTRY_COMPARE(QApplication::focusWidget(), dialog->txtPassword);

    QTest::keyClicks(dialog->txtPassword, "nope");
    QTest::keyClick(dialog->txtPassword, Qt::Key_Return);
    QCOMPARE(m_responder->messages().size(), 1);
    QCOMPARE(m_responder->messages()[0].prompt, *LoadResString(3505));
    QCOMPARE(m_responder->messages()[0].title, *LoadResString(100));
    QCOMPARE(m_responder->messages()[0].style, int(MsgBoxStyle::Exclamation));
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->txtPassword->selectedText(), QString("nope"));
    QVERIFY(!fMain->isVisible());
    QCOMPARE(MainCode::InstanceMutex, intptr_t(0));
    QVERIFY(!NoModalDialog);

    // Typing over the selection replaces the wrong text.
    QTest::keyClicks(dialog->txtPassword, "secret");
    QCOMPARE(dialog->txtPassword->text(), QString("secret"));
    QTest::keyClick(dialog->txtPassword, Qt::Key_Return);
    QCOMPARE(m_responder->messages().size(), 1);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(passwordDialog(), dialog);
    QVERIFY(NoModalDialog);
    QVERIFY(fMain->isVisible());
    QCOMPARE(fMain->WindowState(), FormWindowState::Normal);
    QVERIFY(MainCode::InstanceMutex != 0);
    QVERIFY(frameMarked());
}

void TestTray::cancelThenAskAgainWithEmptyBox()
{
    startFrame(true);
    minimiseToTray();
    m_host->activate(QSystemTrayIcon::DoubleClick);
    frmPassword* dialog = passwordDialog();
    QVERIFY(dialog);
    QTRY_COMPARE(QApplication::focusWidget(), dialog->txtPassword);
    QTest::keyClicks(dialog->txtPassword, "abc");
    QTest::keyClick(dialog->txtPassword, Qt::Key_Return);
    QCOMPARE(m_responder->messages().size(), 1);
    QTest::keyClick(dialog->txtPassword, Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    QVERIFY(NoModalDialog);
    QVERIFY(!fMain->isVisible());
    QCOMPARE(MainCode::InstanceMutex, intptr_t(0));

    m_host->activate(QSystemTrayIcon::DoubleClick);
    QCOMPARE(passwordDialog(), dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->txtPassword->text().isEmpty());
    QVERIFY(!NoModalDialog);

    // The Cancel button does the same as Esc.
    QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QVERIFY(NoModalDialog);
    QVERIFY(!fMain->isVisible());
}

void TestTray::secondActivationWhileDialogOpen()
{
    startFrame(true);
    minimiseToTray();
    m_host->activate(QSystemTrayIcon::DoubleClick);
    frmPassword* dialog = passwordDialog();
    QVERIFY(dialog);
    QTRY_COMPARE(QApplication::focusWidget(), dialog->txtPassword);
    QTest::keyClicks(dialog->txtPassword, "half");

    m_host->activate(QSystemTrayIcon::DoubleClick);
    QCOMPARE(passwordDialog(), dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->txtPassword->text(), QString("half"));
    QCOMPARE(QApplication::activeModalWidget(), dialog);
    QCOMPARE(fMain->findChildren<frmPassword*>().size(), 1);
    QVERIFY(!fMain->isVisible());
}

void TestTray::noNotificationAreaNeverHides()
{
    m_host->available = false;
    startFrame(true);
    QCOMPARE(m_host->adds, 0);
    fMain->showMinimized();
    QTRY_COMPARE(fMain->WindowState(), FormWindowState::Minimized);
    QVERIFY(fMain->isVisible());
    QVERIFY(MainCode::InstanceMutex != 0);
    QVERIFY(frameMarked());
}

TESVARAN_TEST_MAIN(TestTray)
#include "tst_tray.moc"
