#pragma once
// The small dialog a site (or a proxy) behind HTTP authentication gets: who
// asks (host and realm, as the server sent them), a user name and a password.
//
// Host and realm come from outside and are shown as plain text only.
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

class LoginDialog : public QDialog
{
    Q_OBJECT
public:
    // failed: the last user name and password given for this host and realm
    // were refused, which the dialog says in a line of its own.
    LoginDialog(const QString& host, const QString& realm, bool proxy, bool failed, QWidget* parent = nullptr);

    QString userName() const;
    QString password() const;

private:
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
};
