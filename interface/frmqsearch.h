#pragma once
// The quick-search window: a query box with its history (newest first, no
// limit, duplicates kept), the search kind (web pages or newsgroups) and the
// search button. A search opens the service's results in a new tab.
//
// It is loaded once and then only hidden and shown again, so the history and
// the kind live in memory until the program ends; its unload (at the frame's
// shut-down) writes them, with its position, to the settings store. While it
// is on screen it is application-modal over the frame and NoModalDialog is
// False, which keeps the frame's shortcuts off exactly then.
#include "platform/forms/forms.h"

#include <QDialog>
#include <QString>

class ComboEx;
class QLabel;
class QPushButton;

class frmQSearch : public QDialog, public Form
{
    Q_OBJECT
public:
    // Owned by the frame when there is one.
    frmQSearch();

    // Search kinds: the positions of vbalCboEx2's entries.
    enum Kind { Web = 0, Groups = 1 };

    // The address a search for the query box's text opens: the service's
    // host, its path and the query as EncodeQuery gives it (and the groups
    // service's tail).
    static QString SearchAddress(const QString& text, bool groups);
    // The query in the address: trimmed of spaces, percent-encoded as UTF-8,
    // each remaining space a "+" (two spaces give "++").
    static QString EncodeQuery(const QString& text);

    // The services' scheme and host, no trailing slash; from the build
    // settings unless a test points them elsewhere.
    struct Hosts {
        QString web;
        QString groups;
    };
    static Hosts SearchHosts();
    static void SetSearchHosts(const Hosts& hosts);

    // Loads the default instance when it is not loaded and shows it, modal,
    // when it is not visible; once the frame is closing nothing happens.
    static void ShowDefault();
    // What a privacy cleaning calls: the query history is emptied (the window is
    // loaded, hidden, for this when it is not), so its unload stores the empty
    // list. False once the frame is closing (no window can be loaded then).
    static bool ClearSearchList();

    // Shown modally when not visible: the state it was hidden in comes back.
    void ShowWindow();

    ComboEx* vbalCboEx1 = nullptr; // the query box
    ComboEx* vbalCboEx2 = nullptr; // the search kind
    QPushButton* Command1 = nullptr;
    QLabel* Label1 = nullptr; // string 4001
    QLabel* Label2 = nullptr; // 4002 "Method"
    QLabel* Label3 = nullptr; // 4003 "Search"
    QLabel* Image1 = nullptr;

    void Command1_Click();
    void vbalCboEx1_Change();
    void vbalCboEx1_KeyDown(int keyCode, int shift);
    void vbalCboEx2_KeyDown(int keyCode, int shift);

    // Esc outside the combos: hidden as by Esc in them.
    void reject() override;

protected:
    void Form_Load() override;
    // The close box hides the window; only the program's end unloads it.
    bool Form_QueryUnload(UnloadMode mode) override;
    bool Form_Unload() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void comboKeyDown(int keyCode);
    // Hidden, and the frame has the focus again.
    void hideToFrame();
};
