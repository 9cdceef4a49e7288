// The default-browser registration on a freedesktop system, the start-up check,
// the question dialog and the two favorites dialogs, against the XDG folders of
// the temporary home.
#include "core/frmmain.h"
#include "core/globals.h"
#include "core/optionrecords.h"
#include "core/settingskeys.h"
#include "options/associations.h"
#include "options/favoritefolders.h"
#include "options/frmaddfavorite.h"
#include "options/frmassoc.h"
#include "options/frmorganizefavorites.h"
#include "platform/browser/webbrowser.h"
#include "platform/storage/settingsstore.h"
#include "platform/widgets/keyedtree.h"
#include "platform/system/shellfolders.h"
#include "platform/system/xdgdefaults.h"
#include "support/framefixture.h"
#include "support/modalanswer.h"
#include "support/responder.h"
#include "support/scriptedbackend.h"
#include "support/testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeWidget>

using Associations::StartupAction;

Q_DECLARE_METATYPE(Associations::StartupAction)

namespace {

QString configHome() { return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation); }
QString appsFolder() { return XdgDefaults::UserApplicationsFolder(); }

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file below the config and data homes with its bytes.
QMap<QString, QByteArray> snapshot()
{
    QMap<QString, QByteArray> files;
    for (const QString& root : {configHome(), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)}) {
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(path, readFile(path));
        }
    }
    return files;
}

// A desktop entry of another program.
void otherBrowser(const QString& id, const QString& exec)
{
    writeFile(appsFolder() + "/" + id, "[Desktop Entry]\nType=Application\nName=Other\nExec=" + exec.toUtf8() + "\n");
}

QByteArray defaultsFor(const QMap<QString, QString>& defaults)
{
    QByteArray text = "[Default Applications]\n";
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        text += it.key().toUtf8() + "=" + it.value().toUtf8() + "\n";
    return text;
}

// The name editor the tree opened (an earlier one may still wait for deletion).
QLineEdit* openEditor(QTreeWidget* tree)
{
    for (QLineEdit* edit : tree->findChildren<QLineEdit*>())
        if (edit->isVisible())
            return edit;
    return nullptr;
}

const QStringList kTypes{"text/html", "application/x-mswinurl", "x-scheme-handler/http", "x-scheme-handler/https"};

enum class Setup {
    NoDefaultsFile,
    AllOurs,
    OurEntryOtherPath,
    HtmlOursUrlOther,
    DesktopFileNamesOther,
    NotAskingFlagMissing,
    NotAskingFlagFalse
};

} // namespace

Q_DECLARE_METATYPE(Setup)

class TestAssociations : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startupCheck_data();
    void startupCheck();
    void startupCheckReadsAllThreeAndSkipsWhenAutomated();

    void questionDialogTexts();
    void questionAnswers_data();
    void questionAnswers();

    void associateKeepsOtherContent();
    void associateTwiceSameBytes();
    void associateUnwritableFolder();
    void desktopEntryIsValid();

    void execRoundTrip_data();
    void execRoundTrip();
    void execParsesOtherPrograms_data();
    void execParsesOtherPrograms();

    void favoriteNames_data();
    void favoriteNames();
    void addFavoriteDropsPassword();
    void addFavoriteIntoChosenAndNewFolder();
    void addFavoriteCancelWritesNothing();
    void addFavoriteExistingAsksBeforeReplacing();
    void organizeFavorites();
    void frameAsksAtLoadAndAddsFavorites();

private:
    void registerOurs();
    TestSupport::DialogResponder* m_responder = nullptr;
};

void TestAssociations::initTestCase()
{
    WebBrowser::SetBackendFactory([] { return new ScriptedBackend; });
    // The system's own lists and entries stay out of every case.
    const QString home = TestSupport::homePath();
    qputenv("XDG_CONFIG_DIRS", (home + "/etc-xdg").toLocal8Bit());
    qputenv("XDG_DATA_DIRS", (home + "/usr-share").toLocal8Bit());
    qunsetenv("TESVARAN_NO_DEFAULT_BROWSER_CHECK");
}

void TestAssociations::init()
{
    TestSupport::resetHome();
    qunsetenv("XDG_CURRENT_DESKTOP");
    OptGeneral = GeneralOptions{};
    NoModalDialog = true;
    m_responder = new TestSupport::DialogResponder;
}

void TestAssociations::cleanup()
{
    delete m_responder;
    m_responder = nullptr;
    TestSupport::FlushDeletes();
}

