#pragma once

class QUrl;
class QWidget;

/// Asks the desktop to open url (a browser for a page, the mail program for mailto:). When
/// nothing opens it, says so in a warning box over parent, and returns false.
bool OpenUrlOrSay(QWidget* parent, const QUrl& url);
