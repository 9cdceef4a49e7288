// The options dialog's changes reaching the real frame with the real engine:
// the side bar hidden at OK, and a new home page opened by the next New command.
#include "support/testmain.h"

#include "support/framefixture.h"
#include "support/httpserver.h"
#include "support/modalanswer.h"
#include "support/responder.h"

#include "core/frmdocument.h"
#include "core/frmmain.h"
#include "core/globals.h"
#include "core/optionrecords.h"
#include "options/frmoptions1.h"
#include "options/optionspages1.h"
#include "options/optionspages2.h"
#include "platform/browser/webbrowser.h"
#include "platform/widgets/popupmenu.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

class TestApplyOptionsEngine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void hidingTheSideBarHidesItAtOk();
    void newHomePageUsedByNextNew();

private:
    // The frame's Options command on startPage; drive ends the dialog.
    bool runOptions(int startPage, const std::function<void(frmOptions1*)>& drive);
    TestSupport::HttpServer m_server;
    TestSupport::DialogResponder* m_responder = nullptr;
};

void TestApplyOptionsEngine::initTestCase()
{
    QVERIFY(m_server.start());
    m_server.addPage("/old-home", TestSupport::HtmlPage("Old home", "old"));
    m_server.addPage("/new-home", TestSupport::HtmlPage("New home", "new"));
}

void TestApplyOptionsEngine::init()
{
    TestSupport::resetHome();
    TestSupport::SeedQuietStart();
    SaveSetting("Sites", "SitesHome1", m_server.url("/old-home").toString());
    SaveSetting("Sidebar", "EnableSidebar", "True");
    m_responder = new TestSupport::DialogResponder;
    fMain = new frmMain();
    fMain->Load();
    fMain->show();
    fMain->HistoryCleanerHook = [](int) { return true; };
    NoModalDialog = true;
}

void TestApplyOptionsEngine::cleanup()
{
    // Without the frame's unload, which would end every later modal loop here.
    TestSupport::FlushDeletes();
    TestSupport::DestroyFrame();
    delete m_responder;
    m_responder = nullptr;
    NoModalDialog = true;
}

bool TestApplyOptionsEngine::runOptions(int startPage, const std::function<void(frmOptions1*)>& drive)
{
    OptionsStartPage = startPage;
    TestSupport::ModalAnswer answer([&](QWidget* modal) {
        auto* dialog = qobject_cast<frmOptions1*>(modal);
        if (dialog)
            drive(dialog);
        if (dialog && !dialog->IsClosed())
            QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
        else if (!dialog)
            modal->close();
    });
    const TestSupport::ModalTimeout guard;
    // As the View menu's Options command runs it.
    PopupMenu* menu = fMain->m_cMenu;
    emit menu->Click(menu->IndexForKey("mnuViewOptions"));
    return answer.answered() == QLatin1String("frmOptions1");
}

void TestApplyOptionsEngine::hidingTheSideBarHidesItAtOk()
{
    QVERIFY(fMain->sidebar->isVisible());
    QVERIFY(runOptions(4, [](frmOptions1* dialog) {
        QCheckBox* box = dialog->frameSideBar->chkEnableSidebar;
        QVERIFY(box->isChecked());
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        QVERIFY(!box->isChecked());
        // Not before OK.
        QVERIFY(fMain->sidebar->isVisible());
        QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    }));
    QVERIFY(!OptSidebar.EnableSidebar);
    QVERIFY(!fMain->sidebar->isVisible());
}

void TestApplyOptionsEngine::newHomePageUsedByNextNew()
{
    const QString newHome = m_server.url("/new-home").toString();
    QVERIFY(runOptions(3, [newHome](frmOptions1* dialog) {
        QLineEdit* box = dialog->frameSites->txtHome1;
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, newHome);
        QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    }));
    QCOMPARE(OptSites.SitesHome1, newHome);
    PopupMenu* menu = fMain->m_cMenu;
    emit menu->Click(menu->IndexForKey("mnuFileNew"));
    QTRY_VERIFY_WITH_TIMEOUT(m_server.wasRequested("/new-home"), 20000);
    QVERIFY(!m_server.wasRequested("/old-home"));
    QVERIFY(fMain->ActiveDocument());
    QTRY_COMPARE_WITH_TIMEOUT(fMain->ActiveDocument()->LocationURL(), newHome, 20000);
}

TESVARAN_TEST_MAIN(TestApplyOptionsEngine)
#include "tst_applyoptionsengine.moc"