// Our entry and every type ours, with the exact command.
void TestAssociations::registerOurs()
{
    QVERIFY(Associations::WriteDesktopEntry());
    QMap<QString, QString> defaults;
    for (const QString& type : kTypes)
        defaults[type] = "tesvaran.desktop;";
    writeFile(configHome() + "/mimeapps.list", defaultsFor(defaults));
}

void TestAssociations::startupCheck_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<bool>("checkIfDefault");
    QTest::addColumn<StartupAction>("action");
    QTest::newRow("no mimeapps.list at all") << Setup::NoDefaultsFile << true << StartupAction::Ask;
    QTest::newRow("every default ours") << Setup::AllOurs << true << StartupAction::Nothing;
    QTest::newRow("our entry, another program path") << Setup::OurEntryOtherPath << true << StartupAction::Ask;
    QTest::newRow("html ours, x-mswinurl another's") << Setup::HtmlOursUrlOther << true << StartupAction::Ask;
    QTest::newRow("desktop-specific list names another")
        << Setup::DesktopFileNamesOther << true << StartupAction::Ask;
    QTest::newRow("not asking, flag missing") << Setup::NotAskingFlagMissing << false
                                              << StartupAction::RegisterSilently;
    QTest::newRow("not asking, flag False") << Setup::NotAskingFlagFalse << false << StartupAction::Nothing;
    QTest::newRow("not asking, all ours") << Setup::AllOurs << false << StartupAction::Nothing;
}

void TestAssociations::startupCheck()
{
    QFETCH(Setup, setup);
    QFETCH(bool, checkIfDefault);
    QFETCH(StartupAction, action);

    switch (setup) {
    case Setup::NoDefaultsFile:
    case Setup::NotAskingFlagMissing: break;
    case Setup::NotAskingFlagFalse: SettingsKeys::FileAssociationSetDefault.save(false); break;
    case Setup::AllOurs: registerOurs(); break;
    case Setup::OurEntryOtherPath:
        registerOurs();
        otherBrowser("tesvaran.desktop", XdgDefaults::ExecLine("/opt/old/tesvaran"));
        break;
    case Setup::HtmlOursUrlOther:
        registerOurs();
        otherBrowser("other.desktop", "other %u");
        writeFile(configHome() + "/mimeapps.list",
                  defaultsFor({{"text/html", "tesvaran.desktop;"}, {"application/x-mswinurl", "other.desktop;"}}));
        break;
    case Setup::DesktopFileNamesOther:
        registerOurs();
        qputenv("XDG_CURRENT_DESKTOP", "Test:GNOME");
        otherBrowser("other.desktop", "other %u");
        writeFile(configHome() + "/gnome-mimeapps.list", defaultsFor({{"text/html", "other.desktop"}}));
        break;
    }
    const QMap<QString, QByteArray> before = snapshot();
    QCOMPARE(Associations::StartupCheck(checkIfDefault), action);
    // The check itself writes nothing and shows no error.
    QCOMPARE(snapshot(), before);
    QVERIFY(m_responder->messages().isEmpty());

    if (action == StartupAction::Nothing)
        return;
    // What the question's Yes or the silent registration does mends every case.
    QVERIFY(Associations::AssociateFiles());
    QVERIFY(m_responder->messages().isEmpty());
    QCOMPARE(Associations::StartupCheck(true), StartupAction::Nothing);
    for (const QString& type : kTypes)
        QCOMPARE(XdgDefaults::DefaultDesktopId(type), QString("tesvaran.desktop"));
}

void TestAssociations::startupCheckReadsAllThreeAndSkipsWhenAutomated()
{
    registerOurs();
    QCOMPARE(Associations::GetAssociatedCommand(".URL", "open"), Associations::ExpectedCommand());
    QCOMPARE(Associations::GetAssociatedCommand(".html", "open"), Associations::ExpectedCommand());
    QCOMPARE(Associations::GetAssociatedCommand(".htm", "open"), Associations::ExpectedCommand());
    QCOMPARE(Associations::GetAssociatedCommand(".htm", "edit"), QString());
    QCOMPARE(Associations::GetAssociatedCommand(".txt", "open"), QString());
    // The command differs only in letter case: that is a difference.
    otherBrowser("tesvaran.desktop", Associations::ExpectedCommand().toUpper());
    QCOMPARE(Associations::StartupCheck(true), StartupAction::Ask);

    QVERIFY(Associations::StartupCheckWanted());
    qputenv("TESVARAN_NO_DEFAULT_BROWSER_CHECK", "1");
    QVERIFY(!Associations::StartupCheckWanted());
    qunsetenv("TESVARAN_NO_DEFAULT_BROWSER_CHECK");
}

