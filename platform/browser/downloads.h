#pragma once
// Files the engine does not show (a link to an archive, an answer marked as an
// attachment) are saved where the user says: a save dialog over the window of
// the page that asked, starting in the user's download folder with the name
// the engine suggests; then a small window of the download's own shows its
// progress, with Cancel. The window closes itself once the file is whole; a
// failure says which file and why. The downloaded file is never opened.
//
// The engine writes into a partial file next to the chosen one, named
// "<file>.part" (its own "<file>.part.download" while it writes); only a whole
// download gets the chosen name (replacing a file
// the user chose to overwrite at that moment, not before), so a file with the
// chosen name is never a cut-off one. What was written goes whenever a
// download does not end whole: Cancel, a failure, its window closed, or the
// window going away with the frame it belongs to. At exit the program cancels
// what still runs the same way.
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QWebEngineDownloadRequest;

namespace Downloads {

// The folder the save dialog starts in: the user's download folder, else the
// home folder.
QString StartFolder();

// The partial file a download to path is written to until it is whole.
QString PartialPath(const QString& path);

// Answers a download the engine asks about (not a page's own save), inside
// the profile's downloadRequested: asks where to save it and, unless the user
// cancels, accepts it and shows its window. Left unaccepted, the engine drops
// it.
void Start(QWebEngineDownloadRequest* request);

} // namespace Downloads

// The window of one running download.
class DownloadWindow : public QWidget
{
    Q_OBJECT
public:
    // Runs the accepted request, whose partial file becomes path when whole.
    // A top-level window over owner (when there is one), which it goes with.
    DownloadWindow(QWebEngineDownloadRequest* request, const QString& path, QWidget* owner);
    // Cancels a download that still runs and removes what it wrote.
    ~DownloadWindow() override;

    QString Path() const { return m_path; }
    QString ProgressText() const;

    // Every download window shown now.
    static QList<DownloadWindow*> Open();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showProgress();
    void onStateChanged();
    void cancel();
    // Cancels, removes what was written and says why.
    void endWithFailure(const QString& reason);
    void fail(const QString& reason);
    bool running() const;

    QPointer<QWebEngineDownloadRequest> m_request;
    QString m_path;
    QString m_partial;
    QLabel* m_name = nullptr;
    QLabel* m_bytes = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
    qint64 m_mostReceived = 0;
    bool m_ended = false;
};
