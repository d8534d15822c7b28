#pragma once

#include <QFont>
#include <QString>

/// The font the window and the About dialog are drawn in (Arial unless family says otherwise),
/// at a size in pixels, followed by Simplified Chinese fonts for the
/// characters it lacks: Noto Sans CJK SC where fontconfig serves fonts, Microsoft YaHei on
/// Windows.
inline QFont LayoutFont(int pixels, bool bold = false,
                        const QString& family = QStringLiteral("Arial")) {
    QFont font;
    font.setFamilies(
        {family, QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Microsoft YaHei")});
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}