void TestAssociations::questionDialogTexts()
{
    QPointer<frmAssoc> dialog = new frmAssoc;
    dialog->AssociateFiles = [] {};
    dialog->Show();
    QVERIFY(dialog->isModal());
    QVERIFY(!NoModalDialog);
    QCOMPARE(dialog->Caption(), QString("Association Checking..."));
    QCOMPARE(dialog->Label1->text(), QString("Tesvaran v2.0 is not currently your default web browser, would you "
                                             "like to make it the default browser for the web?"));
    QCOMPARE(dialog->Check1->text(), QString("Don't ask for this in the future."));
    QCOMPARE(dialog->OKButton->text(), QString("&Yes"));
    QCOMPARE(dialog->CancelButton->text(), QString("&No"));
    QVERIFY(dialog->OKButton->isDefault());
    QVERIFY(!dialog->Check1->isChecked());
    QVERIFY(!dialog->Picture2->pixmap().isNull());
    dialog->CancelButton_Click();
    QVERIFY(NoModalDialog);
}

enum class Answer { YesButton, NoButton, YKey, NKey, ShiftN, EnterKey, EscapeKey, CloseBox };
Q_DECLARE_METATYPE(Answer)

void TestAssociations::questionAnswers_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("dontAsk");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<StartupAction>("nextStart");
    QTest::newRow("Yes, ask again") << Answer::YesButton << false << true << StartupAction::Ask;
    QTest::newRow("Yes, don't ask") << Answer::YesButton << true << true << StartupAction::RegisterSilently;
    QTest::newRow("No, ask again") << Answer::NoButton << false << false << StartupAction::Ask;
    QTest::newRow("No, don't ask") << Answer::NoButton << true << false << StartupAction::Nothing;
    QTest::newRow("Y key, don't ask") << Answer::YKey << true << true << StartupAction::RegisterSilently;
    QTest::newRow("Y key, ask again") << Answer::YKey << false << true << StartupAction::Ask;
    QTest::newRow("N key, don't ask") << Answer::NKey << true << false << StartupAction::Nothing;
    QTest::newRow("Shift+N, ask again") << Answer::ShiftN << false << false << StartupAction::Ask;
    QTest::newRow("Enter is Yes") << Answer::EnterKey << true << true << StartupAction::RegisterSilently;
    QTest::newRow("Esc is No") << Answer::EscapeKey << true << false << StartupAction::Nothing;
    QTest::newRow("close box is No") << Answer::CloseBox << false << false << StartupAction::Ask;
}

void TestAssociations::questionAnswers()
{
    QFETCH(Answer, answer);
    QFETCH(bool, dontAsk);
    QFETCH(bool, yes);
    QFETCH(StartupAction, nextStart);

    OptGeneral.CheckIfDefault = true;
    QCOMPARE(Associations::StartupCheck(OptGeneral.CheckIfDefault), StartupAction::Ask);
    QPointer<frmAssoc> dialog = new frmAssoc;
    int registrations = 0;
    bool openWhileRegistering = false;
    dialog->AssociateFiles = [&] {
        ++registrations;
        openWhileRegistering = dialog->isVisible();
        QVERIFY(Associations::AssociateFiles());
    };
    dialog->Show();
    if (dontAsk)
        QTest::mouseClick(dialog->Check1, Qt::LeftButton);
    QCOMPARE(dialog->Check1->isChecked(), dontAsk);
    dialog->activateWindow();
    dialog->Check1->setFocus();
    switch (answer) {
    case Answer::YesButton: QTest::mouseClick(dialog->OKButton, Qt::LeftButton); break;
    case Answer::NoButton: QTest::mouseClick(dialog->CancelButton, Qt::LeftButton); break;
    case Answer::YKey: QTest::keyClick(dialog->Check1, Qt::Key_Y); break;
    case Answer::NKey: QTest::keyClick(dialog->Check1, Qt::Key_N); break;
    case Answer::ShiftN: QTest::keyClick(dialog->Check1, Qt::Key_N, Qt::ShiftModifier); break;
    case Answer::EnterKey: QTest::keyClick(dialog->Check1, Qt::Key_Return); break;
    case Answer::EscapeKey: QTest::keyClick(dialog->Check1, Qt::Key_Escape); break;
    case Answer::CloseBox: dialog->close(); break;
    }
    QVERIFY(!dialog || !dialog->isVisible());
    QVERIFY(NoModalDialog);
    QCOMPARE(registrations, yes ? 1 : 0);
    if (yes)
        QVERIFY(openWhileRegistering);
    QCOMPARE(OptGeneral.CheckIfDefault, !dontAsk);
    // The answer is on the disk at once; CheckIfDefault waits for the exit.
    QCOMPARE(TestSupport::StoredInFile("Settings", "FileAssociationSetDefault"),
             yes ? QString("True") : QString("False"));

    // The next start: registered by Yes, nothing to do; once the registration
    // is gone again, the answer decides.
    QCOMPARE(Associations::StartupCheck(OptGeneral.CheckIfDefault),
             yes ? StartupAction::Nothing : nextStart);
    QFile::remove(configHome() + "/mimeapps.list");
    QCOMPARE(Associations::StartupCheck(OptGeneral.CheckIfDefault), nextStart);
}

