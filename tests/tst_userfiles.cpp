/*
 * Checks where the program keeps a user's files: beside the executable, under names that must not
 * change. The data table pairs a function that returns a path with the expected last part of that
 * path, and one slot calls the function and compares. The favorites cache is tested apart, because
 * its name follows the executable's.
 */
#include "support/testmain.h"

#include "platform/system/apppath.h"
#include "platform/system/userfiles.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
using PathFunction = QString (*)();
} // namespace
// A function pointer can sit in a QTest data column only once its type is known to QMetaType.
Q_DECLARE_METATYPE(PathFunction)

class TestUserFiles : public QObject
{
    Q_OBJECT

private slots:
    void namesBesideTheProgram_data();
    void namesBesideTheProgram();
    void favoritesCacheNamedAfterTheExecutable();
};

void TestUserFiles::namesBesideTheProgram_data()
{
    QTest::addColumn<PathFunction>("path");
    QTest::addColumn<QString>("name");
    // The names the stored files already have: a new name would lose the user's files.
    QTest::newRow("black list") << PathFunction(&UserFiles::BlacklistFile) << "blacklist.qvr";
    QTest::newRow("quick notes") << PathFunction(&UserFiles::NotesFile) << "notes.qvr";
    QTest::newRow("bar layout") << PathFunction(&UserFiles::BarLayoutFile) << "layout.xml";
    QTest::newRow("form profile") << PathFunction(&UserFiles::FormProfileFile) << "form.bin";
    QTest::newRow("history") << PathFunction(&UserFiles::HistoryDatabase) << "history.sqlite";
    QTest::newRow("favorites") << PathFunction(&UserFiles::FavoritesFolder) << "Favorites";
    QTest::newRow("skins") << PathFunction(&UserFiles::SkinsFolder) << "skins";
}

void TestUserFiles::namesBesideTheProgram()
{
    QFETCH(PathFunction, path);
    QFETCH(QString, name);
    QCOMPARE(path(), AppPath() + "/" + name);
}

void TestUserFiles::favoritesCacheNamedAfterTheExecutable()
{
    // The .ini name expected below is right only for a binary of this name, so that is checked
    // first.
    QCOMPARE(QFileInfo(QCoreApplication::applicationFilePath()).fileName(), QStringLiteral("tst_userfiles"));
    QCOMPARE(UserFiles::FavoritesCacheFile(), AppPath() + "/tst_userfiles.ini");
}

TESVARAN_TEST_MAIN(TestUserFiles)
#include "tst_userfiles.moc"
