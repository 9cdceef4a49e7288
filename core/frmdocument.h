#pragma once
// One page in one tab: the document window hosting the browser control.
#include "platform/forms.h"

#include <QWidget>

class QWebEngineView;
class QWebEngineProfile;

class frmDocument : public QWidget, public Form
{
    Q_OBJECT
public:
    frmDocument();

    void NavigateDoc(const QString& target);
    QString LocationURL() const;
    QString LocationName() const;
    void RefreshDoc();
    void StopDoc();
    void GoBackDoc();
    void GoForwardDoc();
    // Auto-refresh period in seconds; 0 = off.
    void SetAutoRefresh(int seconds);
    int AutoRefreshSeconds() const;
    bool IsLoading = false;

    QWebEngineView* WebBro = nullptr;

    // The one on-disk profile every page shares.
    static QWebEngineProfile* SharedProfile();

protected:
    void Form_Load() override;
    bool Form_Unload() override;

private:
    int m_autoRefresh = 0;
};