void TestAssociations::associateKeepsOtherContent()
{
    const QByteArray mimeapps = "# my own defaults, keep me\n"
                                "[Added Associations]\n"
                                "text/plain=editor.desktop;\n"
                                "text/html=other.desktop;\n"
                                "\n"
                                "[Removed Associations]\n"
                                "image/png=viewer.desktop;\n"
                                "\n"
                                "[Default Applications]\n"
                                "text/plain=editor.desktop\n"
                                "application/vnd.ms-word.document.macroEnabled.12=office.desktop;\n"
                                "x-scheme-handler/mailto=mail.desktop;\n"
                                "; a comment of another style\n"
                                "text/html=other.desktop;fallback.desktop;\n"
                                "\n"
                                "[Other Group/With Slash]\n"
                                "a/b+c=d\n";
    writeFile(configHome() + "/mimeapps.list", mimeapps);
    const QByteArray kde = "[Default Applications]\ntext/html=other.desktop\nimage/png=viewer.desktop\n";
    writeFile(configHome() + "/kde-mimeapps.list", kde);
    // A desktop's list that names no type of ours stays untouched.
    qputenv("XDG_CURRENT_DESKTOP", "KDE:XFCE");
    const QByteArray xfce = "[Default Applications]\nimage/png=viewer.desktop\n";
    writeFile(configHome() + "/xfce-mimeapps.list", xfce);
    otherBrowser("other.desktop", "other %u");

    QVERIFY(Associations::AssociateFiles());
    const QString text = QString::fromUtf8(readFile(configHome() + "/mimeapps.list"));
    for (const char* kept :
         {"# my own defaults, keep me\n", "text/plain=editor.desktop;\n", "[Removed Associations]\nimage/png=viewer.desktop;\n",
          "text/plain=editor.desktop\n", "application/vnd.ms-word.document.macroEnabled.12=office.desktop;\n",
          "x-scheme-handler/mailto=mail.desktop;\n", "; a comment of another style\n",
          "[Other Group/With Slash]\na/b+c=d\n"})
        QVERIFY2(text.contains(QString::fromUtf8(kept)), kept);
    // Ours first; the other programs stay behind it as fallbacks.
    QVERIFY(text.contains("[Default Applications]\ntext/plain=editor.desktop\n"));
    QVERIFY(text.contains("text/html=tesvaran.desktop;other.desktop;fallback.desktop;\n"));
    QVERIFY(text.contains("[Added Associations]\ntext/plain=editor.desktop;\ntext/html=tesvaran.desktop;other.desktop;\n"));
    for (const QString& type : {QString("application/x-mswinurl"), QString("x-scheme-handler/http"),
                                QString("x-scheme-handler/https")})
        QVERIFY(text.contains(type + "=tesvaran.desktop;\n"));
    QCOMPARE(text.count("[Default Applications]"), 1);
    // ftp stays with whatever handles it.
    QVERIFY(!text.contains("x-scheme-handler/ftp"));
    QCOMPARE(QString::fromUtf8(readFile(configHome() + "/kde-mimeapps.list")),
             QString("[Default Applications]\ntext/html=tesvaran.desktop;other.desktop;\nimage/png=viewer.desktop\n"));
    QCOMPARE(readFile(configHome() + "/xfce-mimeapps.list"), xfce);
    QCOMPARE(Associations::StartupCheck(true), StartupAction::Nothing);

    const QString entry = QString::fromUtf8(readFile(appsFolder() + "/tesvaran.desktop"));
    QVERIFY(entry.startsWith("[Desktop Entry]\n"));
    QVERIFY(entry.contains("\nCategories=Network;WebBrowser;\n"));
    QVERIFY(entry.contains("\nMimeType=text/html;application/x-mswinurl;x-scheme-handler/http;x-scheme-handler/https;\n"));
    QVERIFY(entry.contains("\nExec=" + XdgDefaults::ExecLine(Associations::ProgramPath()) + "\n"));
    XdgDefaults::IniLines lines;
    lines.setText(entry);
    QVERIFY(QImage(lines.value("Desktop Entry", "Icon")).size() == QSize(48, 48));
}

