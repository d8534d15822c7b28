/*
 * Drives the About dialog through its real widgets, first built directly on a bare owner and at
 * the end opened from the main window. It checks the fixed look and texts, then what the links do
 * by mouse and keyboard, reading a link's state from its palette colour. URL handlers belong to
 * the whole process, so a test that sets one has to take it off again. Tests that need geometry,
 * focus or scroll bars wait until the dialog is exposed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "gui_fixtures.h"
#include "mainwindow/UnitFormAbout.h"
#include "mainwindow/UnitFormVantor.h"
#include "mainwindow/url_label.h"
#include "refresh/vantor_texts.h"

namespace {

// The text colours of a link before and after it has been opened successfully; the tests tell the
// two states apart by these alone.
const QColor kUnvisited(0, 0, 255);
const QColor kVisited(130, 95, 70);

QColor TextColour(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

/// Clicks TBAbout and runs look on the dialog while it is shown modally, then closes it with
/// Button1. Returns the dialog's address, for telling dialogs apart.
const void* WhileAboutIsOpen(TFormVantor& w, const std::function<void(TFormAbout&)>& look) {
    const void* seen = nullptr;
    // Queued before the click because the click returns only once the modal dialog has closed: the
    // timer fires inside the dialog's own event loop. For the same reason the lambda may capture
    // locals by reference.
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<TFormAbout*>(QApplication::activeModalWidget());
        if (about == nullptr) {
            ADD_FAILURE() << "no modal About dialog";
            return;
        }
        seen = about;
        look(*about);
        // Closing comes after look, and a failed ASSERT inside look returns only from look, so the
        // dialog is closed and the modal loop ends even then.
        about->Button1->click();
    });
    w.TBAbout->click();
    return seen;
}

}  // namespace

TEST(FormAbout, IsAFixedWhiteDialogWithOnlyACloseButton) {
    QWidget owner;
    TFormAbout about(&owner);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("关于"));
    // Equal minimum and maximum sizes are what keep the user from resizing the dialog.
    EXPECT_EQ(about.minimumSize(), QSize(422, 347));
    EXPECT_EQ(about.maximumSize(), QSize(422, 347));
    const Qt::WindowFlags flags = about.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(about.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(about.Image1->pixmap().size(), QSize(32, 32));
}

TEST(FormAbout, NamesTheProgramAndWhatItIsFor) {
    QWidget owner;
    TFormAbout about(&owner);
    EXPECT_EQ(about.Label1->text(), QStringLiteral("Vantor"));
    EXPECT_TRUE(about.Label1->font().bold());
    EXPECT_EQ(TextColour(about.Label1), QColor(20, 118, 31));
    EXPECT_TRUE(about.Memo1->isReadOnly());
    EXPECT_EQ(about.Memo1->toPlainText().split(u'\n'),
              (QStringList{"Vantor", "(1)显示电脑启动时间、关机时间、登录用户等信息；",
                           "(2)绘制工作时间统计图；", "(3)发现是否有人偷偷使用您的电脑；",
                           "(4)监测儿童过度使用电脑。"}));
    EXPECT_EQ(about.Label5->text(), QStringLiteral("主页:"));
    EXPECT_EQ(about.Label6->text(), QStringLiteral("邮件:"));
    EXPECT_EQ(about.Button1->text(), QStringLiteral("关闭"));
}

TEST(FormAbout, NamesTheLicenceAndWhereTheOthersAreToldWithinTheDialog) {
    QWidget owner;
    TFormAbout about(&owner);
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    const QString text = about.LabelLicence->text();
    EXPECT_TRUE(text.contains(QStringLiteral("MIT 许可证"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("THIRD-PARTY-NOTICES"))) << text.toStdString();
    // Whole on the dialog, clear of the e-mail line above and the close button below.
    const QRect line = about.LabelLicence->geometry();
    // geometry() is in the parent's coordinates and rect() starts at 0,0, so these comparisons
    // hold for labels and buttons placed directly on the dialog.
    EXPECT_TRUE(about.rect().contains(line)) << line.right() << "," << line.bottom();
    EXPECT_FALSE(line.intersects(about.Button1->geometry()));
    EXPECT_FALSE(line.intersects(about.RzURLLabel1->geometry()));
}

TEST(FormAbout, LinksTurnToTheVisitedColourOnlyWhenTheOpenSucceeds) {
    QWidget owner;
    TFormAbout about(&owner);
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    const QString mail = QString::fromLatin1(kMailAddress);
    EXPECT_EQ(about.RzURLLabel4->target(), QUrl(QString::fromLatin1(kHomePageUrl)));
    EXPECT_EQ(about.RzURLLabel1->text(), mail);
    EXPECT_EQ(about.RzURLLabel1->target(), QUrl(QStringLiteral("mailto:") + mail));
    {
        // A handler without the named slot makes the open fail, as a desktop without a mail
        // program would.
        QObject noHandler;
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &noHandler, "missing");
        // Has to exist before the click, as it catches the message box that the failed open brings
        // up.
        NextBoxes boxes;
        QTest::mouseClick(about.RzURLLabel1, Qt::LeftButton);
        // The registration holds a pointer to noHandler, so it is removed before the block ends
        // and that object is destroyed.
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        EXPECT_EQ(TextColour(about.RzURLLabel1), kUnvisited);
        // and says so
        EXPECT_EQ(boxes.seen, 1);
        EXPECT_TRUE(boxes.text.contains(mail)) << boxes.text.toStdString();
    }
    OpenedUrls opened;
    QTest::mouseClick(about.RzURLLabel4, Qt::LeftButton);
    EXPECT_EQ(TextColour(about.RzURLLabel4), kVisited);
    // Each link keeps its own state: opening the home page must not colour the mail link, whose
    // only attempt so far failed.
    EXPECT_EQ(TextColour(about.RzURLLabel1), kUnvisited);
    // The same link that failed above now opens, so a failure does not keep it from being tried
    // again.
    QTest::mouseClick(about.RzURLLabel1, Qt::LeftButton);
    EXPECT_EQ(TextColour(about.RzURLLabel1), kVisited);
    EXPECT_EQ(opened.urls,
              (std::vector<QUrl>{about.RzURLLabel4->target(), about.RzURLLabel1->target()}));
}

TEST(FormAbout, ShowsTheMemosScrollBarsOnlyWhenItsTextDoesNotFit) {
    QWidget owner;
    TFormAbout about(&owner);
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    EXPECT_FALSE(about.Memo1->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(about.Memo1->verticalScrollBar()->isVisible());
    // One line of 200 characters is too wide for the memo and the 20 line breaks make it too tall,
    // so both bars are needed at once.
    about.Memo1->setPlainText(QString(200, u'x') + QString(20, u'\n'));
    // Polled, since the bars may appear only after further events have been handled.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return about.Memo1->verticalScrollBar()->isVisible() &&
               about.Memo1->horizontalScrollBar()->isVisible();
    }));
}

TEST(FormAbout, ReachesBothLinksByTabAndOpensThemWithEnter) {
    OpenedUrls opened;
    QWidget owner;
    TFormAbout about(&owner);
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    // QApplication::focusWidget() is null while no window of the program is active, and the Tab
    // steps below send their keys to it.
    QApplication::setActiveWindow(&about);
    ASSERT_EQ(about.focusWidget(), about.Button1);
    const struct {
        QWidget* reached;
        // Qt::Key_Return is the main key and Qt::Key_Enter the one on the keypad; between them the
        // two links cover both.
        Qt::Key open;
    } steps[] = {{about.RzURLLabel4, Qt::Key_Return}, {about.RzURLLabel1, Qt::Key_Enter}};
    std::vector<QUrl> expected;
    for (const auto& step : steps) {
        // Each Tab starts from where the last step left the focus, so the order checked is
        // Button1, RzURLLabel4, RzURLLabel1. Opening a link must therefore leave the focus on it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), step.reached);
        QTest::keyClick(step.reached, step.open);
        expected.push_back(static_cast<UrlLabel*>(step.reached)->target());
        // Comparing the whole list shows that each key press opened exactly one address, with no
        // repeats.
        EXPECT_EQ(opened.urls, expected);
        EXPECT_EQ(TextColour(step.reached), kVisited);
    }
    // Enter on a link opens it and leaves the dialog open.
    EXPECT_TRUE(about.isVisible());
}

TEST(FormAbout, OpensFreshFromTheMainWindowWithItsVersionText) {
    OpenedUrls opened;
    ScriptedLogs logs({LogEntries{}});
    TFormVantor w(logs.factory());
    AwaitRead(w);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The second round shows that nothing carries over from the first dialog.
    for (int click = 0; click < 2; ++click) {
        WhileAboutIsOpen(w, [&](TFormAbout& about) {
            EXPECT_EQ(about.Label2->text(), QStringLiteral("版本 4.0.2")) << click;
            EXPECT_EQ(about.parentWidget(), &w);
            // The offscreen platform leaves activation to the program.
            QApplication::setActiveWindow(&about);
            EXPECT_EQ(about.focusWidget(), about.Button1) << click;
            // Frame on frame, title bars and borders included.
            const QPoint offCentre = about.frameGeometry().center() - w.frameGeometry().center();
            // center() is in whole pixels, so frames whose sizes differ by an odd number can be
            // one pixel off and still be centred.
            EXPECT_LE(std::abs(offCentre.x()), 1) << click;
            EXPECT_LE(std::abs(offCentre.y()), 1) << click;
            // A link visited in the first dialog is unvisited again in the second.
            EXPECT_EQ(TextColour(about.RzURLLabel4), kUnvisited) << click;
            // Comes after the colour check, as it turns the link to the visited colour that the
            // next round must not find.
            QTest::mouseClick(about.RzURLLabel4, Qt::LeftButton);
        });
        // A closed dialog must be gone from the main window's children, or each opening would
        // leave one more behind.
        EXPECT_TRUE(w.findChildren<TFormAbout*>().empty()) << click;
    }
    EXPECT_EQ(opened.urls.size(), 2u);
    EXPECT_TRUE(w.isVisible());
}
