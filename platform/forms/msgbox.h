#pragma once
// Message boxes with the classic style flags and result codes, and the common
// file/colour/font dialogs. Every one goes through a replaceable responder so
// that tests answer them without a modal loop.
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QWidget;

#include <functional>
#include <optional>

namespace MsgBoxStyle {
enum : int {
    OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5,
    Critical = 16, Question = 32, Exclamation = 48, Information = 64,
    DefaultButton2 = 256, DefaultButton3 = 512
};
}

namespace MsgBoxResult {
enum : int { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
}

// Shows a message box (modal) and returns the code of the button pressed.
int MsgBox(const QString& prompt, int style = MsgBoxStyle::OKOnly, const QString& title = QString());

namespace Dialogs {

struct FileRequest {
    bool save = false;
    QString title;
    QString directory;
    QString filter;
    // The window the dialog belongs to; when null or hidden, the open dialog,
    // the active window or the shown main window.
    QWidget* owner = nullptr;
    // When set, receives the filter the user left chosen (one of filter's).
    QString* selectedFilter = nullptr;
};

// A file chosen by the user; std::nullopt when cancelled.
std::optional<QString> GetFile(const FileRequest& request);
std::optional<QColor> GetColor(const QColor& initial, const QString& title = QString());
// scalableOnly: the dialog lists only fonts that scale to any size.
std::optional<QFont> GetFont(const QFont& initial, const QString& title = QString(), bool scalableOnly = false);

// What a test sees of a message box it answers.
struct MessageSeen {
    QString prompt;
    int style = 0;
    QString title;
};

// Replaces the real dialogs. Each callback gets the request and returns the answer.
struct Responder {
    std::function<int(const MessageSeen&)> message;
    std::function<std::optional<QString>(const FileRequest&)> file;
    std::function<std::optional<QColor>(const QColor&)> color;
    std::function<std::optional<QFont>(const QFont&)> font;
};

// Installs a responder (an empty one restores the real dialogs).
void SetResponder(Responder responder);

} // namespace Dialogs
