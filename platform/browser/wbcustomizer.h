#pragma once
// The page helper: a form-field store with its file, form filling, Flash
// stopping, zoom, the new-window flag, the page's travel log and a reader of
// the visited-address history.
//
// Field store: entries (name, value, credit flag) in the order added; names may
// repeat; a name is looked up without regard to case and the first entry wins.
// Its file ("form.bin") is our own versioned format, written atomically with
// mode 0600: the entries in order, and the values of the credit entries (card
// data) in one block. While card protection is on, that block is encrypted with
// AES-256-GCM under a key derived (PBKDF2-HMAC-SHA256, random salt kept in the
// file) from the form-data password; it is never stored under a built-in key.
// A block that cannot be opened (no password or a wrong one given in this run)
// loads as locked entries: their values read as "" and are never filled in,
// and a later save writes the same block back unchanged, so card data that
// could not be seen is not lost. A save that brings card values of its own
// over such a block stores them under the password given in this run, or,
// when none was, keeps the block and reports that its card values were not
// stored; the other entries are written either way. A missing file loads as an empty store; a
// damaged or foreign one as an empty store and a failure; loading never writes.
//
// Form filling puts values only into fields a person can see and use: text-like
// inputs, text areas and selects that are shown, enabled, editable and still
// empty (a select still on its default choice), in the page and in its
// same-origin frames; never hidden, password, file, check-box or radio inputs.
// A field's name (or id) takes the value of the first entry whose name occurs
// in it, case ignored; a select takes the first such entry that one of its
// options carries (as value or text). The values reach the page only as JSON
// data handed to a script that runs in a world of its own, which the page's
// scripts cannot reach.
#include <QList>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>

#include "platform/browser/urlhistorystore.h"

class WebBrowser;

class WBCustomizer
{
public:
    struct Field {
        QString name;
        QString value;
        bool isCredit = false;
        // A card value whose encrypted block was not opened: value is "".
        bool locked = false;
    };

    WBCustomizer() = default;
    WBCustomizer(const WBCustomizer&) = delete;
    WBCustomizer& operator=(const WBCustomizer&) = delete;

    // --- binding -----------------------------------------------------------
    void SetBrowser(WebBrowser* browser) { m_browser = browser; }
    WebBrowser* Browser() const { return m_browser; }

    // --- field store -------------------------------------------------------
    // True for a good file and for a missing one (an empty store); false, with
    // an empty store, for a file that is damaged, foreign or unreadable.
    bool LoadFields(const QString& path);
    // False (and the old file untouched) when the file cannot be written, or
    // when card values would have to be stored while protection is on and no
    // form-data password was given. False too, with every other entry written
    // and the locked block kept, when card values would replace a locked block
    // and no password was given in this run.
    bool SaveFields(const QString& path) const;
    void ClearFields();
    void AddField(const QString& name, const QString& value, bool isCredit);
    // The first value added under name (case ignored); "" and false if absent.
    bool GetField(const QString& name, QString& value) const;
    QString GetField(const QString& name) const;
    QList<Field> Fields() const;

    // Card protection for the whole process, as the options set it: while on,
    // card values are written only encrypted. The password is kept in memory
    // for this run only (every password given is tried when a block is opened;
    // the last one given encrypts) and wiped when the process ends. An empty
    // password adds nothing.
    static void SetCardProtection(bool on);
    static bool CardProtection();
    static void SetFormDataPassword(const QString& password);
    static void ForgetFormDataPasswords();

    // --- the page ----------------------------------------------------------
    bool SkipCredit() const { return m_skipCredit; }
    void SetSkipCredit(bool skip) { m_skipCredit = skip; }
    // Fills the page's forms (credit entries left out while skipCredit or
    // SkipCredit is true); done gets the number of fields filled, or -1 when
    // the page could not be reached. False when no browser is bound.
    bool FillForm(bool skipCredit, std::function<void(int filled)> done = {});

    // Replaces the page's Flash content by a placeholder; a real click on it
    // navigates to FlashPlaceholderUrl(). done gets the number replaced.
    bool DisableFlash(std::function<void(int replaced)> done = {});
    // An address ending in "ENABLEFLASH" that carries a random token made at
    // start, which no page can know.
    static QString FlashPlaceholderUrl();
    // Whether url is that placeholder (and not a page's look-alike).
    static bool IsFlashPlaceholder(const QString& url);

    // Zoom in percent of the page's size; 0 before a browser is bound.
    int16_t Zoom() const;
    bool SetZoom(int16_t percent);

    // Whether the user asked for the window of the new-window event now being
    // handled; callers reset it.
    bool UserInitiated() const;
    void SetUserInitiated(bool value);

    // --- travel log --------------------------------------------------------
    int BackCount() const;
    int ForwardCount() const;
    // index 1 is the nearest entry in that direction.
    bool GetHistoryElement(bool isBack, int index, QString& title, QString& url) const;

    // --- visited addresses -------------------------------------------------
    // A snapshot of the history store, newest first, aged against now.
    bool LoadHistory(const QDateTime& now = QDateTime::currentDateTimeUtc());
    int HistoryCount() const { return m_history.size(); }
    bool GetHistoryItem(int16_t index, QString& title, QString& url, double& ageDays) const;
    void ReleaseHistory() { m_history.clear(); }

private:
    struct Entry {
        QString name;
        QString value;
        bool isCredit = false;
        bool locked = false;
        int cardIndex = -1; // into m_sealed while locked
    };
    struct Retained {
        int position = 0;
        Entry entry;
    };

    // Opens the sealed block with a password given in this run, if it can.
    void tryUnlock() const;
    QString fillScript(bool skipCredit) const;

    QPointer<WebBrowser> m_browser;
    mutable QList<Entry> m_entries;
    // Locked card entries taken out by ClearFields; written back by a save
    // that adds no card values of its own.
    mutable QList<Retained> m_retained;
    // The loaded file's encrypted card block while it stays unopened.
    mutable QByteArray m_sealed;
    mutable int m_triedKeys = -1;
    bool m_skipCredit = false;
    QList<UrlHistoryStore::Entry> m_history;
};
