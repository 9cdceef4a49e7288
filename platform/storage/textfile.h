#pragma once
// Text files the program keeps: UTF-8 with CR LF where the format has line ends;
// readers accept CR LF, LF and CR and read bytes that are not UTF-8 as Latin-1.
// Every write goes through QSaveFile, so a failed write keeps the old file.
#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>

namespace TextFile {

// UTF-8 when the bytes are valid UTF-8, else Latin-1 (nothing is lost either way).
QString Decode(const QByteArray& bytes);

// Lines ended by CR LF, LF or CR; a last line without an end is a line; the end
// of the last line adds no empty line. Empty text gives no lines.
QStringList SplitLines(const QString& text);

// Each line followed by CR LF.
QByteArray JoinLinesCrLf(const QStringList& lines);

// Replaces the file with the bytes atomically; the permissions are set before the
// new file takes the old one's place. False when anything failed.
bool WriteAtomically(const QString& path, const QByteArray& bytes,
                     QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner);

} // namespace TextFile
