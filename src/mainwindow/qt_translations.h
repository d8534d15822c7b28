#pragma once

class QCoreApplication;
class QTranslator;

/// Installs Qt's own Chinese (zh_CN) texts into app, so that Qt's dialogs (the file dialog, the
/// buttons of a box) speak the window's language whatever the system's is. Looks first in the
/// translations folder beside the program, as the Windows zip ships them, then where Qt's
/// translations are installed (Debian's qt6-translations-l10n). Returns the translator, owned by
/// app; null, and nothing installed, where neither folder holds them: Qt's texts stay English.
QTranslator* InstallQtChineseTranslations(QCoreApplication& app);
