/*
 * Turns the signals of the address row into page loads and keeps the list of typed addresses. The
 * event handlers share the frame's widgets, its focus flag and bAddressListOpen. A choice from the
 * list, Enter and Go each end in NavigateDoc on the active document or in LoadNewDoc when there is
 * none; for Enter and Go a checked goNew also means a new document.
 */
#include "core/addressbar.h"

#include "core/frmdocument.h"
#include "core/frmmain.h"
#include "core/globals.h"
#include "core/outsideaddress.h"
#include "platform/widgets/comboex.h"

#include <QCheckBox>
#include <QPushButton>

AddressBar::AddressBar(frmMain* frame) : QObject(frame), m_frame(frame)
{
    ComboEx* bar = frame->AddressBar;
    connect(bar, &ComboEx::GotFocus, this, &AddressBar::AddressBar_GotFocus);
    connect(bar, &ComboEx::LostFocus, this, &AddressBar::AddressBar_LostFocus);
    connect(bar, &ComboEx::ListOpen, this, &AddressBar::AddressBar_ListOpen);
    connect(bar, &ComboEx::ListClosed, this, &AddressBar::AddressBar_ListClosed);
    connect(bar, &ComboEx::Change, this, &AddressBar::AddressBar_Change);
    connect(bar, &ComboEx::Click, this, &AddressBar::AddressBar_Click);
    connect(bar, &ComboEx::KeyDown, this, &AddressBar::AddressBar_KeyDown);
    connect(frame->Go, &QPushButton::clicked, this, &AddressBar::Go_Click);
}

QStringList AddressBar::TypedAddresses() const
{
    QStringList list;
    for (int i = 0; i < m_frame->AddressBar->Count(); ++i)
        list << m_frame->AddressBar->ItemText(i);
    return list;
}

// The typed list keeps no password; the page itself loads with it.
void AddressBar::InsertTypedAddress(const QString& text)
{
    m_frame->AddressBar->InsertItem(0, OutsideAddress::WithoutPassword(text), 4);
}

void AddressBar::InsertTypedAddressOnTop(const QString& text)
{
    // The list holds addresses without passwords, so the comparison needs the stripped form too;
    // the raw text would never equal its own stored entry and would be added again on each visit.
    const QString kept = OutsideAddress::WithoutPassword(text);
    if (m_frame->AddressBar->Count() == 0 || m_frame->AddressBar->ItemText(0) != kept)
        InsertTypedAddress(kept);
}

// The documents read the focus flag on the frame.
void AddressBar::AddressBar_GotFocus() { m_frame->g_Focus = true; }
void AddressBar::AddressBar_LostFocus() { m_frame->g_Focus = false; }
void AddressBar::AddressBar_ListOpen() { bAddressListOpen = true; }
void AddressBar::AddressBar_ListClosed() { bAddressListOpen = false; }
void AddressBar::AddressBar_Change() { m_frame->Go->setEnabled(!m_frame->AddressBar->Text().isEmpty()); }

void AddressBar::AddressBar_Click()
{
    const QString text = m_frame->AddressBar->Text();
    if (bAddressListOpen || text.isEmpty())
        return;
    frmDocument* doc = m_frame->ActiveDocument();
    if (!doc) {
        m_frame->LoadNewDoc(text);
        return;
    }
    doc->NavigateDoc(text);
    InsertTypedAddressOnTop(text);
}

void AddressBar::AddressBar_KeyDown(int keyCode, int)
{
    if (keyCode != 13)
        return;
    ComboEx* bar = m_frame->AddressBar;
    if (CtrlKeyDown)
        bar->SetText("http://www." + bar->Text() + ".com");
    // Read after the Ctrl step, so the load and the list both get the completed address rather
    // than the bare word.
    const QString text = bar->Text();
    if (text.isEmpty())
        return;
    frmDocument* doc = m_frame->ActiveDocument();
    if (!doc || m_frame->goNew->isChecked()) {
        m_frame->LoadNewDoc(text);
    } else {
        // An empty caption lets frmDocument::nameIfUnnamed give the document a new name when the
        // page has loaded.
        doc->SetCaption(QString());
        doc->NavigateDoc(text);
    }
    // Looks through the whole list, unlike AddressBar_Click, which compares with the top entry
    // alone: an address further down is neither added again nor moved up.
    if (!TypedAddresses().contains(OutsideAddress::WithoutPassword(text)))
        InsertTypedAddress(text);
}

void AddressBar::Go_Click()
{
    // The new-tab branch has no test for an empty text; AddressBar_Change disables the button
    // while the bar is empty.
    if (m_frame->goNew->isChecked())
        m_frame->LoadNewDoc(m_frame->AddressBar->Text());
    else
        AddressBar_Click();
}
