#pragma once
// The address row's behaviour: what the bar does on focus, on a choice from its
// list, on Enter and on the Go button, and the list of typed addresses. The
// frame owns one and keeps the row's widgets; this wires their signals.
#include <QObject>
#include <QStringList>

class frmMain;

class AddressBar : public QObject
{
    Q_OBJECT
public:
    explicit AddressBar(frmMain* frame);

    // The bar's list, top first.
    QStringList TypedAddresses() const;
    // Both keep the address without its password.
    void InsertTypedAddress(const QString& text);
    // Unless it already stands at the top.
    void InsertTypedAddressOnTop(const QString& text);

private:
    void AddressBar_GotFocus();
    void AddressBar_LostFocus();
    void AddressBar_ListOpen();
    void AddressBar_ListClosed();
    void AddressBar_Change();
    void AddressBar_Click();
    void AddressBar_KeyDown(int keyCode, int shift);
    void Go_Click();

    frmMain* m_frame;
    // Between ListOpen and ListClosed: a Click meanwhile loads nothing.
    bool bAddressListOpen = false;
};
