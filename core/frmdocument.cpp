#include "frmdocument.h"

#include "core/globals.h"

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

QWebEngineProfile* frmDocument::SharedProfile()
{
    // The default profile is off the record; pages and their cookies must persist.
    static QWebEngineProfile* profile = new QWebEngineProfile("Tesvaran", QCoreApplication::instance());
    return profile;
}

frmDocument::frmDocument() : QWidget(nullptr), Form(this)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    WebBro = new QWebEngineView(this);
    WebBro->setPage(new QWebEnginePage(SharedProfile(), WebBro));
    layout->addWidget(WebBro);
    connect(WebBro, &QWebEngineView::titleChanged, this, [this](const QString& t) { SetCaption(t); });
}

void frmDocument::Form_Load() { ++OpenDocumentCount; }

bool frmDocument::Form_Unload()
{
    --OpenDocumentCount;
    // The window lives in its frame's subwindow, which goes with it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->deleteLater();
    return false;
}

void frmDocument::NavigateDoc(const QString& target)
{
    const QUrl url = target.isEmpty() ? QUrl("about:blank") : QUrl::fromUserInput(target);
    WebBro->load(url);
}

QString frmDocument::LocationURL() const { return WebBro->url().toString(); }
QString frmDocument::LocationName() const { return WebBro->title(); }

void frmDocument::RefreshDoc() { WebBro->reload(); }
void frmDocument::StopDoc() { WebBro->stop(); }
void frmDocument::GoBackDoc() { WebBro->back(); }
void frmDocument::GoForwardDoc() { WebBro->forward(); }
void frmDocument::SetAutoRefresh(int seconds) { m_autoRefresh = seconds; }
int frmDocument::AutoRefreshSeconds() const { return m_autoRefresh; }
