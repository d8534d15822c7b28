/*
 * Hands a URL to the desktop and reports a failure in a modal box.
 */
#include "mainwindow/url_opening.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

bool OpenUrlOrSay(QWidget* parent, const QUrl& url) {
    if (QDesktopServices::openUrl(url)) return true;
    // For mailto the path is the bare mail address, without the scheme.
    const QString address = url.scheme() == QStringLiteral("mailto") ? url.path() : url.toString();
    QMessageBox::warning(
        parent, QStringLiteral("Vantor"),
        QStringLiteral("无法打开“%1”：没有找到能打开它的浏览器或邮件程序。").arg(address));
    return false;
}
