/*
 * Registers the program as the desktop's web browser by editing text files: first a desktop entry
 * in the user's applications folder, then the lists of default applications. AssociateFiles drives
 * this over Rows(), the table that also supplies the entry's type list and the lookup in
 * GetAssociatedCommand. StartupCheck reads the open commands back and only returns what should be
 * done; acting on it is left to the caller. The favorites part turns page titles into file names
 * and addresses into shortcut files, and opens the two dialogs once the Favorites folder is known.
 */
#include "options/associations.h"

#include "core/settingskeys.h"
#include "options/frmaddfavorite.h"
#include "options/frmorganizefavorites.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/resstrings.h"
#include "platform/storage/textfile.h"
#include "platform/system/apppath.h"
#include "platform/system/shellfolders.h"
#include "platform/system/xdgdefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace Associations {

namespace {

const QString kDefaultApplications = QStringLiteral("Default Applications");
const QString kAddedAssociations = QStringLiteral("Added Associations");
const QString kDesktopEntry = QStringLiteral("Desktop Entry");
// Longer names are cut: most file systems take 255 bytes, and ".url" follows.
constexpr qsizetype kMaxFavoriteName = 120;

// Ours first, the other ids after it in their order (fallbacks stay).
QString withOursFirst(const QString& list)
{
    // Our id is dropped wherever it stood and put in front, so a second run changes nothing:
    // "a.desktop;tesvaran.desktop;" becomes "tesvaran.desktop;a.desktop;", and an empty list
    // becomes ours alone.
    QStringList ids{DesktopId()};
    for (const QString& id : list.split(u';', Qt::SkipEmptyParts))
        if (id.trimmed() != DesktopId() && !id.trimmed().isEmpty())
            ids << id.trimmed();
    return ids.join(u';') + u';';
}

QString firstId(const QString& list) { return list.section(u';', 0, 0).trimmed(); }

// Our own picture for the desktop's menus: drawn once into the program's folder.
QString IconPath()
{
    // An existing file is kept as it is, so a change to ProgramIcon does not reach a folder that
    // already has the picture.
    const QString path = AppPath() + QLatin1String("/tesvaran.png");
    if (!QFileInfo::exists(path))
        ProgramIcon().save(path, "PNG");
    return path;
}

void showAssociationError()
{
    // Both texts have a fallback, so a box appears even when the strings cannot be loaded.
    MsgBox(LoadResString(1505).value_or(QStringLiteral("1505")), MsgBoxStyle::Exclamation,
           LoadResString(102).value_or(QStringLiteral("Tesvaran")));
}

} // namespace

QImage ProgramIcon()
{
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be filled before anything is painted.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 60, 130), 2));
    p.setBrush(QColor(50, 120, 210));
    // The circle spans 3 to 45; half of the 2-pixel pen lies outside it, so the edge ends at 46
    // and is not clipped at 48.
    p.drawEllipse(QRectF(3, 3, 42, 42));
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(14, 15), QPointF(34, 15));
    p.drawLine(QPointF(24, 15), QPointF(24, 37));
    p.end();
    return image;
}

const QList<Row>& Rows()
{
    // Built on the first call and kept for the whole run, so references to rows stay valid. Two
    // rows share text/html; code that needs distinct types has to drop the repeat.
    static const QList<Row> rows{{".htm", "text/html"},
                                 {".html", "text/html"},
                                 {".URL", "application/x-mswinurl"},
                                 {"http", "x-scheme-handler/http"},
                                 {"https", "x-scheme-handler/https"}};
    return rows;
}

QString DesktopId() { return QStringLiteral("tesvaran.desktop"); }

QString ProgramPath() { return QCoreApplication::applicationFilePath(); }

QString ExpectedCommand() { return XdgDefaults::ExecLine(ProgramPath()); }

QString GetAssociatedCommand(const QString& name, const QString& verb)
{
    if (verb.compare(QLatin1String("open"), Qt::CaseInsensitive) != 0)
        return QString();
    // Names match in any letter case. ".HTM" and ".html" both lead to text/html and so get the
    // same command; an unknown name gives an empty string, as an unknown verb does.
    for (const Row& row : Rows())
        if (row.name.compare(name, Qt::CaseInsensitive) == 0)
            return XdgDefaults::DefaultExec(row.mimeType);
    return QString();
}

