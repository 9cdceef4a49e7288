#pragma once
// The program as the desktop's default web browser, and the shell helpers the
// frame uses: the registration itself (a desktop entry of ours and the default
// applications list), the check made at every start, and the two favorites
// dialogs behind the frame's add and organize commands.
#include <QImage>
#include <QList>
#include <QString>

class QWidget;

namespace Associations {

// One file type or protocol the program registers for.
struct Row {
    QString name;     // ".htm", ".html", ".URL", "http", "https"
    QString mimeType; // the type the desktop knows it by
};
// In registration order. "ftp" is not among them: the engine cannot open ftp
// addresses, and taking them from a program that can would only break them.
const QList<Row>& Rows();

// The program's own picture (48 pixels): the desktop entry's icon and the question's.
QImage ProgramIcon();

// The desktop id of our entry: "tesvaran.desktop".
QString DesktopId();
// The program file that is started for an address.
QString ProgramPath();
// Our open command: the Exec value of our desktop entry.
QString ExpectedCommand();

// The command the desktop opens the type or protocol with for the verb: the Exec
// value of its default entry; "" when none is set or it cannot be read (only
// "open" is known). Writes nothing.
QString GetAssociatedCommand(const QString& name, const QString& verb);

// Writes our desktop entry (name, icon, open command, types). False when it
// could not be written.
bool WriteDesktopEntry();
// Makes our entry the default for the row's type in the user's default
// applications list (and in a desktop's own list that names another default).
// Every other group, key and comment stays. False when a list could not be written.
bool CreateAssociation(const Row& row);

// Registers every row: the desktop entry, then the defaults, then the desktop's
// caches. Shows message 1505 (once) when something could not be written; true
// when every row was written.
bool AssociateFiles();

// False when TESVARAN_NO_DEFAULT_BROWSER_CHECK is set: automated runs (the test
// suite, scripted sessions) set it, since a question at every start would stop them.
bool StartupCheckWanted();
// What the start-up check does.
enum class StartupAction { Nothing, Ask, RegisterSilently };
// Compares the open commands of ".URL", ".html" and ".htm" (all three are read)
// with ours; when one differs: ask when checkIfDefault, else register when
// "FileAssociationSetDefault" (default True) reads True, else nothing.
StartupAction StartupCheck(bool checkIfDefault);

// Rebuilds the desktop's cache of the user's entries (update-desktop-database,
// when installed); otherwise nothing.
void RefreshShellIcons();
// Nothing to tell: the engine applies its settings directly.
void RefreshInternetSettings();
// The shell folder of the number (ShellFolders::path).
QString GetSpecialFolderPath(int csidl);

// ---- favorites ----------------------------------------------------------------

// The file name (without ".url") a page title gives: separators, control
// characters and NUL become blanks or go, "." and ".." names are refused, the
// length is capped; never empty ("Untitled").
QString SafeFavoriteName(const QString& title);
// The address as stored in a shortcut: without its password, on one line.
QString ShortcutAddress(const QString& address);
// Writes "[InternetShortcut]" and "URL=" to the file; false when it failed.
bool WriteShortcut(const QString& path, const QString& address);

// The add-to-favorites dialog: name and folder chosen by the user. Returns the
// shortcut file written (and sets the title to the name used), or "" when
// cancelled, the Favorites folder is missing or the file could not be written.
QString AddToFavorites(QString& title, const QString& address, QWidget* owner);
// The organize dialog over the Favorites folder (rename, delete, new folder, move).
void OrganizeFavorites(QWidget* owner);

} // namespace Associations
