// Saved documents through the real settings store, the start-up load question
// and the custom auto-refresh dialog.
#include "support/testmain.h"

#include "support/dialogending.h"
#include "support/framefixture.h"

#include "support/httpserver.h"

#include "core/frmautrefresh.h"
#include "core/frmdocument.h"
#include "platform/widgets/mdiarea.h"
#include "platform/browser/webbrowser.h"
#include "core/frmload.h"
#include "core/frmmain.h"
#include "core/frmnavigator.h"
#include "core/globals.h"
#include "core/optionrecords.h"
#include "core/saveddocuments.h"
#include "core/settingskeys.h"
#include "platform/storage/settingsstore.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QWebEngineView>

using SavedDocuments::AddressList;

namespace {
// Given as the default when reading, so that a missing key can be told from a key stored with
// empty text.
const QString kAbsent = QStringLiteral("<absent>");

// The stored text of a numbered address key, kAbsent when the key does not exist.
QString storedAddress(int i)
{
    return GetSetting(SettingsKeys::Document.section, SettingsKeys::Document.nameAt(i), kAbsent);
}
QString storedCount()
{
    return GetSetting(SettingsKeys::DocumentCount.section, SettingsKeys::DocumentCount.name, kAbsent);
}

// Removes the saved list from the file behind the store, so each test starts with none.
void forgetSavedList()
{
    // Works on the ini file directly, beside the store, to remove the keys themselves. Saving an
    // empty list would not do: it writes a count of 0 and leaves the numbered keys.
    QSettings file(SettingsStore::FilePath(), QSettings::IniFormat);
    const QString section = QString::fromLatin1(SettingsKeys::Document.section);
    file.remove(section + '/' + SettingsKeys::DocumentCount.name);
    for (int i = 0; i <= 20; ++i)
        file.remove(section + '/' + SettingsKeys::Document.nameAt(i));
    // The order matters: the removals go to the file first, then the store is synced with it.
    // Synced earlier, the store could still answer with the old list.
    file.sync();
    SettingsStore::Sync();
}

// An entry of std::nullopt stands for a document whose address cannot be read. It keeps its place
// in the list and counts as a document.
AddressList addresses(std::initializer_list<std::optional<QString>> list) { return AddressList(list); }

// Loads the saved list with a callback that only collects the addresses, so no frame is needed. A
// returned count that differs from the number of calls adds an entry: a count of 3 after two calls
// gives a third item, "<count 3>". Comparing the list thus checks both.
QStringList loadAll()
{
    QStringList opened;
    const int n = SavedDocuments::LoadAllDocuments([&](const QString& a) { opened.append(a); });
    if (n != opened.size())
        opened.append(QStringLiteral("<count %1>").arg(n));
    return opened;
}

// A form that is not a frmDocument. In a navigator row it gives an entry without an address.
class StandInDocument : public QWidget, public Form
{
public:
    StandInDocument() : QWidget(nullptr), Form(this) {}
};

void flushDeletes() { TestSupport::FlushDeletes(); }

// A dialog lives only while it is shown: gone once the event loop has run.
template <typename T>
bool goneAfterClose(const QPointer<T>& dialog)
{
    flushDeletes();
    return !dialog;
}

// A failed check here returns from this helper only; the calling test runs on, though it is
// already marked as failed.
void verifyOkCancel(const QPushButton* ok, const QPushButton* cancel)
{
    QCOMPARE(ok->text(), QString("&OK"));
    QCOMPARE(cancel->text(), QString("&Cancel"));
    QVERIFY(ok->isDefault());
    QVERIFY(!cancel->isDefault());
}

using Ending = TestSupport::DialogEnding;
using TestSupport::EndDialog;
} // namespace

