#pragma once
// The side bar's quick notes, kept in "notes.qvr" in the program folder: one
// file line per line of the notes box, each ended by CR LF, nothing else. An
// empty box is kept as one empty line. Lines are saved whole, however long,
// and the file is replaced atomically with mode 0600 (notes are private), so a
// failed write keeps the notes saved before. Reading accepts CR LF, LF and CR.
#include <QByteArray>
#include <QString>

class QPlainTextEdit;

namespace QuickNotes {

QString FilePath();

// The box text (lines joined by "\n") a file's bytes give.
QString TextFromFile(const QByteArray& bytes);
// The file's bytes for a box text.
QByteArray FileFromText(const QString& text);

// Fills the box from the file; a file that cannot be read leaves it unchanged.
bool Load(QPlainTextEdit* box, const QString& path = FilePath());
// Writes the box to the file; false (the old file kept) when that failed.
bool Save(const QPlainTextEdit* box, const QString& path = FilePath());

} // namespace QuickNotes