void TestAssociations::associateTwiceSameBytes()
{
    writeFile(configHome() + "/mimeapps.list", "[Default Applications]\r\ntext/html=other.desktop\r\n# note\r\n");
    QVERIFY(Associations::AssociateFiles());
    const QMap<QString, QByteArray> first = snapshot();
    QVERIFY(first.contains(configHome() + "/mimeapps.list"));
    QVERIFY(first.contains(appsFolder() + "/tesvaran.desktop"));
    QVERIFY(Associations::AssociateFiles());
    QCOMPARE(snapshot(), first);
    QVERIFY(m_responder->messages().isEmpty());
}

void TestAssociations::associateUnwritableFolder()
{
    // A folder that cannot be made even by the super-user: its parent is a file.
    const QString blocker = TestSupport::homePath() + "/blocker";
    writeFile(blocker, "a file, not a folder");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_CONFIG_HOME", (blocker + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (blocker + "/data").toLocal8Bit());
    const bool ok = Associations::AssociateFiles();
    const StartupAction next = Associations::StartupCheck(true);
    qputenv("XDG_CONFIG_HOME", config);
    qputenv("XDG_DATA_HOME", data);
    QFile::remove(blocker);

    QVERIFY(!ok);
    QCOMPARE(m_responder->messages().size(), 1);
    QCOMPARE(m_responder->messages().at(0).prompt, QString("Error in File Association Process"));
    QCOMPARE(m_responder->messages().at(0).title, QString("Tesvaran v2.0.0025"));
    QCOMPARE(m_responder->messages().at(0).style & 0x70, int(MsgBoxStyle::Exclamation));
    QCOMPARE(next, StartupAction::Ask);
}

void TestAssociations::desktopEntryIsValid()
{
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed (tools/deps.sh installs it)");
    QVERIFY(Associations::AssociateFiles());
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(validator, {appsFolder() + "/tesvaran.desktop"});
    QVERIFY(process.waitForFinished(30000));
    QVERIFY2(process.exitCode() == 0, process.readAll().constData());
}

void TestAssociations::execRoundTrip_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("plain") << "/usr/bin/tesvaran";
    QTest::newRow("blank") << "/opt/my browser/tesvaran";
    QTest::newRow("dollar") << "/opt/$HOME/tes$varan";
    QTest::newRow("double quote") << "/opt/a\"b/tesvaran";
    QTest::newRow("percent") << "/opt/100%u/tes%%varan";
    QTest::newRow("backslash") << "/opt/back\\slash/t\\\\";
    QTest::newRow("backquote and all") << "/home/a b/`x`/$y/\"z\"/%u/\\w/tes varan";
    QTest::newRow("tab and quote") << "/opt/it's\ttab/tesvaran";
}

void TestAssociations::execRoundTrip()
{
    QFETCH(QString, program);
    const QString exec = XdgDefaults::ExecLine(program);
    QCOMPARE(XdgDefaults::ParseExecLine(exec), QStringList({program, "%u"}));
    // Through a written entry and the desktop's lookup as well.
    XdgDefaults::IniLines entry;
    entry.setValue("Desktop Entry", "Exec", exec);
    QVERIFY(QDir().mkpath(appsFolder()));
    QVERIFY(entry.save(appsFolder() + "/x.desktop"));
    writeFile(configHome() + "/mimeapps.list", "[Default Applications]\ntext/html=x.desktop\n");
    QCOMPARE(XdgDefaults::ParseExecLine(XdgDefaults::DefaultExec("text/html")).value(0), program);
}