// The tests share the settings file and the globals OptSites, OptGeneral and NoModalDialog. init()
// puts these back before every test function and every data row, so no test may count on what
// another one saved. The page server alone lives through the whole run, and its request counts go
// on rising.
class TestSavedDocuments : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void emptySaveWritesZeroAndNoAddress();
    void roundTrip();
    void shorterSaveLeavesHigherKeys();
    void missingAddressOpensCurrentFirstHome();
    void unreadableAddressKeepsEarlierValue();
    void countThatDoesNotConvert_data();
    void countThatDoesNotConvert();
    void pagesFinishingTogetherShareOneSave();
    void navigatorOrderAndClosingFrame();
    void loadOpensInTheFrame();

    void loadDialogTexts();
    void loadDialogOutcomes_data();
    void loadDialogOutcomes();

    void autoRefreshTexts();
    void autoRefreshOpeningText_data();
    void autoRefreshOpeningText();
    void autoRefreshTextAndScrollInStep();
    void autoRefreshBadInput_data();
    void autoRefreshBadInput();
    void autoRefreshOutcome_data();
    void autoRefreshOutcome();
    void autoRefreshWithoutDocumentAtOk();

private:
    void loadOneAndTwo(frmDocument& one, frmDocument& two);
    TestSupport::HttpServer m_server;
};

// The two documents showing "/one" and "/two".
void TestSavedDocuments::loadOneAndTwo(frmDocument& one, frmDocument& two)
{
    // Both spies are set up before either navigation starts, so a quick load cannot finish unseen.
    // A timeout returns from this helper only, which is why its callers look at
    // currentTestFailed() before they go on.
    QSignalSpy loadedOne(one.WebBrowser1, &WebBrowser::DocumentComplete);
    QSignalSpy loadedTwo(two.WebBrowser1, &WebBrowser::DocumentComplete);
    one.NavigateDoc(m_server.url("/one").toString());
    two.NavigateDoc(m_server.url("/two").toString());
    QTRY_COMPARE_WITH_TIMEOUT(loadedOne.count(), 1, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(loadedTwo.count(), 1, 30000);
}

void TestSavedDocuments::initTestCase()
{
    QVERIFY(m_server.start());
    m_server.addPage("/one", TestSupport::HtmlPage("One", "1"));
    m_server.addPage("/two", TestSupport::HtmlPage("Two", "2"));
}

void TestSavedDocuments::init()
{
    forgetSavedList();
    QCOMPARE(storedCount(), kAbsent);
    QCOMPARE(storedAddress(1), kAbsent);
    // Known starting values for the globals that the tests read or change. LoadAction starts at 2
    // because the load dialog stores 1 or 3, so either answer shows as a change.
    OptSites.SitesHome1 = "http://home.example/";
    OptGeneral.LoadAction = 2;
    NoModalDialog = true;
}

// Runs after failed tests too, so a frame made by a test that stopped halfway does not reach the
// next one.
void TestSavedDocuments::cleanup() { TestSupport::DestroyFrame(); }

void TestSavedDocuments::emptySaveWritesZeroAndNoAddress()
{
    // An empty list is still a save: the count is written as 0 instead of staying absent.
    SavedDocuments::SaveAllDocuments(AddressList());
    QCOMPARE(storedCount(), QString("0"));
    QCOMPARE(storedAddress(1), kAbsent);
    QCOMPARE(loadAll(), QStringList());
}

void TestSavedDocuments::roundTrip()
{
    // These addresses hold characters that an ini file could change: a bare comma, for one, would
    // split the value into a list. They must come back exactly as given.
    const QStringList pages{"http://a.example/", "http://b.example/x?q=1,2", "file:///tmp/c d.html"};
    SavedDocuments::SaveAllDocuments(addresses({pages[0], pages[1], pages[2]}));
    QCOMPARE(storedCount(), QString("3"));
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(storedAddress(i), pages[i - 1]);
    // Written through to the file, not only held in memory.
    QCOMPARE(TestSupport::StoredInFile(SettingsKeys::DocumentCount.section, SettingsKeys::DocumentCount.name),
             QString("3"));
    QCOMPARE(TestSupport::StoredInFile(SettingsKeys::Document.section, SettingsKeys::Document.nameAt(2)), pages[1]);
    QCOMPARE(loadAll(), pages);
}

void TestSavedDocuments::shorterSaveLeavesHigherKeys()
{
    SavedDocuments::SaveAllDocuments(addresses({"http://1/", "http://2/", "http://3/", "http://4/", "http://5/"}));
    // The second save writes the count and keys 1 and 2, and leaves keys 3 to 5 from the first.
    // The count of 2 is what keeps those leftovers from being opened.
    SavedDocuments::SaveAllDocuments(addresses({"http://first/", "http://second/"}));
    QCOMPARE(storedCount(), QString("2"));
    QCOMPARE(storedAddress(3), QString("http://3/"));
    QCOMPARE(storedAddress(4), QString("http://4/"));
    QCOMPARE(storedAddress(5), QString("http://5/"));
    QCOMPARE(loadAll(), (QStringList{"http://first/", "http://second/"}));
}

void TestSavedDocuments::missingAddressOpensCurrentFirstHome()
{
    // The gap is counted, so the count is 3, but no key is written for it. Loading finds key 2
    // missing and opens the first home page in its place, which keeps the other two in position.
    SavedDocuments::SaveAllDocuments(addresses({"http://a/", std::nullopt, "http://c/"}));
    QCOMPARE(storedCount(), QString("3"));
    QCOMPARE(storedAddress(2), kAbsent);
    // The first home page as it is when loading, not when saving.
    OptSites.SitesHome1 = "http://changed-home.example/";
    QCOMPARE(loadAll(), (QStringList{"http://a/", "http://changed-home.example/", "http://c/"}));
}

void TestSavedDocuments::unreadableAddressKeepsEarlierValue()
{
    SavedDocuments::SaveAllDocuments(addresses({"http://old1/", "http://old2/"}));
    // The unreadable first entry writes nothing, so key 1 still has the address of the save
    // before. Loading then gives a mix: old1 from the first save and new2 from the second.
    SavedDocuments::SaveAllDocuments(addresses({std::nullopt, "http://new2/"}));
    QCOMPARE(storedAddress(1), QString("http://old1/"));
    QCOMPARE(loadAll(), (QStringList{"http://old1/", "http://new2/"}));
}

void TestSavedDocuments::countThatDoesNotConvert_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("opened");
    QTest::newRow("text") << "many" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("negative") << "-2" << 0;
    // 40000 is above 32767, the largest signed 16-bit number. It counts as no number at all and is
    // not cut down to the three saved addresses.
    QTest::newRow("beyond 16 bits") << "40000" << 0;
    // A fraction does convert, and 2.5 gives 2, so a half is not rounded up here.
    QTest::newRow("fraction rounds") << "2.5" << 2;
    QTest::newRow("padded") << " 3 " << 3;
}