bool WriteDesktopEntry()
{
    const QString folder = XdgDefaults::UserApplicationsFolder();
    if (!QDir().mkpath(folder))
        return false;
    const QString path = folder + u'/' + DesktopId();
    // The present entry is loaded and edited instead of being written afresh; when the load fails,
    // nothing is saved.
    XdgDefaults::IniLines entry;
    if (!entry.load(path))
        return false;
    // The five rows give four types, since text/html is taken once.
    QStringList types;
    for (const Row& row : Rows())
        if (!types.contains(row.mimeType))
            types << row.mimeType;
    entry.setValue(kDesktopEntry, "Type", "Application");
    entry.setValue(kDesktopEntry, "Name", LoadResString(100).value_or("Tesvaran"));
    entry.setValue(kDesktopEntry, "GenericName", "Web Browser");
    entry.setValue(kDesktopEntry, "Comment", "Browse the web in tabs");
    entry.setValue(kDesktopEntry, "Icon", IconPath());
    // StartupCheck compares against this same string. Building it differently here would make the
    // check see a difference at later starts.
    entry.setValue(kDesktopEntry, "Exec", ExpectedCommand());
    entry.setValue(kDesktopEntry, "Terminal", "false");
    entry.setValue(kDesktopEntry, "Categories", "Network;WebBrowser;");
    entry.setValue(kDesktopEntry, "MimeType", types.join(u';') + u';');
    return entry.save(path);
}

bool CreateAssociation(const Row& row)
{
    const QString userFile = XdgDefaults::UserDefaultsFile();
    if (!QDir().mkpath(QFileInfo(userFile).path()))
        return false;
    XdgDefaults::IniLines defaults;
    if (!defaults.load(userFile))
        return false;
    // The previous defaults stay behind ours as fallbacks, because the old value is read back and
    // passed through withOursFirst.
    defaults.setValue(kDefaultApplications, row.mimeType,
                      withOursFirst(defaults.value(kDefaultApplications, row.mimeType)));
    defaults.setValue(kAddedAssociations, row.mimeType, withOursFirst(defaults.value(kAddedAssociations, row.mimeType)));
    bool ok = defaults.save(userFile);
    // A desktop's own list is read first: one naming another default would win.
    for (const QString& file : XdgDefaults::UserDesktopDefaultsFiles()) {
        // A list that does not exist is skipped without harm to the result; one that exists but
        // cannot be loaded makes it false, and the loop still goes on to the next.
        XdgDefaults::IniLines desktop;
        if (!QFileInfo(file).isFile() || !desktop.load(file)) {
            ok = ok && !QFileInfo(file).isFile();
            continue;
        }
        // A list without a value for this type overrides nothing and is left alone, as is one that
        // already starts with our id. "x.desktop;tesvaran.desktop;" has x.desktop first, so it is
        // rewritten.
        bool found = false;
        const QString current = desktop.value(kDefaultApplications, row.mimeType, &found);
        if (!found || firstId(current) == DesktopId())
            continue;
        desktop.setValue(kDefaultApplications, row.mimeType, withOursFirst(current));
        // The save stands left of && so that an earlier failure does not skip it.
        ok = desktop.save(file) && ok;
    }
    return ok;
}

bool AssociateFiles()
{
    // The entry comes before the defaults that name it. A failure here or in one row does not stop
    // the others: each call stands left of && and is made regardless of ok.
    bool ok = WriteDesktopEntry();
    for (const Row& row : Rows())
        ok = CreateAssociation(row) && ok;
    // Runs even after a failure, so whatever was written still reaches the cache.
    RefreshShellIcons();
    if (!ok)
        showAssociationError();
    return ok;
}

bool StartupCheckWanted() { return !qEnvironmentVariableIsSet("TESVARAN_NO_DEFAULT_BROWSER_CHECK"); }

