#include "mainwindow/display_text.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include "shared/text_encoding.h"

namespace {

// GB18030 is the ICU name Qt accepts here; it decodes every code page 936 byte sequence alike.
constexpr char kCodePage936[] = "GB18030";

}  // namespace

QString FromCp936(const std::string& bytes) {
    QStringDecoder decode(kCodePage936);
    return decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string ToCp936(const QString& text) {
    QStringEncoder encode(kCodePage936);
    const QByteArray bytes = encode(text);
    return bytes.toStdString();
}

QString FromUserName(const std::string& bytes) {
    return QString::fromStdString(UserNameToUtf8(bytes));
}