void TestSavedDocuments::countThatDoesNotConvert()
{
    QFETCH(QString, count);
    QFETCH(int, opened);
    SavedDocuments::SaveAllDocuments(addresses({"http://1/", "http://2/", "http://3/"}));
    // Only the count is replaced; the three addresses stay stored. The number opened therefore
    // depends on how the count text is read, not on missing addresses.
    SettingsKeys::DocumentCount.write(count);
    QCOMPARE(loadAll().size(), opened);
}

void TestSavedDocuments::pagesFinishingTogetherShareOneSave()
{
    frmDocument one, two;
    loadOneAndTwo(one, two);
    if (QTest::currentTestFailed())
        return;
    frmNavigator* nav = frmNavigator::Default();
    QVERIFY(nav);
    // Reads the file and not the store, so a value held only in memory does not pass as saved.
    const auto onDisk = [] {
        using TestSupport::StoredInFile;
        QStringList list{StoredInFile(SettingsKeys::DocumentCount.section, SettingsKeys::DocumentCount.name, kAbsent)};
        for (int i = 1; i <= 2; ++i)
            list << StoredInFile(SettingsKeys::Document.section, SettingsKeys::Document.nameAt(i), kAbsent);
        return list;
    };

    // Two requests close together: one save, after both, of the list as it is then.
    nav->AddRow(1, &one, "One");
    SavedDocuments::SaveSoon();
    QVERIFY(SavedDocuments::SavePending());
    nav->AddRow(2, &two, "Two");
    SavedDocuments::SaveSoon();
    // Two requests have been made and nothing is stored yet: SaveSoon only marks a save as
    // waiting. The list is read when the save runs, so it includes the row added after the first
    // request.
    QCOMPARE(storedCount(), kAbsent);
    QTRY_VERIFY_WITH_TIMEOUT(!SavedDocuments::SavePending(), 5000);
    const QStringList both{"2", m_server.url("/one").toString(), m_server.url("/two").toString()};
    QCOMPARE(onDisk(), both);

    // A save at once (as at exit) takes a waiting request with it: nothing
    // older is written after it.
    SavedDocuments::SaveSoon();
    // Taking out row 1 moves the second document up to row 1, so the list to save is now /two
    // alone.
    QVERIFY(nav->RemoveRow(1));
    QVERIFY(SavedDocuments::SaveAllDocuments());
    QVERIFY(!SavedDocuments::SavePending());
    // The count is 1 and key 1 is now /two. Key 2 is /two as well, left from the earlier save of
    // both, since a shorter save does not remove higher keys.
    const QStringList last{"1", m_server.url("/two").toString(), m_server.url("/two").toString()};
    QCOMPARE(onDisk(), last);
    // The documents are locals of this test, so the last row that names one is taken out before
    // they go.
    QVERIFY(nav->RemoveRow(1));
}

