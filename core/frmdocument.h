#pragma once
// One page in one tab: the document window hosting the browser control. Its
// index (1-based position among the documents) is kept as text in the control's
// Tag; navigator row i and tab i belong to document i.
#include "platform/forms/forms.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>

class VbTimer;
class WBCustomizer;
class WebBrowser;

class frmDocument : public QWidget, public Form
{
    Q_OBJECT
public:
    frmDocument();
    ~frmDocument() override;

    // Public operations.
    void SetDownloadOptions();
    void ModifyTabCaption(int theTab, const QString& sTitle);
    QString LocationURL() const;
    QString LocationName() const;
    void RefreshDoc();
    void StopDoc();
    void NavigateDoc(const QString& sURL);
    void SilentDoc(bool bSilent);
    bool GoBackDoc();
    void GoForwardDoc();
    void RegisterAsBrowser();
    bool ExecWBDoc(int cmdid, int cmdexecopt, const QVariant& invar, QVariant* outvar);
    // The text size back to medium.
    void ResetZoom();

    // Auto-refresh: a period in seconds read as the timer's interval, so 1000
    // ticks make one period; 0 stops it.
    void SetAutoRefresh(int seconds);
    int AutoRefreshSeconds() const;

    // The frame's area made this document its active one, or another one.
    void MdiActivated() { Form_Activate(); }
    void MdiDeactivated() { Form_Deactivate(); }

    int Index() const;
    void SetIndex(int index);
    WebBrowser* Browser() const { return WebBrowser1; }

    bool bTabAlreadyDeleted = false;
    WBCustomizer* CustomWB = nullptr;

    // State the frame and the tab actions read.
    bool FirstNavigation = true;
    int16_t AutoRefreshTicks = 0;
    int16_t LoadPercent = 0;
    bool IsActive = false;
    bool IsSecure = false;
    bool IsLoading = false;
    // The process rendering the page ended; cleared when the page loads again.
    bool PageCrashed = false;
    bool ZoomBusy = false;
    int16_t ZoomPercent = 100;

    VbTimer* Highlight = nullptr;
    VbTimer* tmrAutoRefresh = nullptr;
    VbTimer* tmrKillWindow = nullptr;
    VbTimer* tmrKillPopup = nullptr;
    VbTimer* tmrSilent = nullptr;

    // Stands for the control's default member: this document's browser.
    WebBrowser* WebBrowser1 = nullptr;

    void ZoomIn();
    void ZoomOut();

    // The message hook.
    int WBMessages_ShowMessage(const QString& Prompt, int Buttons, const QString& title, const QString& HelpFile,
                               int Context);
    void WBMessages_ShowHelp();

    // Plays the popup sound (when wanted); one player for the program.
    static void PlayPopupSound();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Resize() override;
    bool Form_QueryUnload(UnloadMode mode) override;
    bool Form_Unload() override;

private:
    // Enter in the address bar empties the caption for the coming page: a load
    // that ends without a title of its own, or a jump within the page, names
    // the page again.
    void nameIfUnnamed();
    // The address bar shows where the active page is, unless the user is
    // editing it.
    void followAddress();
    void WebBro_BeforeNavigate2(WebBrowser* pDisp, const QString& url, int flags, const QString& TargetFrameName,
                                const QByteArray& PostData, const QString& Headers, bool* Cancel);
    void WebBro_NewWindow2(WebBrowser** ppDisp, bool* Cancel);
    void WebBro_ProgressChange(int Progress, int ProgressMax);
    void WebBro_SetSecureLockIcon(int SecureLockIcon);
    void WebBro_StatusTextChange(const QString& text);
    void WebBro_TitleChange(const QString& text);
    void WebBro_WindowClosing(bool IsChildWindow, bool* Cancel);
    void WebBro_PageCrashed();
    void Highlight_Timer();
    void tmrAutoRefresh_Timer();
    void tmrKillWindow_Timer();
    void tmrKillPopup_Timer();
    void tmrSilent_Timer();
    // The popup indicator stops blinking and shows the killer's on/off icon.
    void endPopupBlink();
    void setStatus1(const QString& text);
    void setProgressTag(const QString& percent);

    // Navigations the program itself started (typed, chosen, opened): only they
    // may switch the Flash setting with the ENABLEFLASH address.
    QString m_ownNavigation;
};
