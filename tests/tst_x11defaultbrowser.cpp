// The real program as the desktop's default browser: the question at start
// answered with a real key, the registration the desktop's own tool then sees,
// a later start that finds it in place, and the silent registration.
#include "support/testmain.h"

#include "platform/storage/settingsstore.h"
#include "platform/system/xdgdefaults.h"
#include "support/launcher.h"
#include "support/settingsseed.h"
#include "support/x11display.h"

#include <QStandardPaths>

using namespace TestSupport;

namespace {
const QString kFrameTitle = QStringLiteral("Tesvaran v2.0");
const QString kQuestionTitle = QStringLiteral("Association Checking");

QString defaultsFile() { return XdgDefaults::UserDefaultsFile(); }
QString entryFile() { return XdgDefaults::UserApplicationsFolder() + "/tesvaran.desktop"; }

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the desktop's own tool names as the default for the type.
QString xdgDefault(const QString& type)
{
    QProcess p;
    p.start("xdg-mime", {"query", "default", type});
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

class TestX11DefaultBrowser : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void questionAtStartAnsweredWithY();
    void silentRegistrationWhenNotAsking();

private:
    X11Display m_x;
};

void TestX11DefaultBrowser::initTestCase()
{
    if (QStandardPaths::findExecutable("xdg-mime").isEmpty())
        QSKIP("xdg-mime is not installed (tools/deps.sh installs xdg-utils)");
    QVERIFY(m_x.start(true));
    // This test is about the check the rest of the suite switches off.
    qunsetenv("TESVARAN_NO_DEFAULT_BROWSER_CHECK");
    qunsetenv("XDG_CURRENT_DESKTOP");
}

void TestX11DefaultBrowser::init()
{
    resetHome();
    SeedQuietStart({{"General", "SaveDocumentOnExit", "True"}});
}

void TestX11DefaultBrowser::questionAtStartAnsweredWithY()
{
    QCOMPARE(xdgDefault("x-scheme-handler/http"), QString());
    auto program = startProgram({}, m_x.environment());
    const QString question = m_x.waitForWindow(kQuestionTitle);
    QVERIFY(!question.isEmpty());
    m_x.focus(question);
    m_x.key("y");
    QTRY_COMPARE_WITH_TIMEOUT(xdgDefault("x-scheme-handler/http"), QString("tesvaran.desktop"), 30000);
    QCOMPARE(xdgDefault("x-scheme-handler/https"), QString("tesvaran.desktop"));
    QCOMPARE(xdgDefault("text/html"), QString("tesvaran.desktop"));
    QCOMPARE(xdgDefault("application/x-mswinurl"), QString("tesvaran.desktop"));
    // The entry starts this very program.
    XdgDefaults::IniLines entry;
    QVERIFY(entry.load(entryFile()));
    const QStringList exec = XdgDefaults::ParseExecLine(entry.value("Desktop Entry", "Exec"));
    QCOMPARE(exec.size(), 2);
    QCOMPARE(QFileInfo(exec.at(0)).canonicalFilePath(), QFileInfo(programPath()).canonicalFilePath());
    QCOMPARE(exec.at(1), QString("%u"));
    QVERIFY(!m_x.waitForWindow(kFrameTitle).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(m_x.visibleWindows(kQuestionTitle).isEmpty(), 10000);
    SettingsStore::Sync();
    QCOMPARE(GetSetting("Settings", "FileAssociationSetDefault"), QString("True"));
    stopProgram(program.get());

    // The next start finds itself registered: no question, nothing written.
    const QByteArray defaults = readFile(defaultsFile());
    const QByteArray desktopEntry = readFile(entryFile());
    auto later = startProgram({}, m_x.environment());
    QVERIFY(!m_x.waitForWindow(kFrameTitle).isEmpty());
    // The check runs before the frame takes its first page; by now it is done.
    QVERIFY(m_x.visibleWindows(kQuestionTitle).isEmpty());
    QCOMPARE(readFile(defaultsFile()), defaults);
    QCOMPARE(readFile(entryFile()), desktopEntry);
    stopProgram(later.get());
}

void TestX11DefaultBrowser::silentRegistrationWhenNotAsking()
{
    SaveSetting("General", "CheckIfDefault", "False");
    SettingsStore::Sync();
    auto program = startProgram({}, m_x.environment());
    QVERIFY(!m_x.waitForWindow(kFrameTitle).isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(xdgDefault("x-scheme-handler/http"), QString("tesvaran.desktop"), 30000);
    QCOMPARE(xdgDefault("x-scheme-handler/https"), QString("tesvaran.desktop"));
    QVERIFY(m_x.visibleWindows(kQuestionTitle).isEmpty());
    stopProgram(program.get());
}

TESVARAN_TEST_MAIN(TestX11DefaultBrowser)
#include "tst_x11defaultbrowser.moc"