void TestSavedDocuments::navigatorOrderAndClosingFrame()
{
    frmDocument one, two;
    loadOneAndTwo(one, two);
    if (QTest::currentTestFailed())
        return;
    StandInDocument notADocument;

    frmNavigator* nav = frmNavigator::Default();
    QVERIFY(nav);
    // The rows run against the order in which the documents were made, so the list can only match
    // if it follows the navigator.
    nav->AddRow(1, &two, "Two");
    nav->AddRow(2, &notADocument, "?");
    nav->AddRow(3, &one, "One");
    const auto list = SavedDocuments::NavigatorAddresses();
    QVERIFY(list);
    QCOMPARE(list->size(), 3);
    QCOMPARE(list->at(0), std::optional<QString>(m_server.url("/two").toString()));
    QVERIFY(!list->at(1));
    QCOMPARE(list->at(2), std::optional<QString>(m_server.url("/one").toString()));

    // Puts a value in the place of the row without an address. The save that follows must write
    // keys 1 and 3 around it, and the load then returns it as the second address.
    SettingsKeys::Document.writeAt(2, "http://kept/");
    QVERIFY(SavedDocuments::SaveAllDocuments());
    QCOMPARE(loadAll(), (QStringList{m_server.url("/two").toString(), "http://kept/", m_server.url("/one").toString()}));

    // Once the navigator is gone at exit a save must not wipe the list.
    Forms::SetClosing(true);
    nav->SetTag("1");
    QVERIFY(nav->Unload(UnloadMode::FormMDIForm));
    QVERIFY(!SavedDocuments::NavigatorAddresses());
    // No navigator is not the same as an empty one. An empty list would be saved as a count of 0;
    // here the save is refused, returns false and leaves the count at 3.
    QVERIFY(!SavedDocuments::SaveAllDocuments());
    QCOMPARE(storedCount(), QString("3"));
}

void TestSavedDocuments::loadOpensInTheFrame()
{
    // Without a frame nothing opens.
    SavedDocuments::SaveAllDocuments(addresses({m_server.url("/one").toString(), m_server.url("/two").toString()}));
    QCOMPARE(SavedDocuments::LoadAllDocuments(), 0);

    fMain = new frmMain();
    // Earlier tests may have asked the same server for /two, so only the rise from this count is
    // checked.
    const int before = m_server.requestCount("/two");
    QCOMPARE(SavedDocuments::LoadAllDocuments(), 2);
    // Creation order makes the first window the one opened for the first saved address.
    const QList<QMdiSubWindow*> subs = fMain->MdiArea1->subWindowList(QMdiArea::CreationOrder);
    QCOMPARE(subs.size(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount("/two"), before + 1, 30000);
    auto* first = qobject_cast<frmDocument*>(subs.at(0)->widget());
    QVERIFY(first);
    QTRY_COMPARE_WITH_TIMEOUT(first->LocationURL(), m_server.url("/one").toString(), 30000);

    // The load question's OK opens them the same way by default.
    auto* dialog = new frmLoad;
    dialog->Show();
    QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    // LoadAllDocuments was left as the dialog came with it, so OK opens the same two addresses
    // again: 2 windows and 2 more make 4. The check does not wait, so they must exist when the
    // click returns.
    QCOMPARE(fMain->MdiArea1->subWindowList().size(), 4);
}

void TestSavedDocuments::loadDialogTexts()
{
    QPointer<frmLoad> dialog = new frmLoad;
    dialog->LoadAllDocuments = [] {};
    dialog->Show();
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->isModal());
    QCOMPARE(dialog->Caption(), QString("Load Saved Documents"));
    QCOMPARE(dialog->Label1->text(),
             QString("In a previous session, some documents were saved. Would you like to:"));
    QCOMPARE(dialog->Option1[0]->text(), QString("Load all the saved documents now"));
    QCOMPARE(dialog->Option1[1]->text(), QString("Don't load anything, just start normally."));
    QCOMPARE(dialog->chkDontAskAgain->text(), QString("Don't ask me this question again."));
    verifyOkCancel(dialog->btnOk, dialog->btnCancel);
    QVERIFY(dialog->Option1[0]->isChecked());
    QVERIFY(!dialog->chkDontAskAgain->isChecked());
    dialog->btnCancel_Click();
    QVERIFY(goneAfterClose(dialog));
}

