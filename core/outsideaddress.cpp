#include "outsideaddress.h"

#include <QUrl>

namespace OutsideAddress {

bool MayOpen(const QString& address)
{
    QString text = address;
    text.remove(QLatin1Char('\t')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    qsizetype from = 0;
    while (from < text.size() && text.at(from).unicode() <= 0x20)
        ++from;
    return !QStringView(text).mid(from).startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive);
}

QString WithoutPassword(const QString& address)
{
    // Read as the browser control reads a typed address. Only an address with a
    // password is rewritten, so every other text keeps its exact form (case,
    // encoding, a missing scheme).
    QUrl url = QUrl::fromUserInput(address);
    if (!url.isValid() || url.password().isEmpty())
        return address;
    url.setPassword(QString());
    return url.toString();
}

} // namespace OutsideAddress
