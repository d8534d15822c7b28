/*
 * Builds the whole dialog in its constructor at fixed pixel positions, without a layout, so a text
 * changed later does not move or resize anything by itself. Every widget is a child of the dialog
 * and is deleted with it. The caller may still change the public labels between construction and
 * exec().
 */
#include "mainwindow/UnitFormAbout.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "mainwindow/frame_centring.h"
#include "mainwindow/layout_helpers.h"
#include "mainwindow/url_label.h"
#include "mainwindow/vantor_fonts.h"
#include "refresh/vantor_texts.h"

namespace {

// The alignment passed in is the horizontal part only; vertical centring is added to it here.
QLabel* MakeLabel(const QString& text, QWidget* parent, Qt::Alignment alignment = Qt::AlignLeft) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

}  // namespace

TFormAbout::TFormAbout(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("关于"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(422, 347);
    // The callback dereferences owner, so the dialog cannot do with a null one.
    CentreByFrame(this, [owner] { return owner->frameGeometry(); });
    // The children inherit this font, except where a label sets its own below.
    setFont(LayoutFont(12));
    // Starting from a copy of the current palette keeps the other colour roles as they are.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setPixmap(QPixmap(QStringLiteral(":/vantor/vantor.png")));
    Image1->setGeometry(31, 24, 32, 32);

    Label1 = MakeLabel(QStringLiteral("Vantor"), this);
    Label1->setFont(LayoutFont(19, true));
    SetTextColour(Label1, QColor(20, 118, 31));
    // The size is fitted after the font is set, since adjustSize measures the text in the font the
    // label has at that moment.
    Label1->move(88, 26);
    Label1->adjustSize();

    // A stand-in until the main window puts its version text here, before the dialog is shown.
    Label2 = MakeLabel(QStringLiteral("(Ver 2.6)"), this);
    Label2->setFont(LayoutFont(16, true));
    SetTextColour(Label2, QColor(128, 0, 128));
    Label2->move(167, 90);
    Label2->adjustSize();

    // Button1 is made first so that it leads the tab order and has the focus on opening.
    Button1 = new QPushButton(QStringLiteral("关闭"), this);
    Button1->setGeometry(288, 312, 89, 25);
    // A pressed button is also hovered and both rules weigh the same, so the pressed rule has to
    // come last to win.
    Button1->setStyleSheet(QStringLiteral(
        "QPushButton { background: rgb(190, 218, 241); border: 1px solid rgb(0, 60, 116); }"
        "QPushButton:hover { background: rgb(214, 233, 248); }"
        "QPushButton:pressed { background: rgb(160, 196, 228); }"));
    connect(Button1, &QPushButton::clicked, this, &TFormAbout::Button1Click);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    // Each line of the text stays on one line; one wider than the box is reached with the
    // horizontal scroll bar.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tab goes on to the links rather than into the text.
    Memo1->setTabChangesFocus(true);
    Memo1->setPlainText(
        QStringLiteral("Vantor\n"
                       "(1)显示电脑启动时间、关机时间、登录用户等信息；\n"
                       "(2)绘制工作时间统计图；\n"
                       "(3)发现是否有人偷偷使用您的电脑；\n"
                       "(4)监测儿童过度使用电脑。"));
    Memo1->setGeometry(32, 120, 369, 113);

    Label5 = MakeLabel(QStringLiteral("主页:"), this, Qt::AlignRight);
    // Right-aligned in a box that ends at 93 + 27 = 120, as Label6 does at 32 + 88 = 120, so the
    // two captions line up just left of their links.
    PlaceFixed(Label5, 93, 242, 27, 15);
    RzURLLabel4 = new UrlLabel(QString::fromLatin1(kHomePageUrl), QUrl(kHomePageUrl), this);
    RzURLLabel4->move(125, 241);
    RzURLLabel4->adjustSize();
    Label6 = MakeLabel(QStringLiteral("邮件:"), this, Qt::AlignRight);
    PlaceFixed(Label6, 32, 266, 88, 13);
    const QString mail = QString::fromLatin1(kMailAddress);
    // The label shows the bare address; only the link behind it carries the scheme.
    RzURLLabel1 = new UrlLabel(mail, QUrl(QStringLiteral("mailto:") + mail), this);
    RzURLLabel1->move(124, 265);
    RzURLLabel1->adjustSize();

    // Where the licences are: beside the programs in the Windows zip, share/doc/vantor on Linux.
    LabelLicence = MakeLabel(QStringLiteral("本软件以 MIT 许可证发布，所用第三方软件的许可证"
                                            "见 THIRD-PARTY-NOTICES。"),
                             this);
    LabelLicence->setFont(LayoutFont(9));
    LabelLicence->move(32, 290);
    LabelLicence->adjustSize();
    // Memo1 was made before the links and would come right after Button1 in the tab order. These
    // two calls put both links ahead of it.
    setTabOrder(Button1, RzURLLabel4);
    setTabOrder(RzURLLabel4, RzURLLabel1);
}

// Closing a dialog run by exec() ends that call and returns control to the caller.
void TFormAbout::Button1Click() { close(); }
