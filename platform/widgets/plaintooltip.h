#pragma once
// Tooltips that show their text literally.
//
// QToolTip renders text that merely looks like markup (a page title such as
// "<b>News</b>" or "a &lt; b") as rich text. Such text is turned into rich text
// that displays the original characters (runs of spaces and line breaks
// included); everything else is passed unchanged, so ordinary tooltips keep
// Qt's plain rendering.
#include <QString>
#include <QTextDocument>

namespace PlainToolTip {

inline QString Html(const QString& text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpacePre) : text;
}

} // namespace PlainToolTip
