#include "interface/quicknotes.h"

#include "platform/storage/textfile.h"
#include "platform/system/apppath.h"

#include <QFile>
#include <QPlainTextEdit>

namespace QuickNotes {

QString FilePath() { return AppPath() + "/notes.qvr"; }

QString TextFromFile(const QByteArray& bytes) { return TextFile::SplitLines(TextFile::Decode(bytes)).join('\n'); }

QByteArray FileFromText(const QString& text)
{
    // The box's logical lines: a line end at the very end starts one more
    // (empty) line, and an empty box is one empty line.
    QString normal = text;
    normal.replace("\r\n", "\n").replace('\r', '\n').replace(QChar::LineSeparator, '\n')
        .replace(QChar::ParagraphSeparator, '\n');
    return TextFile::JoinLinesCrLf(normal.split('\n'));
}

bool Load(QPlainTextEdit* box, const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    box->setPlainText(TextFromFile(bytes));
    return f.error() == QFileDevice::NoError;
}

bool Save(const QPlainTextEdit* box, const QString& path)
{
    return TextFile::WriteAtomically(path, FileFromText(box->toPlainText()));
}

} // namespace QuickNotes
