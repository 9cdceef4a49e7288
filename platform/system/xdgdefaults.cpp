/*
 * Reads and edits the desktop's default-application lists and finds the program registered for a
 * MIME type. DefaultExec drives the lookup: DefaultDesktopId walks the files of
 * DefaultsSearchPath, FindDesktopEntry turns an id into a file, and IniLines reads the Exec value
 * from it. IniLines keeps a file as plain lines, so comments, blank lines and unknown keys survive
 * an edit. Exec values stay escaped until ParseExecLine takes them apart, undoing in reverse order
 * what QuoteExecArgument applied.
 */
#include "platform/system/xdgdefaults.h"

#include "platform/storage/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace XdgDefaults {

namespace {

const QString kDefaultApplications = QStringLiteral("Default Applications");

// The string-value escape of the Desktop Entry format.
QString escapeStringValue(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'\\')
            out += QLatin1String("\\\\");
        else if (c == u'\n')
            out += QLatin1String("\\n");
        else if (c == u'\t')
            out += QLatin1String("\\t");
        else if (c == u'\r')
            out += QLatin1String("\\r");
        else
            out += c;
    }
    return out;
}

QString unescapeStringValue(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash at the very end has nothing to escape and is kept.
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar n = text.at(++i);
        if (n == u's')
            out += u' ';
        else if (n == u'n')
            out += u'\n';
        else if (n == u't')
            out += u'\t';
        else if (n == u'r')
            out += u'\r';
        else if (n == u'\\')
            out += u'\\';
        else {
            // Not an escape the format knows: kept as written.
            out += c;
            out += n;
        }
    }
    return out;
}

// "%%" is a literal "%"; field codes ("%u") stay as they are.
QString unescapePercent(const QString& argument)
{
    QString out;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        out += argument.at(i);
        // Both characters of a pair are consumed, so the second percent of "%%u" cannot start a
        // field code: the result is the literal text "%u".
        if (argument.at(i) == u'%' && i + 1 < argument.size()) {
            if (argument.at(i + 1) != u'%')
                out += argument.at(i + 1);
            ++i;
        }
    }
    return out;
}

// The bracket must be the first character of the line, while blanks after the closing one are
// tolerated.
bool isGroupHeader(const QString& line) { return line.startsWith(u'[') && line.trimmed().endsWith(u']'); }

QString groupName(const QString& line)
{
    const QString t = line.trimmed();
    return t.mid(1, t.size() - 2);
}

// The key of a "key=value" line ("" for comments, blanks and headers).
QString lineKey(const QString& line)
{
    if (line.startsWith(u'#') || isGroupHeader(line))
        return QString();
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.left(eq).trimmed();
}

QStringList desktopNames()
{
    // The names become file name prefixes in lower case: "KDE:GNOME" gives "kde" and "gnome", in
    // that order of preference.
    QStringList names;
    for (const QString& name : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
        names << name.toLower();
    return names;
}

QStringList configFolders() { return QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation); }

QStringList applicationFolders()
{
    QStringList folders;
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << data + QLatin1String("/applications");
    return folders;
}

} // namespace

QString QuoteExecArgument(const QString& argument)
{
    // Two layers are applied, the quoting of the Exec key and then the escape of string values. So
    // /opt/a$b first becomes "/opt/a\$b" in quotes, and the second layer doubles that backslash. A
    // percent sign is doubled so that it is not read as a field code.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'$' || c == u'`' || c == u'\\')
            quoted += u'\\';
        quoted += c;
        if (c == u'%')
            quoted += u'%';
    }
    quoted += u'"';
    return escapeStringValue(quoted);
}

// The field code is added after the quoting, which would otherwise double its percent sign and
// make it literal text.
QString ExecLine(const QString& program) { return QuoteExecArgument(program) + QLatin1String(" %u"); }

QStringList ParseExecLine(const QString& exec)
{
    // The string escape was applied last, so it is undone first; the quoting and the percent signs
    // follow, argument by argument.
    const QString text = unescapeStringValue(exec);
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes a backslash makes the next character literal, so \" does not end the
            // quoted part. Outside quotes it is an ordinary character.
            if (c == u'\\' && i + 1 < text.size())
                current += text.at(++i);
            else if (c == u'"')
                quoted = false;
            else
                current += c;
        } else if (c == u' ' || c == u'\t' || c == u'\n') {
            if (inArgument)
                arguments << unescapePercent(current);
            current.clear();
            inArgument = false;
        } else {
            // Set before the quote is looked at, so that "" still yields an empty argument.
            inArgument = true;
            if (c == u'"')
                quoted = true;
            else
                current += c;
        }
    }
    // The last argument has no blank after it to end it; one whose closing quote is missing is
    // also accepted here.
    if (inArgument)
        arguments << unescapePercent(current);
    return arguments;
}

// ---- IniLines -----------------------------------------------------------------

bool IniLines::load(const QString& path)
{
    m_lines.clear();
    QFile file(path);
    // A missing file counts as an empty one, so a caller can set a value and save to create it.
    // After a false return the lines are empty too, and saving them would replace the unread file.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    setText(TextFile::Decode(file.readAll()));
    return true;
}

void IniLines::setText(const QString& text) { m_lines = TextFile::SplitLines(text); }

QString IniLines::text() const
{
    QString out;
    for (const QString& line : m_lines)
        out += line + u'\n';
    return out;
}

// When a group appears twice, the first one is used for reading and writing alike.
qsizetype IniLines::groupLine(const QString& group) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (isGroupHeader(m_lines.at(i)) && groupName(m_lines.at(i)) == group)
            return i;
    return -1;
}

