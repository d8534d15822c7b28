#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class UrlLabel;

/// The About dialog: the program's name and icon, the running version, five lines on what the
/// program is for, links to the maker's home page and e-mail address, and the licence. Fixed in
/// size, with only a close button in its title bar; Button1 has the focus when it opens, and Tab
/// goes on to the two links, which Enter opens, and the text.
class TFormAbout : public QDialog {
    Q_OBJECT

  public:
    explicit TFormAbout(QWidget* owner);

    QLabel* Label5 = nullptr;
    UrlLabel* RzURLLabel4 = nullptr;  ///< the home page
    QLabel* Label6 = nullptr;
    UrlLabel* RzURLLabel1 = nullptr;  ///< the e-mail address
    QLabel* LabelLicence = nullptr;   ///< the project's licence, and where the others are told
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;  ///< the version text, set by the main window before showing
    QPushButton* Button1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

  public slots:
    /// Closes the dialog.
    void Button1Click();
};
