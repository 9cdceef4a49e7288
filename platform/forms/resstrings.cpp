#include "platform/forms/resstrings.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>

namespace {

// Only \n, \t and \\ are escapes; a backslash before anything else stays as
// written, so a stray one in the table shows up instead of eating a character.
QString Unescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()) {
            switch (text[i + 1].unicode()) {
            case u'n':
                out += u'\n';
                ++i;
                continue;
            case u't':
                out += u'\t';
                ++i;
                continue;
            case u'\\':
                out += u'\\';
                ++i;
                continue;
            default:
                break;
            }
        }
        out += text[i];
    }
    return out;
}

// A strict decimal id: digits only, no sign, no blanks.
std::optional<int> ParseId(QStringView field)
{
    if (field.isEmpty() || field.size() > 9)
        return std::nullopt;
    int id = 0;
    for (const QChar c : field) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        id = id * 10 + (c.unicode() - u'0');
    }
    return id;
}

QHash<int, QString> ReadTable()
{
    QHash<int, QString> table;
    QFile file(QStringLiteral(":/strings.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return table;
    const QString content = QString::fromUtf8(file.readAll());
    const QList<QStringView> lines = QStringView(content).split(u'\n');
    for (QStringView line : lines) {
        // A checkout with CR LF endings must not put a CR at the end of every
        // text; blanks before it are part of the text and stay.
        if (line.endsWith(u'\r'))
            line.chop(1);
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0)
            continue;
        const std::optional<int> id = ParseId(line.left(tab));
        if (!id)
            continue;
        table.insert(*id, Unescape(line.mid(tab + 1)));
    }
    return table;
}

const QHash<int, QString>& Table()
{
    // Read on first use: the resource is registered by then, and the program
    // pays nothing for the table until a window asks for a text.
    static const QHash<int, QString> table = ReadTable();
    return table;
}

} // namespace

std::optional<QString> LoadResString(int id)
{
    const QHash<int, QString>& table = Table();
    const auto it = table.constFind(id);
    if (it == table.constEnd())
        return std::nullopt;
    return *it;
}
