#include "platform/browser/downloads.h"

#include "platform/forms/msgbox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>

namespace {

QList<DownloadWindow*>& openWindows()
{
    static QList<DownloadWindow*> windows;
    return windows;
}

// The window of the page that asked, when it still has one on screen.
QWidget* ownerOf(QWebEngineDownloadRequest* request)
{
    QWebEnginePage* page = request->page();
    QWebEngineView* view = page ? QWebEngineView::forPage(page) : nullptr;
    return view ? view->window() : nullptr;
}

// The name to offer: the engine's suggestion, which the server chose, made a
// plain name in the folder (no folder part of its own).
QString offeredName(const QWebEngineDownloadRequest* request)
{
    QString name = request->suggestedFileName();
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QChar(0), QLatin1Char('_'));
    name = name.trimmed();
    return name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ? QStringLiteral("download")
                                                                                        : name;
}

// The engine's own file while it writes (it renames it to the file it was
// given when done).
QString engineFileOf(const QString& partial) { return partial + QStringLiteral(".download"); }



// Gives the whole file its name, replacing a file already there in one step.
bool moveOver(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

void removeIfPresent(const QString& path)
{
    if (!path.isEmpty() && QFileInfo(path).isFile())
        QFile::remove(path);
}

// What a download that did not end whole wrote, in whichever of its two names.
void removePartial(const QString& partial)
{
    if (partial.isEmpty())
        return;
    removeIfPresent(partial);
    removeIfPresent(engineFileOf(partial));
}

QString sizeText(qint64 bytes) { return QLocale().formattedDataSize(bytes); }

// Ends every running download before the engine goes: the engine would only
// interrupt them and keep what they wrote.
void cancelAllAtExit()
{
    static bool hooked = false;
    if (hooked)
        return;
    hooked = true;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, []() {
        const QList<DownloadWindow*> windows = DownloadWindow::Open();
        for (DownloadWindow* w : windows)
            delete w;
    });
}

} // namespace

namespace Downloads {

QString StartFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

QString PartialPath(const QString& path)
{
    // Never over a file of the user's that happens to bear the name.
    QString partial = path + QStringLiteral(".part");
    for (int n = 1; QFileInfo::exists(partial) || QFileInfo::exists(engineFileOf(partial)); ++n)
        partial = QStringLiteral("%1.%2.part").arg(path).arg(n);
    return partial;
}

void Start(QWebEngineDownloadRequest* request)
{
    QPointer<QWebEngineDownloadRequest> guard(request);
    QPointer<QWidget> owner(ownerOf(request));

    Dialogs::FileRequest ask;
    ask.save = true;
    ask.title = DownloadWindow::tr("Save File");
    ask.directory = QDir(StartFolder()).filePath(offeredName(request));
    ask.owner = owner;
    const std::optional<QString> chosen = Dialogs::GetFile(ask);
    // The dialog ran its own event loop: the page, its window or the request
    // may have gone meanwhile.
    if (!chosen || chosen->isEmpty() || !guard || guard->state() != QWebEngineDownloadRequest::DownloadRequested)
        return;

    const QFileInfo target(*chosen);
    const QString path = target.absoluteFilePath();
    const QFileInfo partial(PartialPath(path));
    request->setDownloadDirectory(partial.absolutePath());
    request->setDownloadFileName(partial.fileName());
    request->accept();
    cancelAllAtExit();
    auto* window = new DownloadWindow(request, path, owner);
    window->show();
}

} // namespace Downloads

DownloadWindow::DownloadWindow(QWebEngineDownloadRequest* request, const QString& path, QWidget* owner)
    : QWidget(owner, Qt::Dialog), m_request(request), m_path(path),
      m_partial(QDir(request->downloadDirectory()).filePath(request->downloadFileName()))
{
    setObjectName(QStringLiteral("DownloadWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Downloading %1").arg(QFileInfo(path).fileName()));

    m_name = new QLabel(QFileInfo(path).fileName(), this);
    // The name comes from the server: shown as it is, never as markup.
    m_name->setTextFormat(Qt::PlainText);
    m_name->setObjectName(QStringLiteral("name"));
    m_bytes = new QLabel(this);
    m_bytes->setObjectName(QStringLiteral("bytes"));
    m_bar = new QProgressBar(this);
    m_bar->setTextVisible(false);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_name);
    layout->addWidget(m_bar);
    layout->addWidget(m_bytes);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    connect(m_cancel, &QPushButton::clicked, this, &DownloadWindow::cancel);
    connect(request, &QWebEngineDownloadRequest::receivedBytesChanged, this, &DownloadWindow::showProgress);
    connect(request, &QWebEngineDownloadRequest::totalBytesChanged, this, &DownloadWindow::showProgress);
    // From the event loop, not inside the engine's report: the end may show a
    // message box, whose loop must not run inside an engine callback.
    connect(request, &QWebEngineDownloadRequest::stateChanged, this, &DownloadWindow::onStateChanged,
            Qt::QueuedConnection);
    openWindows().append(this);
    showProgress();
}