void TestSavedDocuments::loadDialogOutcomes_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("dontAsk");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<int>("loadAction");
    // With the box ticked, OK stores the choice in LoadAction: 1 for loading, 3 for starting
    // normally. Without the tick, the value stays at the 2 set by init().
    QTest::newRow("load, never ask") << 0 << true << Ending::OkButton << true << 1;
    QTest::newRow("start normally, never ask") << 1 << true << Ending::OkButton << false << 3;
    QTest::newRow("load, ask again") << 0 << false << Ending::OkButton << true << 2;
    QTest::newRow("start normally, ask again") << 1 << false << Ending::OkButton << false << 2;
    QTest::newRow("Enter is OK") << 0 << true << Ending::EnterKey << true << 1;
    // The three ways to cancel have the box ticked as well, so a result of 2 shows that the tick
    // was dropped along with the dialog.
    QTest::newRow("Cancel") << 0 << true << Ending::CancelButton << false << 2;
    QTest::newRow("Esc") << 1 << true << Ending::EscapeKey << false << 2;
    QTest::newRow("close box") << 0 << true << Ending::CloseBox << false << 2;
}

void TestSavedDocuments::loadDialogOutcomes()
{
    QFETCH(int, option);
    QFETCH(bool, dontAsk);
    QFETCH(Ending, ending);
    QFETCH(bool, loads);
    QFETCH(int, loadAction);

    QPointer<frmLoad> dialog = new frmLoad;
    int loadCalls = 0;
    bool closedBeforeLoading = false;
    dialog->LoadAllDocuments = [&] {
        ++loadCalls;
        // Noted inside the callback, because afterwards the dialog is closed in either case.
        // Loading has to start with the dialog hidden and NoModalDialog already true again.
        closedBeforeLoading = !dialog->isVisible() && NoModalDialog;
    };
    dialog->Show();
    QVERIFY(!NoModalDialog);
    QTest::mouseClick(dialog->Option1[option], Qt::LeftButton);
    QVERIFY(dialog->Option1[option]->isChecked());
    // There are two options, 0 and 1, so 1 - option is the other one.
    QVERIFY(!dialog->Option1[1 - option]->isChecked());
    if (dontAsk)
        QTest::mouseClick(dialog->chkDontAskAgain, Qt::LeftButton);
    QCOMPARE(dialog->chkDontAskAgain->isChecked(), dontAsk);

    EndDialog(dialog, dialog->btnOk, dialog->btnCancel, ending);
    QCOMPARE(loadCalls, loads ? 1 : 0);
    if (loads)
        QVERIFY(closedBeforeLoading);
    QCOMPARE(OptGeneral.LoadAction, loadAction);
    QVERIFY(NoModalDialog);
    // The dialog is hidden but must still exist here; goneAfterClose then runs the waiting deletes
    // and expects the pointer to be cleared.
    QVERIFY(!dialog->isVisible());
    QVERIFY(goneAfterClose(dialog));
}