// The search stops at the next header, so a key of the same name in a later group is not found.
qsizetype IniLines::keyLine(qsizetype header, const QString& key) const
{
    for (qsizetype i = header + 1; i < m_lines.size() && !isGroupHeader(m_lines.at(i)); ++i)
        if (lineKey(m_lines.at(i)) == key)
            return i;
    return -1;
}

QString IniLines::value(const QString& group, const QString& key, bool* found) const
{
    const qsizetype header = groupLine(group);
    const qsizetype at = header < 0 ? -1 : keyLine(header, key);
    if (found)
        *found = at >= 0;
    if (at < 0)
        return QString();
    const QString& line = m_lines.at(at);
    // Only the first "=" separates: "Exec=app --x=1" gives "app --x=1". String escapes are left in
    // place.
    return line.mid(line.indexOf(u'=') + 1).trimmed();
}

void IniLines::setValue(const QString& group, const QString& key, const QString& value)
{
    const QString line = key + u'=' + value;
    qsizetype header = groupLine(group);
    if (header < 0) {
        // A blank line between groups, as the files are usually written.
        if (!m_lines.isEmpty() && !m_lines.constLast().trimmed().isEmpty())
            m_lines << QString();
        m_lines << u'[' + group + u']' << line;
        return;
    }
    const qsizetype at = keyLine(header, key);
    if (at >= 0) {
        m_lines[at] = line;
        return;
    }
    // The new line goes after the group's last non-blank line, keeping the gap before the next
    // group. For "[A]", "x=1", "", "[B]" the scan stops at 3, steps back over the blank to 2 and
    // inserts there.
    qsizetype end = header + 1;
    while (end < m_lines.size() && !isGroupHeader(m_lines.at(end)))
        ++end;
    while (end > header + 1 && m_lines.at(end - 1).trimmed().isEmpty())
        --end;
    m_lines.insert(end, line);
}

QStringList IniLines::groups() const
{
    QStringList names;
    for (const QString& line : m_lines)
        if (isGroupHeader(line))
            names << groupName(line);
    return names;
}

bool IniLines::save(const QString& path) const
{
    // These apply to a new file only; an existing one passes its own permissions on to the write.
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                           | QFileDevice::ReadOther;
    if (QFileInfo::exists(path))
        permissions = QFile::permissions(path);
    return TextFile::WriteAtomically(path, text().toUtf8(), permissions);
}

// ---- search paths -------------------------------------------------------------

QString UserApplicationsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1String("/applications");
}

QString UserDefaultsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1String("/mimeapps.list");
}

QStringList UserDesktopDefaultsFiles()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QStringList files;
    for (const QString& desktop : desktopNames())
        files << config + u'/' + desktop + QLatin1String("-mimeapps.list");
    return files;
}

QStringList DefaultsSearchPath()
{
    QStringList files;
    // Within a folder the desktop-specific lists come before the general one, so they win.
    const auto addFolder = [&files](const QString& folder) {
        for (const QString& desktop : desktopNames())
            files << folder + u'/' + desktop + QLatin1String("-mimeapps.list");
        files << folder + QLatin1String("/mimeapps.list");
    };
    for (const QString& folder : configFolders())
        addFolder(folder);
    for (const QString& folder : applicationFolders())
        addFolder(folder);
    // Keeps the first occurrence of a repeated path, so the order of precedence is unchanged.
    files.removeDuplicates();
    return files;
}

QString FindDesktopEntry(const QString& desktopId)
{
    // An id is a bare file name, so anything that could name a path or a hidden file is refused.
    if (desktopId.isEmpty() || desktopId.contains(u'/') || desktopId.startsWith(u'.'))
        return QString();
    for (const QString& folder : applicationFolders()) {
        const QString direct = folder + u'/' + desktopId;
        if (QFileInfo(direct).isFile())
            return direct;
        // "vendor-name.desktop" is also the entry "vendor/name.desktop".
        QString nested = desktopId;
        // Dashes turn into slashes from the left and stay so: "a-b-c.desktop" is tried as
        // "a/b-c.desktop", then "a/b/c.desktop". A leading dash ends the loop at once.
        for (qsizetype at = nested.indexOf(u'-'); at > 0; at = nested.indexOf(u'-', at + 1)) {
            nested[at] = u'/';
            if (QFileInfo(folder + u'/' + nested).isFile())
                return folder + u'/' + nested;
        }
    }
    return QString();
}

QString DefaultDesktopId(const QString& mimeType)
{
    for (const QString& file : DefaultsSearchPath()) {
        IniLines lines;
        if (!QFileInfo(file).isFile() || !lines.load(file))
            continue;
        // Ids without an installed entry are passed over, and a list that lacks the type gives an
        // empty value, so the search moves on to the next file.
        for (const QString& id : lines.value(kDefaultApplications, mimeType).split(u';', Qt::SkipEmptyParts)) {
            if (!FindDesktopEntry(id.trimmed()).isEmpty())
                return id.trimmed();
        }
    }
    return QString();
}

QString DefaultExec(const QString& mimeType)
{
    // With no default the id is empty, which FindDesktopEntry answers with an empty path.
    const QString entry = FindDesktopEntry(DefaultDesktopId(mimeType));
    if (entry.isEmpty())
        return QString();
    IniLines lines;
    if (!lines.load(entry))
        return QString();
    return lines.value(QStringLiteral("Desktop Entry"), QStringLiteral("Exec"));
}

} // namespace XdgDefaults