DownloadWindow::~DownloadWindow()
{
    openWindows().removeAll(this);
    // Whole before the news of it came: it still takes its name.
    if (!m_ended && m_request && m_request->state() == QWebEngineDownloadRequest::DownloadCompleted) {
        m_ended = true;
        if (moveOver(m_partial, m_path))
            return;
    }
    if (m_request && !m_request->isFinished())
        m_request->cancel();
    // Gone already when the download ended whole (it took the chosen name).
    removePartial(m_partial);
}

QList<DownloadWindow*> DownloadWindow::Open() { return openWindows(); }

QString DownloadWindow::ProgressText() const { return m_bytes->text(); }

bool DownloadWindow::running() const
{
    return m_request && !m_ended && !m_request->isFinished();
}

void DownloadWindow::showProgress()
{
    if (!m_request)
        return;
    const qint64 received = m_request->receivedBytes();
    const qint64 total = m_request->totalBytes();
    if (received < m_mostReceived && !m_ended) {
        // The connection was lost and the server cannot go on from where it
        // stopped: the engine starts over from nothing, quietly, and may never
        // say that it gave up. The download has failed.
        m_ended = true;
        QMetaObject::invokeMethod(this, [this]() { endWithFailure(tr("the connection was cut off")); },
                                  Qt::QueuedConnection);
        return;
    }
    m_mostReceived = received;
    if (total > 0) {
        m_bytes->setText(tr("%1 of %2").arg(sizeText(received), sizeText(total)));
        m_bar->setRange(0, 1000);
        m_bar->setValue(int(std::clamp<qint64>(received * 1000 / total, 0, 1000)));
    } else {
        m_bytes->setText(tr("%1 of unknown size").arg(sizeText(received)));
        m_bar->setRange(0, 0);
    }
}

void DownloadWindow::onStateChanged()
{
    if (!m_request || m_ended)
        return;
    const QString partial = m_partial;
    switch (m_request->state()) {
    case QWebEngineDownloadRequest::DownloadCompleted:
        m_ended = true;
        if (!moveOver(partial, m_path)) {
            // Whole, so kept: under the name it arrived with, which is said.
            m_partial.clear();
            fail(tr("the finished file could not be given its name; it is kept as %1")
                     .arg(QDir::toNativeSeparators(partial)));
            return;
        }
        close();
        return;
    case QWebEngineDownloadRequest::DownloadCancelled:
        m_ended = true;
        removePartial(partial);
        close();
        return;
    case QWebEngineDownloadRequest::DownloadInterrupted: {
        m_ended = true;
        const QString reason = m_request->interruptReasonString();
        endWithFailure(reason.isEmpty() ? tr("unknown error") : reason);
        return;
    }
    default:
        return;
    }
}

void DownloadWindow::cancel()
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_request && !m_request->isFinished())
        m_request->cancel();
    removePartial(m_partial);
    close();
}

void DownloadWindow::endWithFailure(const QString& reason)
{
    // The engine keeps what it wrote, for resuming; this program does not resume.
    if (m_request && !m_request->isFinished())
        m_request->cancel();
    removePartial(m_partial);
    fail(reason);
}

void DownloadWindow::fail(const QString& reason)
{
    hide();
    QPointer<DownloadWindow> self(this);
    // The file's name comes from the server: on a line after the first, so
    // the box never takes it for markup.
    MsgBox(tr("The download failed: %1.\n\n%2").arg(reason, QDir::toNativeSeparators(m_path)),
           MsgBoxStyle::OKOnly | MsgBoxStyle::Critical, tr("Download"));
    // The box ran its own event loop: the owner may have taken this window along.
    if (self)
        deleteLater();
}

void DownloadWindow::closeEvent(QCloseEvent* event)
{
    // Closing the window is cancelling the download.
    if (running())
        cancel();
    event->accept();
}
