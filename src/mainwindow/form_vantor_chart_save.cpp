// The chart page's picture saved to a file: the chart as drawn, as PNG, or the days as SVG.
#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "mainwindow/UnitFormVantor.h"
#include "mainwindow/chart_view_switch.h"
#include "report/day_chart_svg.h"

namespace {

// The bytes of the chart for path's format; false with why not.
bool ChartFileBytes(const ChartViewSwitch& chart, const VantorTexts& texts, const QString& path,
                    QByteArray& bytes, QString& whyNot) {
    if (QFileInfo(path).suffix().toLower() != QStringLiteral("svg")) {
        // The chart as it is on the screen, scroll position and all.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        return chart.currentWidget()->grab().save(&buffer, "PNG");
    }
    // The weeks, months and sessions have no drawing of their own outside the window.
    if (chart.view() != ChartViewSwitch::PerDay) {
        whyNot = QStringLiteral("只有按日的图表可以保存为 SVG");
        return false;
    }
    const std::string svg = DayChartSvg(chart.days(), texts);
    if (svg.empty()) {
        whyNot = QStringLiteral("图表中没有日期");
        return false;
    }
    bytes = QByteArray::fromStdString(svg);
    return true;
}

}  // namespace

QString TFormVantor::saveChart(const QString& path) {
    QByteArray bytes;
    QString whyNot;
    if (ChartFileBytes(*ChartSwitch, FTexts, path, bytes, whyNot)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush())
            whyNot.clear();
        else
            whyNot = file.errorString();
        if (whyNot.isEmpty()) {
            showNotice(QStringLiteral("图表已保存到“%1”。").arg(QDir::toNativeSeparators(path)),
                       QStyle::SP_MessageBoxInformation);
            return {};
        }
    }
    const QString problem =
        QStringLiteral("无法保存图表到“%1”。原因：").arg(QDir::toNativeSeparators(path)) + whyNot +
        QStringLiteral("。");
    QMessageBox::warning(this, QStringLiteral("保存图表"), problem);
    return problem;
}

void TFormVantor::SaveChartClick() {
    const QString suggested =
        QStringLiteral("vantor-图表-%1.png").arg(QDate::currentDate().toString(Qt::ISODate));
    QString formats = QStringLiteral("PNG (*.png)");
    if (ChartSwitch->view() == ChartViewSwitch::PerDay) formats += QStringLiteral(";;SVG (*.svg)");
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("保存图表"), suggested, formats);
    if (!path.isEmpty()) saveChart(path);
}
