#pragma once
// The desktop's own registration of default programs (freedesktop): desktop
// entries in the applications folders and the default-applications lists
// ("mimeapps.list", also per desktop as "<desktop>-mimeapps.list").
#include <QString>
#include <QStringList>

namespace XdgDefaults {

// ---- Exec lines of desktop entries ------------------------------------------

// One argument quoted by the Desktop Entry rules, as it stands in the file: in
// double quotes, `"`, `$`, backquote and backslash escaped with a backslash,
// `%` doubled, then the string-value escape applied (a backslash is doubled
// again), so any path reads back as itself.
QString QuoteExecArgument(const QString& argument);
// The Exec value that starts the program with one address or file: the quoted
// program path followed by " %u".
QString ExecLine(const QString& program);
// The arguments of an Exec value, the field codes left in place ("%u" stays);
// undoes the string-value escape, the quoting and the doubled `%`.
QStringList ParseExecLine(const QString& exec);

// ---- line-based INI text --------------------------------------------------------

// The lines of a desktop entry or default-applications file, edited in place:
// every group, key, comment and blank line not touched stays as it was, in its
// order. Keys are compared exactly (they may hold "/" and "+").
class IniLines
{
public:
    // False when the file exists and cannot be read; a missing file is empty.
    bool load(const QString& path);
    void setText(const QString& text);
    QString text() const;

    // The value of the key in the group ("" when missing; found tells which).
    QString value(const QString& group, const QString& key, bool* found = nullptr) const;
    // Sets the key; the group is appended when missing, the key at the end of
    // its group (before the blank lines that close it).
    void setValue(const QString& group, const QString& key, const QString& value);
    QStringList groups() const;

    // Writes through a save file; false when it failed (the old file is kept).
    bool save(const QString& path) const;

private:
    // Index of the group's header line, -1 when missing.
    qsizetype groupLine(const QString& group) const;
    // Index of the key's line in the group starting at header, -1 when missing.
    qsizetype keyLine(qsizetype header, const QString& key) const;
    QStringList m_lines;
};

// ---- where things are -----------------------------------------------------------

// $XDG_DATA_HOME/applications: where the user's own desktop entries go.
QString UserApplicationsFolder();
// $XDG_CONFIG_HOME/mimeapps.list.
QString UserDefaultsFile();
// $XDG_CONFIG_HOME/<desktop>-mimeapps.list for each desktop named in
// $XDG_CURRENT_DESKTOP (lower case, in its order).
QStringList UserDesktopDefaultsFiles();

// The default-applications lists in the order the desktop reads them (the
// user's desktop-specific ones first, then the user's, then the system's).
QStringList DefaultsSearchPath();
// The desktop entry file of a desktop id along the data folders ("a-b.desktop"
// may also be "a/b.desktop"); "" when none exists.
QString FindDesktopEntry(const QString& desktopId);

// The desktop id that is the default for the type: the first id of the first
// "[Default Applications]" entry along the search path whose entry exists;
// "" when there is none.
QString DefaultDesktopId(const QString& mimeType);
// The Exec value of that entry; "" when there is no default or it has none.
QString DefaultExec(const QString& mimeType);

} // namespace XdgDefaults