void TestAssociations::execParsesOtherPrograms_data()
{
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("unquoted") << "firefox-esr %u" << QStringList{"firefox-esr", "%u"};
    QTest::newRow("several blanks") << "  a   b  %U " << QStringList{"a", "b", "%U"};
    QTest::newRow("quoted with escapes") << R"("/opt/x\\$y" --new "%%")" << QStringList{"/opt/x$y", "--new", "%"};
    QTest::newRow("string escape \\s") << R"("a\sb" c)" << QStringList{"a b", "c"};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestAssociations::execParsesOtherPrograms()
{
    QFETCH(QString, exec);
    QFETCH(QStringList, arguments);
    QCOMPARE(XdgDefaults::ParseExecLine(exec), arguments);
}

void TestAssociations::favoriteNames_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::newRow("separators and dot-dot") << "a/../../x" << "a .. .. x";
    QTest::newRow("dot-dot alone") << ".." << "Untitled";
    QTest::newRow("NUL inside") << QString("be") + QChar(0) + "fore" << "before";
    QTest::newRow("control characters") << "tab\there\r\nnext" << "tabherenext";
    QTest::newRow("backslash") << "C:\\Windows\\x" << "C Windows x";
    QTest::newRow("hidden name") << ".profile" << "profile";
    QTest::newRow("a path up from the folder") << "../../../tmp/x: y" << "tmp x y";
    QTest::newRow("dots between blanks") << ". . .. .hidden" << "hidden";
    QTest::newRow("empty") << "" << "Untitled";
    QTest::newRow("300 characters") << QString(300, QChar('w')) << QString(120, QChar('w'));
    QTest::newRow("plain") << "Example Domain" << "Example Domain";
}