StartupAction StartupCheck(bool checkIfDefault)
{
    const QString expected = ExpectedCommand();
    bool differs = false;
    // The call stands left of || so that all three names are read even after a difference is
    // found. A type without a default reads as an empty command and counts as different.
    for (const char* name : {".URL", ".html", ".htm"})
        differs = GetAssociatedCommand(QString::fromLatin1(name), "open") != expected || differs;
    if (!differs)
        return StartupAction::Nothing;
    if (checkIfDefault)
        return StartupAction::Ask;
    bool setDefault = true;
    SettingsKeys::FileAssociationSetDefault.load(setDefault);
    return setDefault ? StartupAction::RegisterSilently : StartupAction::Nothing;
}

void RefreshShellIcons()
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (tool.isEmpty())
        return;
    // The caller waits at most about 8 seconds: 2 for the start, 5 for the run and 1 after a kill.
    // The last wait collects the killed process before the QProcess is destroyed, and returns at
    // once when the tool has already finished.
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(tool, {QStringLiteral("-q"), XdgDefaults::UserApplicationsFolder()});
    // A hung tool does not hold the program: its cache is only a speed-up.
    if (process.waitForStarted(2000) && !process.waitForFinished(5000))
        process.kill();
    process.waitForFinished(1000);
}

void RefreshInternetSettings() {}

QString GetSpecialFolderPath(int csidl) { return ShellFolders::path(csidl); }

// ---- favorites ----------------------------------------------------------------

QString SafeFavoriteName(const QString& title)
{
    // Control characters are dropped, not turned into blanks, so a tab between "a" and "b" gives
    // "ab". The separators become blanks instead, which keeps the words apart.
    QString name;
    for (const QChar c : title) {
        if (c.unicode() < 32 || c.unicode() == 127)
            continue;
        // Separators (and what other systems refuse in names) become blanks.
        name += (c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<'
                 || c == u'>' || c == u'|')
                    ? QChar(u' ')
                    : c;
    }
    // Runs of blanks left by the replacements shrink to one: "A/B: C" is "A B  C" here and becomes
    // "A B C".
    name = name.simplified();
    // Leading dots would hide the file (the favorites walk skips it) or name
    // the folder itself or its parent; blanks between them count with them.
    while (name.startsWith(u'.') || name.startsWith(u' '))
        name.remove(0, 1);
    // The length counts UTF-16 units, which is why the cut can fall inside a pair. It can also
    // leave a blank at the end, hence the second trim.
    if (name.size() > kMaxFavoriteName) {
        name.truncate(kMaxFavoriteName);
        // A cut must not split a surrogate pair.
        if (name.back().isHighSurrogate())
            name.chop(1);
        name = name.trimmed();
    }
    // A title of dots alone, such as "...", has been stripped to nothing by now and gets the
    // stand-by name.
    return name.isEmpty() ? QStringLiteral("Untitled") : name;
}

QString ShortcutAddress(const QString& address)
{
    // Line ends first: they would end the key and start another.
    QString stored = address;
    // Joining the pieces keeps a forged second key inside the first value: "a", a line end and
    // "URL=b" are stored as "aURL=b".
    stored.remove(u'\r');
    stored.remove(u'\n');
    stored.remove(QChar(0));
    stored = stored.trimmed();
    // The text is rebuilt from the QUrl only when there is a password to remove ("user:pw@"
    // becomes "user@"); otherwise it is stored as it was given, apart from the removals above.
    const QUrl url(stored);
    if (!url.password().isEmpty())
        stored = url.toString(QUrl::RemovePassword);
    return stored;
}

bool WriteShortcut(const QString& path, const QString& address)
{
    const QByteArray bytes = TextFile::JoinLinesCrLf({"[InternetShortcut]", "URL=" + ShortcutAddress(address)});
    return TextFile::WriteAtomically(path, bytes,
                                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                         | QFileDevice::ReadOther);
}

QString AddToFavorites(QString& title, const QString& address, QWidget* owner)
{
    // Without a Favorites folder no dialog opens and title keeps its value.
    const QString favorites = GetSpecialFolderPath(ShellFolders::CSIDL_FAVORITES);
    if (favorites.isEmpty())
        return QString();
    return frmAddFavorite::Ask(title, address, favorites, owner);
}

void OrganizeFavorites(QWidget* owner)
{
    const QString favorites = GetSpecialFolderPath(ShellFolders::CSIDL_FAVORITES);
    if (!favorites.isEmpty())
        frmOrganizeFavorites::Ask(favorites, owner);
}

} // namespace Associations
