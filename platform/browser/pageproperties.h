#pragma once
// The page's properties: its title, its address and whether the connection is
// secure. Read-only; OK closes it.
#include <QDialog>

class QLabel;

class PageProperties : public QDialog
{
    Q_OBJECT
public:
    PageProperties(const QString& title, const QString& address, bool secure, QWidget* parent = nullptr);

    // What the three rows show.
    QString TitleText() const;
    QString AddressText() const;
    QString SecurityText() const;

private:
    QLabel* m_title = nullptr;
    QLabel* m_address = nullptr;
    QLabel* m_security = nullptr;
};