void TestAssociations::favoriteNames()
{
    QFETCH(QString, title);
    QFETCH(QString, name);
    QCOMPARE(Associations::SafeFavoriteName(title), name);

    // Through the dialog: the file lands inside the chosen folder.
    const QString root = Associations::GetSpecialFolderPath(ShellFolders::CSIDL_FAVORITES);
    QVERIFY(!root.isEmpty());
    QPointer<frmAddFavorite> dialog = new frmAddFavorite(title, "https://example.com/", root);
    dialog->Show();
    // What the name box made of the title (it may drop line ends) is what is used.
    const QString expected = Associations::SafeFavoriteName(dialog->txtName->text());
    QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    const QString path = dialog->SavedPath();
    QCOMPARE(path, root + "/" + expected + ".url");
    QCOMPARE(dialog->SavedTitle(), expected);
    QVERIFY(QFileInfo(path).isFile());
    QVERIFY(FavoriteFolders::IsInside(root, path));
    QCOMPARE(readFile(path), QByteArray("[InternetShortcut]\r\nURL=https://example.com/\r\n"));
    // Nothing was written outside the Favorites folder.
    QDirIterator it(TestSupport::homePath(), {"*.url"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        QVERIFY2(it.next().startsWith(root + "/"), qPrintable(it.filePath()));
}

void TestAssociations::addFavoriteDropsPassword()
{
    const QString root = Associations::GetSpecialFolderPath(ShellFolders::CSIDL_FAVORITES);
    QPointer<frmAddFavorite> dialog =
        new frmAddFavorite("Secret", "https://user:hunter2@example.com/a?b=1#c\r\nURL=https://evil/", root);
    dialog->Show();
    QTest::keyClick(dialog->txtName, Qt::Key_Return);
    const QByteArray bytes = readFile(root + "/Secret.url");
    QVERIFY(!bytes.contains("hunter2"));
    // One line for the address: the line end in it cannot add a key.
    const QList<QByteArray> lines = bytes.split('\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QByteArray("[InternetShortcut]\r"));
    QVERIFY(lines.at(1).startsWith("URL=https://user@example.com/a?b=1#c"));
    QVERIFY(lines.at(2).isEmpty());
    QCOMPARE(Associations::ShortcutAddress("ftp://a:b@host/x"), QString("ftp://a@host/x"));
    QCOMPARE(Associations::ShortcutAddress("https://example.com/"), QString("https://example.com/"));
}

void TestAssociations::addFavoriteIntoChosenAndNewFolder()
{
    const QString root = Associations::GetSpecialFolderPath(ShellFolders::CSIDL_FAVORITES);
    QDir(root).mkpath("News/Daily");
    QPointer<frmAddFavorite> dialog = new frmAddFavorite("Paper", "https://paper.example/", root);
    dialog->Show();
    QTreeWidgetItem* news = nullptr;
    for (QTreeWidgetItemIterator it(dialog->tvwFolders); *it; ++it)
        if ((*it)->text(0) == "News")
            news = *it;
    QVERIFY(news);
    dialog->tvwFolders->setCurrentItem(news);
    // A new folder below the chosen one, named by typing into the tree.
    QTest::mouseClick(dialog->btnNewFolder, Qt::LeftButton);
    QVERIFY(QFileInfo(root + "/News/New Folder").isDir());
    QLineEdit* editor = openEditor(dialog->tvwFolders);
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "Weekly");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(QFileInfo(root + "/News/Weekly").isDir());
    QVERIFY(!QFileInfo::exists(root + "/News/New Folder"));
    QCOMPARE(FavoriteFolders::PathOf(dialog->tvwFolders->currentItem()), root + "/News/Weekly");
    QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
    QCOMPARE(dialog->SavedPath(), root + "/News/Weekly/Paper.url");
    QVERIFY(QFileInfo(root + "/News/Weekly/Paper.url").isFile());
}

void TestAssociations::addFavoriteCancelWritesNothing()
{
    const QString root = Associations::GetSpecialFolderPath(ShellFolders::CSIDL_FAVORITES);
    const QMap<QString, QByteArray> before = snapshot();
    for (int ending = 0; ending < 3; ++ending) {
        QPointer<frmAddFavorite> dialog = new frmAddFavorite("Page", "https://example.com/", root);
        dialog->Show();
        if (ending == 0)
            QTest::mouseClick(dialog->CancelButton, Qt::LeftButton);
        else if (ending == 1)
            QTest::keyClick(dialog->txtName, Qt::Key_Escape);
        else
            dialog->close();
        QVERIFY(!dialog->isVisible());
        QVERIFY(dialog->SavedPath().isEmpty());
        QVERIFY(NoModalDialog);
    }
    // Modally, through the frame's procedure, answered with Esc as a person would.
    QString title = "Page";
    TestSupport::ModalAnswer escape([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    QCOMPARE(Associations::AddToFavorites(title, "https://example.com/", nullptr), QString());
    QCOMPARE(escape.answered(), QString("frmAddFavorite"));
    QCOMPARE(title, QString("Page"));
    QCOMPARE(snapshot(), before);
}

void TestAssociations::addFavoriteExistingAsksBeforeReplacing()
{
    const QString root = Associations::GetSpecialFolderPath(ShellFolders::CSIDL_FAVORITES);
    writeFile(root + "/Page.url", "[InternetShortcut]\r\nURL=https://old.example/\r\n");
    QPointer<frmAddFavorite> dialog = new frmAddFavorite("Page", "https://new.example/", root);
    dialog->Show();
    m_responder->queueAnswer(MsgBoxResult::No);
    QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
    QCOMPARE(m_responder->messages().size(), 1);
    QVERIFY(dialog->isVisible());
    QVERIFY(readFile(root + "/Page.url").contains("old.example"));
    m_responder->queueAnswer(MsgBoxResult::Yes);
    QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QVERIFY(readFile(root + "/Page.url").contains("new.example"));
}

void TestAssociations::organizeFavorites()
{
    const QString root = Associations::GetSpecialFolderPath(ShellFolders::CSIDL_FAVORITES);
    QVERIFY(Associations::WriteShortcut(root + "/One.url", "https://one.example/"));
    QVERIFY(Associations::WriteShortcut(root + "/Two.url", "https://two.example/"));
    QPointer<frmOrganizeFavorites> dialog = new frmOrganizeFavorites(root);
    dialog->Show();
    const auto find = [&](const QString& text) -> QTreeWidgetItem* {
        for (QTreeWidgetItemIterator it(dialog->tvwFavorites); *it; ++it)
            if ((*it)->text(0) == text)
                return *it;
        return nullptr;
    };
    QVERIFY(find("Links"));
    QVERIFY(find("One"));
    QVERIFY(!dialog->btnDelete->isEnabled());

    // Rename with F2 and typing.
    dialog->tvwFavorites->setCurrentItem(find("One"));
    dialog->tvwFavorites->setFocus();
    QTest::mouseClick(dialog->btnRename, Qt::LeftButton);
    QLineEdit* editor = openEditor(dialog->tvwFavorites);
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "First/../x");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(QFileInfo(root + "/First .. x.url").isFile());
    QVERIFY(!QFileInfo::exists(root + "/One.url"));
    QTRY_VERIFY(find("First .. x"));

    // A rename onto a name already there is refused and kept as it was.
    dialog->tvwFavorites->setCurrentItem(find("Two"));
    QTest::mouseClick(dialog->btnRename, Qt::LeftButton);
    editor = openEditor(dialog->tvwFavorites);
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "First .. x");
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor commits at the next pass of the loop.
    QTRY_COMPARE(m_responder->messages().size(), 1);
    QTRY_VERIFY(find("Two"));
    QVERIFY(readFile(root + "/Two.url").contains("two.example"));
    QVERIFY(readFile(root + "/First .. x.url").contains("one.example"));

    // New folder, then move a shortcut into it.
    dialog->tvwFavorites->setCurrentItem(dialog->tvwFavorites->topLevelItem(0));
    QTest::mouseClick(dialog->btnNewFolder, Qt::LeftButton);
    QVERIFY(QFileInfo(root + "/New Folder").isDir());
    editor = openEditor(dialog->tvwFavorites);
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Escape);
    dialog->tvwFavorites->setCurrentItem(find("Two"));
    dialog->cboMoveTo->setCurrentIndex(dialog->cboMoveTo->findText("Favorites/New Folder"));
    QTest::mouseClick(dialog->btnMove, Qt::LeftButton);
    QVERIFY(QFileInfo(root + "/New Folder/Two.url").isFile());
    QVERIFY(!QFileInfo::exists(root + "/Two.url"));
    // A folder cannot go into itself.
    dialog->tvwFavorites->setCurrentItem(find("New Folder"));
    dialog->cboMoveTo->setCurrentIndex(dialog->cboMoveTo->findText("Favorites/New Folder"));
    QTest::mouseClick(dialog->btnMove, Qt::LeftButton);
    QVERIFY(QFileInfo(root + "/New Folder/Two.url").isFile());
    QCOMPARE(m_responder->messages().size(), 2);

    // Delete asks; No keeps, Yes removes the folder with what it holds.
    dialog->tvwFavorites->setCurrentItem(find("New Folder"));
    m_responder->queueAnswer(MsgBoxResult::No);
    QTest::mouseClick(dialog->btnDelete, Qt::LeftButton);
    QVERIFY(QFileInfo(root + "/New Folder").isDir());
    m_responder->queueAnswer(MsgBoxResult::Yes);
    QTest::mouseClick(dialog->btnDelete, Qt::LeftButton);
    QVERIFY(!QFileInfo::exists(root + "/New Folder"));
    QVERIFY(!find("New Folder"));
    QVERIFY(QFileInfo(root).isDir());

    QTest::mouseClick(dialog->btnClose, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QVERIFY(NoModalDialog);
}

// The frame's load asks (answered with N as a person would); its add button
// opens the dialog, and the tree shows the new shortcut.
void TestAssociations::frameAsksAtLoadAndAddsFavorites()
{
    TestSupport::SeedQuietStart({{"General", "SaveDocumentOnExit", "True"}});

    // Types into the dialog's name box (when there is one) and presses the key.
    const auto answerWith = [](const QString& typed, Qt::Key key) {
        return [typed, key](QWidget* modal) {
            if (QLineEdit* box = modal->findChild<QLineEdit*>(); box && !typed.isEmpty()) {
                box->selectAll();
                QTest::keyClicks(box, typed);
                QTest::keyClick(box, key);
            } else {
                QTest::keyClick(modal, key);
            }
        };
    };
    {
        TestSupport::ModalAnswer question(answerWith(QString(), Qt::Key_N));
        fMain = new frmMain();
        fMain->Load();
        fMain->show();
        QCOMPARE(question.answered(), QString("frmAssoc"));
    }
    QVERIFY(NoModalDialog);
    QVERIFY(!QFileInfo::exists(configHome() + "/mimeapps.list"));
    SettingsStore::Sync();
    QCOMPARE(GetSetting("Settings", "FileAssociationSetDefault"), QString("False"));

    // The add button needs a page to add.
    fMain->LoadNewDoc("http://frame.example/");
    {
        TestSupport::ModalAnswer add(answerWith("Frame page", Qt::Key_Return));
        QTest::mouseClick(fMain->btnAdd, Qt::LeftButton);
        QCOMPARE(add.answered(), QString("frmAddFavorite"));
    }
    const QString root = Associations::GetSpecialFolderPath(ShellFolders::CSIDL_FAVORITES);
    QVERIFY(QFileInfo(root + "/Frame page.url").isFile());
    bool listed = false;
    for (QTreeWidgetItemIterator it(fMain->TreeView1); *it; ++it)
        listed = listed || (*it)->text(0) == "Frame page";
    QVERIFY(listed);

    fMain->HistoryCleanerHook = [](int) { return true; };
    fMain->Unload();
    QTRY_VERIFY(!fMain);
    Forms::SetClosing(false);
    NoModalDialog = true;
}

TESVARAN_TEST_MAIN(TestAssociations)
#include "tst_associations.moc"
