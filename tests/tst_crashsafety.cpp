// Files the program writes survive a SIGKILL at any moment: each is the old or
// the new version, never truncated or mixed, and the next start works.
#include "support/testmain.h"

#include "core/maincode.h"
#include "platform/apppath.h"
#include "platform/instancefolder.h"
#include "platform/settingsstore.h"
#include "support/httpserver.h"
#include "support/launcher.h"

#include <QSettings>
#include <QTemporaryDir>

#include <csignal>
#include <sqlite3.h>

using namespace TestSupport;

class TestCrashSafety : public QObject
{
    Q_OBJECT
private slots:
    void killedWhileSaving();
};

namespace {
const int kDocs = 5;

// The settings file as another reader sees it.
bool settingsConsistent(const QStringList& urls, QString* why)
{
    QTemporaryDir dir;
    const QString copy = dir.path() + "/copy.ini";
    if (!QFile::copy(SettingsStore::FilePath(), copy)) {
        *why = "no settings file";
        return false;
    }
    QSettings s(copy, QSettings::IniFormat);
    if (s.status() != QSettings::NoError) {
        *why = "settings file unreadable";
        return false;
    }
    const int count = s.value("Settings/DocumentCount").toString().toInt();
    if (count != kDocs) {
        *why = QString("DocumentCount %1").arg(count);
        return false;
    }
    for (int i = 1; i <= count; ++i)
        if (!urls.contains(s.value(QString("Settings/Document%1").arg(i)).toString())) {
            *why = QString("Document%1 is %2").arg(i).arg(s.value(QString("Settings/Document%1").arg(i)).toString());
            return false;
        }
    if (s.value("Popup/PopupKillerEnable").toString().isEmpty()) {
        *why = "a key of another section is gone";
        return false;
    }
    return true;
}

bool historyIntact()
{
    const QString path = AppPath() + "/history.sqlite";
    if (!QFileInfo::exists(path))
        return true;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW
        && QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}
} // namespace

void TestCrashSafety::killedWhileSaving()
{
    HttpServer http;
    QVERIFY(http.start());
    QStringList urls;
    for (int i = 1; i <= kDocs; ++i) {
        const QString path = QString("/doc%1").arg(i);
        http.addPage(path, QString("<html><head><title>Doc %1</title></head><body>%1</body></html>").arg(i).toUtf8());
        urls << http.url(path).toString();
    }
    // Every completed page rewrites the saved list; the start opens them all.
    SaveSetting("Settings", "FirstTime", "False");
    SaveSetting("General", "SaveDocumentOnExit", "True");
    SaveSetting("General", "LoadAction", "1");
    SaveSetting("General", "MinimizeToTray", "False");
    SaveSetting("Popup", "PopupKillerEnable", "True");
    SaveSetting("Settings", "DocumentCount", QString::number(kDocs));
    for (int i = 1; i <= kDocs; ++i)
        SaveSetting("Settings", QString("Document%1").arg(i), urls[i - 1]);
    QVERIFY(SettingsStore::Sync());
    const QByteArray blacklist = "ads.example\r\ntrack.example\r\n";
    {
        QFile f(AppPath() + "/blacklist.qvr");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(blacklist);
    }

    for (int round = 0; round < 12; ++round) {
        const int before = int(http.requests().size());
        auto p = startProgram({});
        // Killed at a different point of the saving each round: after the k-th
        // page of this start has been served.
        const int k = 1 + round % kDocs;
        QTRY_VERIFY2_WITH_TIMEOUT(http.requests().size() >= before + k || p->state() == QProcess::NotRunning,
                                  qPrintable(QString("round %1: %2 requests, state %3, err %4").arg(round).arg(http.requests().size() - before).arg(p->state()).arg(QString::fromLocal8Bit(p->readAllStandardError().right(600)))), 30000);
        ::kill(pid_t(p->processId()), SIGKILL);
        QVERIFY(p->waitForFinished(20000));
        QString why;
        QVERIFY2(settingsConsistent(urls, &why), qPrintable(QString("round %1: %2").arg(round).arg(why)));
        QFile f(AppPath() + "/blacklist.qvr");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), blacklist);
        QVERIFY2(historyIntact(), qPrintable(QString("round %1: history store damaged").arg(round)));
    }

    // The next start works and ends through its unload, which writes the files.
    auto last = startProgram({});
    const QString sock =
        *InstanceFolder::Path() + "/" + MainCode::kWindowProperty + "." + QString::number(last->processId());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(sock), 60000);
    stopProgram(last.get(), 60000);
    QCOMPARE(last->exitStatus(), QProcess::NormalExit);
    QCOMPARE(last->exitCode(), 0);
    QString why;
    QVERIFY2(settingsConsistent(urls, &why), qPrintable(why));
    QFile f(AppPath() + "/blacklist.qvr");
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), blacklist);
}

TESVARAN_TEST_MAIN(TestCrashSafety)
#include "tst_crashsafety.moc"