void TestSavedDocuments::autoRefreshTexts()
{
    QPointer<frmAutRefresh> dialog = new frmAutRefresh;
    dialog->ActiveDocument = [] { return nullptr; };
    dialog->Show();
    QVERIFY(dialog->isModal());
    QCOMPARE(dialog->Caption(), QString("Auto-Refersh interval"));
    QCOMPARE(dialog->Frame1->title(), QString("Choose Auto-refresh interval"));
    QCOMPARE(dialog->Label1->text(), QString("Interval:"));
    QCOMPARE(dialog->Label2->text(), QString("Seconds"));
    verifyOkCancel(dialog->cmdOK, dialog->cmdCancel);
    QCOMPARE(dialog->VScroll1->minimum(), 0);
    // The scroll bar sets the bounds of the interval: 32767 is accepted in the text field, and
    // 32768 is refused.
    QCOMPARE(dialog->VScroll1->maximum(), 32767);
    QCOMPARE(dialog->VScroll1->orientation(), Qt::Vertical);
    dialog->cmdCancel_Click();
    QVERIFY(goneAfterClose(dialog));
}

void TestSavedDocuments::autoRefreshOpeningText_data()
{
    QTest::addColumn<bool>("withDocument");
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("text");
    // Without a document, or with a period of 0, which means that auto-refresh is off, the dialog
    // offers 100. Any other period is shown as it is.
    QTest::newRow("no document") << false << 0 << "100";
    QTest::newRow("auto-refresh off") << true << 0 << "100";
    QTest::newRow("running") << true << 45 << "45";
    QTest::newRow("largest") << true << 32767 << "32767";
}

void TestSavedDocuments::autoRefreshOpeningText()
{
    QFETCH(bool, withDocument);
    QFETCH(int, period);
    QFETCH(QString, text);
    frmDocument doc;
    doc.SetAutoRefresh(period);
    auto* dialog = new frmAutRefresh;
    dialog->ActiveDocument = [&]() -> frmDocument* { return withDocument ? &doc : nullptr; };
    dialog->Show();
    QCOMPARE(dialog->txtInterval->text(), text);
    QCOMPARE(dialog->VScroll1->value(), text.toInt());
    // The whole number is selected, ready to be typed over.
    QCOMPARE(dialog->txtInterval->selectedText(), text);
    dialog->cmdCancel_Click();
    // Opening the dialog and cancelling it leaves the period alone, also when the 100 on offer was
    // not the document's own value.
    QCOMPARE(doc.AutoRefreshSeconds(), period);
    flushDeletes();
}

void TestSavedDocuments::autoRefreshTextAndScrollInStep()
{
    auto* dialog = new frmAutRefresh;
    dialog->ActiveDocument = [] { return nullptr; };
    int beeps = 0;
    dialog->Beep = [&] { ++beeps; };
    dialog->Show();
    QLineEdit* text = dialog->txtInterval;
    QScrollBar* scroll = dialog->VScroll1;

    // Typed over the selected number.
    QTest::keyClicks(text, "250");
    // The first key replaces the selected 100, and the text then passes through 2 and 25. Each
    // step is a valid number, so the beep count stays at 0.
    QCOMPARE(text->text(), QString("250"));
    QCOMPARE(scroll->value(), 250);

    scroll->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(scroll->value(), 251);
    QCOMPARE(text->text(), QString("251"));
    scroll->setValue(7);
    QCOMPARE(text->text(), QString("7"));
    scroll->setValue(32767);
    QCOMPARE(text->text(), QString("32767"));
    text->setText("0");
    QCOMPARE(scroll->value(), 0);
    // Text that reads as a number in range is taken as that number.
    text->setText("012");
    // The text sets the scroll bar to 12, and the field is then rewritten from that number, which
    // drops the leading zero.
    QCOMPARE(scroll->value(), 12);
    QCOMPARE(text->text(), QString("12"));
    QCOMPARE(beeps, 0);
    dialog->cmdCancel_Click();
    flushDeletes();
}

void TestSavedDocuments::autoRefreshBadInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("typed");
    QTest::newRow("letter typed") << "x" << true;
    // The keys arrive one at a time, so the field changes once for the space and once more for the
    // letter.
    QTest::newRow("space typed") << " x" << true;
    QTest::newRow("letters") << "abc" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("negative") << "-1" << false;
    QTest::newRow("above the scroll bar") << "32768" << false;
    QTest::newRow("beyond 16 bits") << "70000" << false;
}

