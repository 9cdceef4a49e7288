#include "support/testmain.h"

#include "platform/system/apppath.h"
#include "platform/system/soundmodule.h"
#include "platform/system/soundplayer.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
// The shared objects this process has mapped whose file name contains part.
bool mapped(const QString& part)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return QString::fromLocal8Bit(maps.readAll()).contains(part);
}
} // namespace

class TestSoundPlayer : public QObject
{
    Q_OBJECT

private slots:
    void soundLibrariesLoadOnTheFirstSound();
    void unusableModuleMeansNoSound();
};

void TestSoundPlayer::soundLibrariesLoadOnTheFirstSound()
{
    // The browser's library does not bring the sound libraries with it.
    QVERIFY(!mapped(QStringLiteral("libQt6Multimedia")));
    QVERIFY(!mapped(QLatin1String(SoundModule::kFileName)));

    const QString sound = AppPaths::SharedAssetDir() + QStringLiteral("/popup.wav");
    QVERIFY(QFile::exists(sound));
    QVERIFY(SoundPlayer::Play(sound));
    QVERIFY(mapped(QLatin1String(SoundModule::kFileName)));
    QVERIFY(mapped(QStringLiteral("libQt6Multimedia")));
    // The module stays: a second sound plays through the same one.
    QVERIFY(SoundPlayer::Play(sound));
}

void TestSoundPlayer::unusableModuleMeansNoSound()
{
    QTemporaryDir empty;
    QTemporaryDir broken;
    QVERIFY(empty.isValid() && broken.isValid());
    QFile junk(broken.filePath(QLatin1String(SoundModule::kFileName)));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    QVERIFY(junk.write("not a shared object") > 0);
    junk.close();

    QString errors;
    QVERIFY(SoundPlayer::OpenModule({empty.path(), broken.path()}, &errors) == nullptr);
    QVERIFY(!errors.isEmpty());
    // A broken module earlier in the order does not hide a good one later.
    QVERIFY(SoundPlayer::OpenModule(QStringList{broken.path()} + SoundPlayer::ModuleFolders()) != nullptr);
}

TESVARAN_TEST_MAIN(TestSoundPlayer)
#include "tst_soundplayer.moc"