void TestSavedDocuments::autoRefreshBadInput()
{
    QFETCH(QString, input);
    QFETCH(bool, typed);
    auto* dialog = new frmAutRefresh;
    dialog->ActiveDocument = [] { return nullptr; };
    int beeps = 0;
    dialog->Beep = [&] { ++beeps; };
    dialog->Show();
    QLineEdit* text = dialog->txtInterval;
    // 37 is not the opening value of 100, so getting 37 back shows that the last good number is
    // restored and not the first one.
    text->setText("37");
    QCOMPARE(dialog->VScroll1->value(), 37);

    if (typed) {
        text->setFocus();
        // Puts the cursor at the end with nothing selected, so the key is added to the number, as
        // in 37x, and does not replace it.
        text->end(false);
        QTest::keyClicks(text, input);
    } else {
        text->setText(input);
    }
    // At least one beep, not exactly one, since typed input can change the field more than once.
    QVERIFY(beeps >= 1);
    QCOMPARE(text->text(), QString("37"));
    QCOMPARE(dialog->VScroll1->value(), 37);
    dialog->cmdCancel_Click();
    flushDeletes();
}

void TestSavedDocuments::autoRefreshOutcome_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<int>("period");
    QTest::newRow("every minute") << "60" << Ending::OkButton << 60;
    QTest::newRow("Enter is OK") << "90" << Ending::EnterKey << 90;
    // 0 is a valid entry and not bad input: it is stored as the period, and a period of 0 is off.
    QTest::newRow("0 stops it") << "0" << Ending::OkButton << 0;
    QTest::newRow("largest") << "32767" << Ending::OkButton << 32767;
    // Each row starts from a period of 45, so 45 in the cancelling rows means that the typed 60
    // was not applied.
    QTest::newRow("Cancel keeps it") << "60" << Ending::CancelButton << 45;
    QTest::newRow("Esc keeps it") << "60" << Ending::EscapeKey << 45;
    QTest::newRow("close box keeps it") << "60" << Ending::CloseBox << 45;
}

void TestSavedDocuments::autoRefreshOutcome()
{
    QFETCH(QString, typed);
    QFETCH(Ending, ending);
    QFETCH(int, period);
    frmDocument doc;
    doc.SetAutoRefresh(45);
    QPointer<frmAutRefresh> dialog = new frmAutRefresh;
    dialog->ActiveDocument = [&] { return &doc; };
    dialog->Show();
    QVERIFY(!NoModalDialog);
    QCOMPARE(dialog->txtInterval->text(), QString("45"));
    // The opening 45 is selected, so the keys replace it. Without the selection, typing 60 would
    // give 4560.
    QTest::keyClicks(dialog->txtInterval, typed);
    QCOMPARE(dialog->txtInterval->text(), typed);
    EndDialog(dialog, dialog->cmdOK, dialog->cmdCancel, ending);
    QCOMPARE(doc.AutoRefreshSeconds(), period);
    QVERIFY(NoModalDialog);
    QVERIFY(!dialog->isVisible());
    QVERIFY(goneAfterClose(dialog));
}

void TestSavedDocuments::autoRefreshWithoutDocumentAtOk()
{
    // The tab may close while the dialog is open: OK then only closes it.
    auto* doc = new frmDocument;
    doc->SetAutoRefresh(30);
    // The callback reads this pointer each time it is called, and deleting the document clears it.
    // The dialog thus gets the document when it opens and null when OK is pressed.
    QPointer<frmDocument> active = doc;
    QPointer<frmAutRefresh> dialog = new frmAutRefresh;
    dialog->ActiveDocument = [&]() -> frmDocument* { return active.data(); };
    dialog->Show();
    // Shows that the dialog did find the document at opening, so the null at OK is a real change.
    QCOMPARE(dialog->txtInterval->text(), QString("30"));
    delete doc;
    QTest::keyClicks(dialog->txtInterval, "60");
    QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    QVERIFY(NoModalDialog);
    QVERIFY(goneAfterClose(dialog));
}

TESVARAN_TEST_MAIN(TestSavedDocuments)
#include "tst_saveddocuments.moc"
